#pragma once
// Starts an enemy placed by hand in a level scene: its tree is built at level init and starts
// running at level start.

#include <memory>

#include "engine/core/Object.h"
#include "game/level/LevelObserver.h"

namespace BT {
class TreeInfo;
}

namespace GameLogic::Units {

class Enemy;

class StaticEnemyDriver : public GameLogic::LevelObserver {
public:
    std::shared_ptr<::BT::TreeInfo> BehaviorAsset;
    Engine::Handle<GameLogic::Units::Enemy> Enemy;

    void OnLevelInit() override;
    void OnLevelStart() override;
    void OnLevelUnInit() override {}

private:
    bool _inited = false;
};

}  // namespace GameLogic::Units
