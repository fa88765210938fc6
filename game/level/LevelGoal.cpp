/*
 * Ties the goal to the player's weight event through one subscription, which Init takes and UnInit
 * drops.
 */
#include "game/level/LevelGoal.h"

#include "game/level/LevelContainer.h"
#include "game/units/GameLayerControl.h"
#include "game/units/Player.h"
#include "game/units/PlayerLayer.h"

namespace GameLogic {

void LevelGoal::Init(LevelContainer* levelContainer) {
    Units::Player* player = levelContainer ? levelContainer->Player.Get() : nullptr;
    // While a subscription is held, another Init changes nothing, so a weight change is not heard
    // twice.
    if (!player || _weight) return;
    _weight = player->OnWeightChange.Join(Extend::Event::MakeCallback<&LevelGoal::OnWeightChange>(this));
}

void LevelGoal::UnInit() { _weight.Reset(); }

void LevelGoal::OnWeightChange(int32_t weight) {
    if (weight >= GoalWeight && OnGoalComplete) OnGoalComplete();
}

}  // namespace GameLogic
