#pragma once
// Switches hand-placed enemies on near the player and off far from it. "Near" is a square around
// the player's position at the last evaluation, each axis tested on its own, with a half-side of
// 1.5 x the current growth layer's camera size. To stay cheap the list is evaluated only when the
// player has moved more than a fifth of that distance since the last evaluation, when the layer
// changes (the distance follows the camera) and at level start. The out-of-sight spawner uses the
// same square.
//
// Entries are held as plain pointers next to a weak handle of their transform: an entry must live
// as long as its transform or leave the list first. An entry whose transform is gone is dropped at
// the next evaluation without being called.
//
// Between levels the list is empty and nothing is evaluated; the distance and the last position
// keep the previous level's values until the next level start, so an entry registered at level
// init is evaluated against them and again at level start.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/core/Transform.h"
#include "game/core/MonoSingleton.h"
#include "game/units/IDistanceActive.h"

namespace GameLogic {
class GameLayerControl;
class LevelHost;
}  // namespace GameLogic

class DistanceActiveManager : public MonoSingleton<DistanceActiveManager> {
public:
    static constexpr float ActiveDistanceFactor = 1.5f;  // of the camera's half-height
    static constexpr float CheckDistanceFactor = 0.2f;   // of the active distance

    // Takes the level host and its player, and joins its level-start and level-complete events.
    void Initialize() override;
    void OnDestroyed() override;

    // Appends an absent entry and switches it at once against the current square.
    void Register(GameLogic::IDistanceActive* observer);
    void Remove(GameLogic::IDistanceActive* observer);
    void Clear();

    // |dx| or |dy| from the player's last recorded position beyond the active distance.
    bool IsOutOfActiveDistance(const glm::vec3& pos) const;

    // Re-evaluates when the player has moved far enough since the last evaluation.
    void OnFrame() override;

    // Distance from the current layer's camera size, then an evaluation. Hears layer changes.
    void SetDistance(int32_t layer);
    // Records the player's position and switches every entry (dropping those whose transform is gone).
    void CalculateDistance();

    float ActiveDistance() const { return _activeDistance; }
    float CheckDistance() const { return _checkDistance; }
    const glm::vec3& LastPosition() const { return _lastPosition; }
    size_t ObserverCount() const { return _observers.size(); }
    bool IsLevelStarted() const { return _levelStart; }

private:
    struct Entry {
        GameLogic::IDistanceActive* Observer = nullptr;
        Engine::Handle<Engine::Transform> Trans;
    };

    void OnLevelStart();
    void OnLevelComplete();
    void LeaveEvents();
    glm::vec3 PlayerPosition() const;
    void Evaluate(Entry& entry) const;

    std::vector<Entry> _observers;
    Engine::Handle<GameLogic::LevelHost> _levelHost;
    Engine::Handle<GameLogic::GameLayerControl> _gameLayerControl;
    Engine::Handle<Engine::Transform> _playerTrans;
    glm::vec3 _lastPosition{0.0f};
    float _activeDistance = 0.0f;
    float _checkDistance = 0.0f;
    bool _levelStart = false;
    Engine::Subscriptions _host;   // the level's start and end, from Initialize on
    Engine::Subscription _layers;  // the growth layer changes, for one level
};
