#include "game/level/CameraControl.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/core/Const.h"
#include "game/units/GameLayerControl.h"
#include "game/units/LevelContext.h"

namespace GameLogic {

namespace {

void ReadSize(const Engine::Object& target, float* out) {
    *out = static_cast<const Engine::Camera&>(target).OrthographicSize;
}

void WriteSize(Engine::Object& target, const float* value) {
    static_cast<Engine::Camera&>(target).OrthographicSize = *value;
}

// Below the lower bound gives the lower bound, otherwise above the upper gives the upper: a view
// wider than its map (lower above upper) therefore pins to one of the two.
float ClampToBounds(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

}  // namespace

Engine::Camera* CameraControl::GetCamera() const { return _camera.Get(); }

void CameraControl::OnCreated() {
    _camera = GetComponent<Engine::Camera>();
    _screenRatio = Engine::Camera::Aspect();
    _camTrans = &GetTransform();
    _camPos = GetTransform().Position();
    _camPos.z = CameraZ;
}

void CameraControl::Init(GameLayerControl* gameLayerCtrl) {
    _gameLayerCtrl = gameLayerCtrl;
    CalculateViewSize();
    FixBoundary();
    InitCameraSize();
    if (gameLayerCtrl && !_listening) {
        gameLayerCtrl->OnGameLayerChange.Add(
            Extend::Event::MakeCallback<&CameraControl::OnGameLayerChange>(this));
        _listening = true;
    }
}

void CameraControl::UnInit() {
    if (!_listening) return;
    _listening = false;
    if (GameLayerControl* ctrl = _gameLayerCtrl.Get())
        ctrl->OnGameLayerChange.Remove(Extend::Event::MakeCallback<&CameraControl::OnGameLayerChange>(this));
}

void CameraControl::CalculateViewSize() {
    const float h = _camera ? _camera->OrthographicSize : 0.0f;
    _viewSize = glm::vec2(2.0f * h * _screenRatio, 2.0f * h);
    CalculateBoundary();
}

void CameraControl::CalculateBoundary() {
    const float xMin = _mapOffset.x - _mapSize.x * 0.5f + _viewSize.x * 0.5f;
    const float xMax = _mapOffset.x + _mapSize.x * 0.5f - _viewSize.x * 0.5f;
    const float yMin = _mapOffset.y - _mapSize.y * 0.5f + _viewSize.y * 0.5f;
    const float yMax = _mapOffset.y + _mapSize.y * 0.5f - _viewSize.y * 0.5f;
    _boundary = Engine::Rect(xMin, yMin, xMax - xMin, yMax - yMin);
}

void CameraControl::FixBoundary() {
    _camPos.x = ClampToBounds(_camPos.x, _boundary.XMin(), _boundary.XMax());
    _camPos.y = ClampToBounds(_camPos.y, _boundary.YMin(), _boundary.YMax());
    _camPos.z = CameraZ;
    if (Engine::Transform* t = _camTrans.Get()) t->SetPosition(_camPos);
}

void CameraControl::OnLateFrame() {
    if (!LevelContext::IsLvInited()) return;
    if (_sizeChanging) CalculateViewSize();
    if (Engine::Transform* target = _target.Get()) {
        const glm::vec3 p = target->Position();
        _camPos = glm::vec3(p.x, p.y, CameraZ);
    }
    FixBoundary();
}

void CameraControl::ApplyLayer(bool smoothly) {
    GameLayerControl* ctrl = _gameLayerCtrl.Get();
    if (!ctrl) return;
    const GameLayerInfo& info = ctrl->CurLayerInfo();
    IncreaseSize(info.CameraSize, info.MapRect.Center(), info.MapRect.Size(), smoothly);
}

void CameraControl::OnGameLayerChange(int32_t /*layerlv*/) { ApplyLayer(true); }

void CameraControl::InitCameraSize() { ApplyLayer(false); }

void CameraControl::IncreaseSize(float size, glm::vec2 mapOffset, glm::vec2 mapSize, bool smoothly) {
    _mapOffset = mapOffset;
    _mapSize = mapSize;
    CalculateBoundary();
    Engine::Camera* camera = _camera.Get();
    if (!smoothly || !camera) {
        // A zoom left running from the previous level would overwrite this level's size (and later
        // unpause a game that waits behind the menu): the size set here wins. The pause belongs to
        // the game flow again from the level's init on.
        if (_sizeTweener.IsActive()) _sizeTweener.Kill();
        _sizeTweener = Engine::Tween();
        _sizeChanging = false;
        if (camera) camera->OrthographicSize = size;
        CalculateViewSize();
        FixBoundary();
        return;
    }
    if (_sizeTweener.IsActive()) _sizeTweener.Kill();
    LevelContext::PauseGame(true);
    _sizeTweener = Engine::TweenService::Instance()
                       .Create(*camera, 1, &ReadSize, &WriteSize, &size, Const::CameraScaleTime)
                       .SetDelay(ZoomDelay)
                       .SetEase(Engine::EEase::InSine);
    // A weak handle is small enough for the tween to hold without a heap block (a zoom comes with
    // every growth step, in play).
    _sizeTweener.OnComplete([self = Engine::Handle<CameraControl>(this)] {
        if (CameraControl* control = self.Get()) control->OnZoomComplete();
    });
    _sizeChanging = true;
}

void CameraControl::OnZoomComplete() {
    _sizeChanging = false;
    CalculateViewSize();
    FixBoundary();
    _sizeTweener = Engine::Tween();
    LevelContext::PauseGame(false);
}

}  // namespace GameLogic
