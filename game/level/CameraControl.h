#pragma once
// The game camera: keeps the player in the middle of the view, never shows anything outside the
// current layer's map rectangle, and zooms out smoothly on each growth step while the game is
// paused (the player grows, then the view widens, then play resumes). The camera sits exactly on
// the clamped target each frame: smoothing toward it would be undone by the clamp of the same frame.

#include <glm/glm.hpp>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Engine {
class Camera;
}

namespace GameLogic {

class GameLayerControl;

class CameraControl : public Engine::Component {
public:
    static constexpr float CameraZ = -10.0f;
    // The zoom waits for the player's scale-up to end.
    static constexpr float ZoomDelay = 0.3f;

    void OnCreated() override;
    void OnLateFrame() override;

    void Init(GameLayerControl* gameLayerCtrl);
    void UnInit();
    void SetTarget(Engine::Transform* target) { _target = target; }
    void IncreaseSize(float size, glm::vec2 mapOffset, glm::vec2 mapSize, bool smoothly = true);
    void OnGameLayerChange(int32_t layerlv);
    void InitCameraSize();

    void CalculateViewSize();
    void CalculateBoundary();
    void FixBoundary();

    glm::vec2 ViewSize() const { return _viewSize; }
    const Engine::Rect& Boundary() const { return _boundary; }
    bool SizeChanging() const { return _sizeChanging; }
    float ScreenRatio() const { return _screenRatio; }
    void SetScreenRatio(float ratio) { _screenRatio = ratio; }
    Engine::Camera* GetCamera() const;

private:
    void ApplyLayer(bool smoothly);
    void OnZoomComplete();

    Engine::Handle<Engine::Transform> _target;
    glm::vec2 _viewSize{0.0f};
    glm::vec2 _mapOffset{0.0f};
    glm::vec2 _mapSize{0.0f};
    // xMin/yMin in X/Y, xMax/yMax in X + Width / Y + Height: a view wider than its map gives a
    // negative width, which the clamp handles on purpose.
    Engine::Rect _boundary;
    Engine::Handle<Engine::Camera> _camera;
    Engine::Handle<Engine::Transform> _camTrans;
    float _screenRatio = 16.0f / 9.0f;
    bool _sizeChanging = false;
    glm::vec3 _camPos{0.0f, 0.0f, CameraZ};
    Engine::Handle<GameLayerControl> _gameLayerCtrl;
    Engine::Tween _sizeTweener;
    bool _listening = false;
};

}  // namespace GameLogic
