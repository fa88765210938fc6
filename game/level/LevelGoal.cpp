/*
 * Subscribes to the weight event of the container's player and compares each reported weight with
 * the goal, using _listening to pair one subscription with one removal.
 */
#include "game/level/LevelGoal.h"

#include "game/level/LevelContainer.h"
#include "game/units/GameLayerControl.h"
#include "game/units/Player.h"
#include "game/units/PlayerLayer.h"

namespace GameLogic {

void LevelGoal::Init(LevelContainer* levelContainer) {
    _levelContainer = levelContainer;
    Units::Player* player = levelContainer ? levelContainer->Player.Get() : nullptr;
    if (!player || _listening) return;
    player->OnWeightChange.Add(Extend::Event::MakeCallback<&LevelGoal::OnWeightChange>(this));
    _listening = true;
}

void LevelGoal::UnInit() {
    if (!_listening) return;
    _listening = false;
    LevelContainer* container = _levelContainer.Get();
    if (Units::Player* player = container ? container->Player.Get() : nullptr)
        player->OnWeightChange.Remove(Extend::Event::MakeCallback<&LevelGoal::OnWeightChange>(this));
}

void LevelGoal::OnWeightChange(int32_t weight) {
    // Nothing remembers an earlier success: with a goal of 500, events of 499, 500 and 620 call
    // the callback twice.
    if (weight >= GoalWeight && OnGoalComplete) OnGoalComplete();
}

}  // namespace GameLogic
