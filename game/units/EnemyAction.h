#pragma once
// The enemy's behaviour-tree agent. It builds its tree once and keeps it for every later life of
// a pooled enemy; the owning creature sits in the tree's blackboard under BTMapKey::Unit as an
// Engine::Handle<GameLogic::Units::Enemy>.

#include "engine/core/Object.h"
#include "game/bt/BTAgent.h"

namespace BT {
class TreeInfo;
}

namespace GameLogic::Units {

class Unit;
class Enemy;

class EnemyAction : public ::BT::BTAgent {
public:
    Engine::Handle<Enemy> Owner;  // absent until initialised

    // Does nothing for the unit it already belongs to (the tree built earlier is reused).
    void Init(Unit* unit, ::BT::TreeInfo* treeAsset);

private:
    using ::BT::BTAgent::Init;
};

}  // namespace GameLogic::Units
