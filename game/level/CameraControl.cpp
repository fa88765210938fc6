#include "game/level/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Const.h"
#include "game/units/GameLayerControl.h"
#include "game/units/LevelContext.h"
#include "game/units/Unit.h"
#include "game/units/UnitModel.h"

namespace GameLogic {

namespace {

// The cast is unchecked, so the tween's target must be a Camera, as it is in IncreaseSize.
void ReadSize(const Engine::Object& target, float* out) {
    *out = static_cast<const Engine::Camera&>(target).OrthographicSize;
}

void WriteSize(Engine::Object& target, const float* value) {
    static_cast<Engine::Camera&>(target).OrthographicSize = *value;
}

// A screen wider than this (width over height) keeps the fish as far in as one of this shape.
constexpr float kWidestKeep = 16.0f / 9.0f;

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
    if (gameLayerCtrl && !_layers)
        _layers = gameLayerCtrl->OnGameLayerChange.Join(
            Extend::Event::MakeCallback<&CameraControl::OnGameLayerChange>(this));
}

void CameraControl::UnInit() { _layers.Reset(); }

void CameraControl::CalculateViewSize() {
    const float h = _camera ? _camera->OrthographicSize : 0.0f;
    // OrthographicSize is half the view's height: a size of 5 at a ratio of 1.6 gives a view 16
    // wide and 10 high.
    _viewSize = glm::vec2(2.0f * h * _screenRatio, 2.0f * h);
    CalculateBoundary();
}

void CameraControl::SetTarget(Engine::Transform* target) {
    _target = target;
    _targetSprites.clear();
    _targetUnit = nullptr;
    if (!target) return;
    _targetUnit = target->GetSceneObject().GetComponent<Units::Unit>();
    // The creature's own drawing (its model), not what it carries beside it (skill rings, effects).
    const auto* model = target->GetSceneObject().GetComponentInChildren<Units::UnitModel>(true);
    std::vector<Engine::SpriteRenderer*> sprites;
    (model ? model->GetSceneObject() : target->GetSceneObject()).GetComponentsInChildren(sprites, true);
    for (Engine::SpriteRenderer* s : sprites) _targetSprites.emplace_back(s);
}

void CameraControl::SetHudPieces(std::span<const HudPiece> pieces) {
    _hudCount = std::min(pieces.size(), _hud.size());
    std::copy_n(pieces.begin(), _hudCount, _hud.begin());
}

float CameraControl::TargetHalfSize() const {
    float half = 0.0f;
    for (const auto& handle : _targetSprites) {
        const Engine::SpriteRenderer* s = handle.Get();
        if (!s || !s->IsActiveAndEnabled()) continue;
        const Engine::Rect local = s->LocalBounds();
        const glm::vec3 scale = s->GetTransform().LossyScale();
        const float far = std::max({std::fabs(local.XMin()), std::fabs(local.XMax())}) * std::fabs(scale.x);
        const float up = std::max({std::fabs(local.YMin()), std::fabs(local.YMax())}) * std::fabs(scale.y);
        const glm::vec3 offset =
            s->GetTransform().Position() - (_target ? _target->Position() : glm::vec3(0.0f));
        half = std::max(half, std::hypot(far, up) + std::hypot(offset.x, offset.y));
    }
    return half;
}

void CameraControl::CalculateBoundary() {
    // The view may go past the map by as much as the target reaches past its own radius (within
    // which it is held on the map), so that a target held on the map's edge is fully on the screen.
    // A tenth more covers the step the target may take past its hold within a physics step.
    const Units::Unit* unit = _targetUnit.Get();
    const float half = _hudCount > 0 ? TargetHalfSize() : 0.0f;
    const float radius = unit ? std::max(0.0f, unit->Radius()) : 0.0f;
    const float reach = half > 0.0f ? std::max(0.0f, half - radius) + 0.1f * half : 0.0f;
    // The fish's centre is held on the map shrunk by its radius; the view may go on past the map
    // until that centre is EdgeKeep of the view's half-size inside the screen's edge. Across a
    // screen wider than 16:9 the keep stays that of a 16:9 one, so the view never reaches past the
    // sea drawn round the map.
    const float keep = std::clamp(EdgeKeep, 0.0f, 1.0f);
    const float halfWidth = std::min(_viewSize.x, _viewSize.y * kWidestKeep) * 0.5f;
    const glm::vec2 past(std::max(reach, keep * halfWidth - radius),
                         std::max(reach, keep * _viewSize.y * 0.5f - radius));
    const float xMin = _mapOffset.x - _mapSize.x * 0.5f + _viewSize.x * 0.5f - past.x;
    const float xMax = _mapOffset.x + _mapSize.x * 0.5f - _viewSize.x * 0.5f + past.x;
    const float yMin = _mapOffset.y - _mapSize.y * 0.5f + _viewSize.y * 0.5f - past.y;
    const float yMax = _mapOffset.y + _mapSize.y * 0.5f - _viewSize.y * 0.5f + past.y;
    _boundary = Engine::Rect(xMin, yMin, xMax - xMin, yMax - yMin);
}

void CameraControl::KeepClearOfHud() {
    const Engine::Transform* target = _target.Get();
    const glm::vec2 screen = Engine::Camera::ScreenSize();
    if (!target || _hudCount == 0 || _viewSize.y <= 0.0f || screen.y <= 0.0f) return;
    const float ppu = screen.y / _viewSize.y;
    const float half = TargetHalfSize() * ppu + HudPadding;
    // The target on the screen as the view now stands.
    glm::vec2 at = screen * 0.5f + (glm::vec2(target->Position()) - glm::vec2(_camPos)) * ppu;
    // Moving away from one piece may move the target onto another: a few rounds settle it.
    constexpr int kRounds = 3;
    for (size_t n = 0; n < _hudCount * kRounds; ++n) {
        const size_t i = n % _hudCount;
        const Engine::Rect& r = _hud[i].Screen;
        if (at.x + half <= r.XMin() || at.x - half >= r.XMax() || at.y + half <= r.YMin() ||
            at.y - half >= r.YMax())
            continue;
        // The view moves toward the piece's edge, which moves the target away from it.
        glm::vec2 shift(0.0f);
        switch (_hud[i].Edge) {
            case EEdge::Bottom:
                shift.y = -(r.YMax() - (at.y - half));
                break;
            case EEdge::Top:
                shift.y = (at.y + half) - r.YMin();
                break;
            case EEdge::Left:
                shift.x = -(r.XMax() - (at.x - half));
                break;
            case EEdge::Right:
                shift.x = (at.x + half) - r.XMin();
                break;
        }
        _camPos.x += shift.x / ppu;
        _camPos.y += shift.y / ppu;
        at -= shift;
    }
}

void CameraControl::FixBoundary() {
    _camPos.x = ClampToBounds(_camPos.x, _boundary.XMin(), _boundary.XMax());
    _camPos.y = ClampToBounds(_camPos.y, _boundary.YMin(), _boundary.YMax());
    KeepClearOfHud();
    _camPos.z = CameraZ;
    if (Engine::Transform* t = _camTrans.Get()) t->SetPosition(_camPos);
}

void CameraControl::OnLateFrame() {
    if (!LevelContext::IsLvInited()) return;
    // The window may have changed shape, and the target its size (a growth step).
    _screenRatio = Engine::Camera::Aspect();
    CalculateViewSize();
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

// The layer is read back from the controller, which raises CurLayerLv before it sends the event.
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
    // With the flag cleared OnLateFrame no longer derives the view, so the final size has to be
    // taken up here.
    CalculateViewSize();
    FixBoundary();
    _sizeTweener = Engine::Tween();
    LevelContext::PauseGame(false);
}

}  // namespace GameLogic
