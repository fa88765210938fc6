#pragma once
// The game camera: keeps the player in the middle of the view, shows outside the current layer's
// map rectangle only as much as keeps the player fully on the screen, clear of the HUD and (with
// EdgeKeep) well inside the view, and
// zooms out smoothly on each growth step while the game is
// paused (the player grows, then the view widens, then play resumes). The camera sits exactly on
// the clamped target each frame: smoothing toward it would be undone by the clamp of the same frame.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/core/Transform.h"

namespace Engine {
class Camera;
class SpriteRenderer;
}  // namespace Engine

namespace GameLogic {

class GameLayerControl;
namespace Units {
class Unit;
}

class CameraControl : public Engine::Component {
public:
    // A piece of the HUD on the screen (pixels, origin bottom-left) and the screen edge it hugs:
    // the player held near that edge is kept clear of it by moving the view away from that edge.
    enum class EEdge : uint8_t { Left, Right, Bottom, Top };
    struct HudPiece {
        Engine::Rect Screen;
        EEdge Edge = EEdge::Top;
    };
    static constexpr size_t MaxHudPieces = 12;
    static constexpr float HudPadding = 8.0f;  // screen pixels kept between the player and the HUD

    static constexpr float CameraZ = -10.0f;

    // How far inside the view the fish is kept at the map's edges, as a share of the view's
    // half-width and half-height from the screen's edge (0 to 1; 0.5 keeps it in the middle half):
    // the view may follow the fish past the map's edge until then, so what swims toward a fish on
    // the edge is seen coming, and a fast fish is never carried to the screen's edge by the stop.
    // 0 shows nothing past the map but what the HUD asks. Scene content.
    float EdgeKeep = 0.0f;
    // The zoom waits for the player's scale-up to end.
    static constexpr float ZoomDelay = 0.3f;

    void OnCreated() override;
    void OnLateFrame() override;

    void Init(GameLayerControl* gameLayerCtrl);
    void UnInit();
    void SetTarget(Engine::Transform* target);
    // The HUD the player keeps clear of (at most MaxHudPieces); empty: none.
    void SetHudPieces(std::span<const HudPiece> pieces);
    std::span<const HudPiece> HudPieces() const { return {_hud.data(), _hudCount}; }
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
    // Moves the view away from the HUD pieces the player, where the view's clamp left it on the
    // screen, would touch.
    void KeepClearOfHud();
    // Half the diagonal of the target's drawn sprites, in world units: how far the target can
    // reach from its centre whichever way it turns.
    float TargetHalfSize() const;
    void OnZoomComplete();

    Engine::Handle<Engine::Transform> _target;
    std::vector<Engine::Handle<Engine::SpriteRenderer>> _targetSprites;  // gathered at SetTarget
    Engine::Handle<Units::Unit> _targetUnit;  // the target's creature, if it is one
    std::array<HudPiece, MaxHudPieces> _hud{};
    size_t _hudCount = 0;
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
    Engine::Subscription _layers;  // the growth layer changes
};

}  // namespace GameLogic
