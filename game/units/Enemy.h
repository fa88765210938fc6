#pragma once
// A computer-controlled creature: a Unit whose behaviour comes from a behaviour tree. Spawners
// and placed-enemy drivers initialise it; while play runs and its layer rule says it plays, every
// physics step updates its tree. Swallowed, it stops thinking and ignores contacts; dead, it goes
// back to its spawner's pool (through IUnitOwner) or, placed by hand, is destroyed.

#include <cstdint>

#include "engine/core/Object.h"
#include "game/units/EnemyAction.h"
#include "game/units/EnemyLayer.h"
#include "game/units/IUnitOwner.h"
#include "game/units/Unit.h"

namespace BT {
class TreeInfo;
}

namespace GameLogic::Units {

class Enemy : public Unit {
public:
    int32_t Attack = 0;  // what its contact damage takes from the player

    Enemy();
    ~Enemy() override;

    bool IsFromSpawner() const { return _isFromSpawner; }
    // The spawner that made it; nullptr for a placed enemy or once that spawner is gone.
    IUnitOwner* Spawner() const;

    using Unit::Init;
    // A placed enemy: weight, layer rule, tree, flags cleared, registered with the level.
    void Init(::BT::TreeInfo* treeAsset);
    // A spawned one: remembers its spawner first.
    void Init(IUnitOwner* spawner, ::BT::TreeInfo* treeAsset);
    // Starts the tree.
    void SetAlive();
    void UnInit() override;
    void BeEat(Unit* fromTarget) override;
    void SetDead() override;
    // Each physics step: the tree's update while play runs and the enemy plays. The frame loop
    // does not call it: EnemySteps runs every enemy's step from its table, in the same order.
    void OnPhysicsStep() override { Step(); }
    void OnTriggerBegin(Engine::Collider2D& other) override;
    void OnCollisionBegin(const Engine::Collision2D& collision) override;

    EnemyAction& ActionCtrl() { return _actionCtrl; }
    EnemyLayer& GetEnemyLayer() { return _enemyLayer; }

private:
    friend class EnemySteps;
    void Step();

    // Its place in EnemySteps' table.
    uint32_t _stepIndex = 0;
    // Held in the creature itself, not in blocks of their own: every physics step reads the
    // layer rule and the agent of every creature, and with thousands of creatures a separate
    // block is a separate cache miss each.
    EnemyAction _actionCtrl;
    EnemyLayer _enemyLayer;
    bool _isFromSpawner = false;
    IUnitOwner* _spawner = nullptr;
    // The spawner's engine object when it is one: the spawner counts as gone once it is.
    Engine::Handle<Engine::Object> _spawnerObj;
    bool _spawnerIsObject = false;
};

}  // namespace GameLogic::Units
