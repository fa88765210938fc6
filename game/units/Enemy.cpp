#include "game/units/Enemy.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody2D.h"
#include "game/core/Const.h"
#include "game/units/EnemySteps.h"
#include "game/units/LevelContext.h"

namespace GameLogic::Units {

namespace {
LevelUnits* CurrentContainer() { return LevelContext::Container(); }
}  // namespace

Enemy::Enemy() {
    StepElsewhere();
    _stepIndex = EnemySteps::Add(*this);
}

Enemy::~Enemy() { EnemySteps::Remove(_stepIndex); }

void Enemy::Init(::BT::TreeInfo* treeAsset) {
    CurWeight = Weight;
    _enemyLayer.Init(this, ActiveLayer);
    _actionCtrl.Init(this, treeAsset);
    IsDead = false;
    IsBeingEat = false;
    if (LevelUnits* container = CurrentContainer()) container->RegisterEnemy(this);
}

void Enemy::Init(IUnitOwner* spawner, ::BT::TreeInfo* treeAsset) {
    _spawner = spawner;
    auto* object = dynamic_cast<Engine::Object*>(spawner);
    _spawnerObj = object;
    _spawnerIsObject = object != nullptr;
    _isFromSpawner = true;
    Init(treeAsset);
}

IUnitOwner* Enemy::Spawner() const {
    if (_spawnerIsObject && !_spawnerObj.Get()) return nullptr;
    return _spawner;
}

void Enemy::SetAlive() { _actionCtrl.WakeUp(); }

void Enemy::UnInit() {
    _enemyLayer.UnInit();
    _actionCtrl.Clear();
    if (LevelUnits* container = CurrentContainer()) container->RemoveEnemy(this);
}

void Enemy::BeEat(Unit* /*fromTarget*/) {
    const int layer = Const::LayerName::iLevelObj_BeingEat();
    if (layer >= 0) Obj().SetLayer(layer);
    IsBeingEat = true;
}

void Enemy::SetDead() {
    IsDead = true;
    UnInit();
    // A spawner that is an engine object counts only while it is alive and not marked for removal.
    const bool spawnerAlive = _spawnerIsObject ? _spawnerObj.IsAlive() : _spawner != nullptr;
    if (_isFromSpawner && spawnerAlive) {
        _spawner->RecycleUnit(this);
    } else {
        // A spawner that is gone (its level was unloaded) can no longer take the enemy back; it
        // must not linger in the next level.
        Engine::SceneObject::Destroy(&Obj());
    }
}

void Enemy::Step() {
    if (!LevelContext::IsPlaying()) {
        // Held play (a zoom, the options, a lost focus) stops the creature where it is instead of
        // letting it drift on with its last velocity; its tree pushes it again when play goes on.
        if (Engine::RigidBody2D* body = Rigid2D.Get()) body->Sleep();
        return;
    }
    if (!_enemyLayer.IsActive() || IsDead || IsBeingEat) return;
    _actionCtrl.FrameUpdate();
}

void Enemy::OnTriggerBegin(Engine::Collider2D& other) {
    if (IsDead || IsBeingEat) return;
    _actionCtrl.OnTriggerBegin(other);
}

void Enemy::OnCollisionBegin(const Engine::Collision2D& collision) {
    if (IsDead || IsBeingEat) return;
    _actionCtrl.OnCollisionBegin(collision);
}

}  // namespace GameLogic::Units
