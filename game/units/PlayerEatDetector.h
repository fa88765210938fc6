#pragma once
// Keeps the enemies the player may eat (rebuilt on every weight change), finds the nearest one
// every interval seconds, points the guide arrow at it and draws the target frame around it.
// On from level start to level complete; the guider skill asks for it too.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/core/Transform.h"

namespace Engine {
class SpriteRenderer;
}
namespace GameLogic {
class GameLayerControl;
}

namespace GameLogic::Units {

class Unit;
class Player;

class PlayerEatDetector : public Engine::Component {
public:
    static constexpr float DefaultInterval = 0.3f;

    Engine::Handle<Engine::Transform> TransArrow;
    Engine::Handle<Engine::SpriteRenderer> SptsArrow;
    Engine::Handle<Engine::Transform> TransRect;
    Engine::Handle<Engine::SpriteRenderer> SptRect;

    bool IsActive() const { return _isActive; }
    // Asking for the state it is already in does nothing.
    void ActiveDetector(bool active, float interval = DefaultInterval);

    void OnStart() override;
    void OnDestroyed() override;
    void OnFrame() override;
    void OnLateFrame() override;

    void OnLevelStart();
    void OnLevelComplete();
    // The candidates: in the container's order, alive and not heavier than the player.
    void UpdateList(int32_t weight = 0);
    // The nearest candidate by squared distance of local positions; on a tie the earlier one.
    void UpdateShowGuider();

    // For the guider skill and tests.
    void SetPlayer(Player* player) { _player = player; }
    Unit* CurNearest() const { return _curNearest.Get(); }
    const std::vector<Engine::Handle<Unit>>& CanEatUnits() const { return _canEatUnits; }
    float GuiderSize() const { return _guiderSize; }

private:
    void ShowGuide();
    void SetRenderers(bool arrow, bool frame);

    bool _isActive = false;
    std::vector<Engine::Handle<Unit>> _canEatUnits;
    Engine::Handle<Player> _player;
    Engine::Handle<Unit> _curNearest;
    Engine::Handle<GameLayerControl> _gameLayerControl;
    float _guiderSize = -1.0f;
    Engine::Subscriptions _host;   // the level's start and end, from the start on
    Engine::Subscription _weight;  // the player's weight, while the detector is on
};

}  // namespace GameLogic::Units
