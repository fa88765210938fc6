#pragma once
// The level's target weight. From level init to teardown it listens to the player's weight and
// calls OnGoalComplete whenever the weight is at least GoalWeight.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/core/Callback.h"

namespace GameLogic {

class LevelContainer;

class LevelGoal : public Engine::Component {
public:
    int32_t GoalWeight = 0;
    // Set by the level manager to its level-complete operation; an empty one makes the goal inert.
    Extend::Event::Callback<> OnGoalComplete;

    // Joins the weight event of the container's player.
    void Init(LevelContainer* levelContainer);
    // Leaves it.
    void UnInit();
    void OnWeightChange(int32_t weight);

private:
    Engine::Subscription _weight;  // the player's weight changes
};

}  // namespace GameLogic
