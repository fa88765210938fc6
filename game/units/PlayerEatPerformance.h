#pragma once
// The swallow: every eaten creature shrinks and slides into the player's mouth over one second,
// then dies. Runs every frame, paused game or not. Records come from the type-keyed object pool
// and go back to it, so eating allocates nothing in steady play.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace GameLogic::Units {

class Enemy;

struct EatPerformance {
    Engine::Handle<Engine::Transform> Mouth;
    Engine::Handle<Engine::Transform> EnemyTrans;
    Engine::Handle<GameLogic::Units::Enemy> Enemy;
    float Duration = 1.0f;
    float _timerFactor = 0.0f;

    // One frame of the swallow; true when it has finished (the creature died or was gone).
    bool Step(float dt);
};

class PlayerEatPerformance : public Engine::Component {
public:
    // In start order.
    std::vector<std::unique_ptr<EatPerformance>> EatPerformances;

    // Swallows under way at once that need no allocation.
    static constexpr size_t Capacity = 48;  // a crowded shoal in the deep swallows dozens within the second

    PlayerEatPerformance() { EatPerformances.reserve(Capacity); }
    ~PlayerEatPerformance() override;

    // Tops the object pool up to Capacity spare records, so that the first eats of a level take
    // spares instead of making them.
    void OnCreated() override;
    void PerformanceEat(Engine::Transform* mouth, Enemy* enemy);
    void OnFrame() override;
};

}  // namespace GameLogic::Units
