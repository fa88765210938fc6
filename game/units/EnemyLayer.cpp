/*
 * Follows the player's growth layer and fades an enemy in or out to match its range. Init takes a
 * first look at the current layer, then listens for changes; OnGameLayerChange picks the case and
 * ChangeLayer starts the fade, moving the enemy to its new object layer only when the fade ends.
 * Apart from that, DistanceActiveManager switches the enemy through SetActiveByDis.
 */
#include "game/units/EnemyLayer.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody2D.h"
#include "game/core/Const.h"
#include "game/core/MDebug.h"
#include "game/units/DistanceActiveManager.h"
#include "game/units/Enemy.h"
#include "game/units/GameLayerControl.h"
#include "game/units/LevelContext.h"
#include "game/units/UnitModel.h"

namespace GameLogic::Units {

namespace {

GameLayerControl* CurrentLayerControl() {
    LevelUnits* container = LevelContext::Container();
    return container ? container->GameLayerCtrl.Get() : nullptr;
}

void MoveToLayer(Enemy& enemy, int layer) {
    if (layer >= 0) enemy.Obj().SetLayer(layer);
}

}  // namespace

EnemyLayer::~EnemyLayer() { LeaveDistance(); }

void EnemyLayer::Init(Enemy* enemy, glm::ivec2 activelayer) {
    LeaveDistance();
    _layers.Reset();
    // OnGameLayerChange only sets this flag, so a reused enemy has to start from false here.
    _isLayerActive = false;
    _enemy = enemy;
    _transform = enemy ? &enemy->Trans() : nullptr;
    _hasRigid = enemy && enemy->Rigid2D;
    _activelayer = activelayer;
    GameLayerControl* ctrl = CurrentLayerControl();
    if (ctrl) {
        OnGameLayerChange(ctrl->CurLayerLv);
        _layers =
            ctrl->OnGameLayerChange.Join(Extend::Event::MakeCallback<&EnemyLayer::OnGameLayerChange>(this));
    }
    // Spawned enemies always count as near; placed ones are switched by the distance activation,
    // which sets the flag at once when they register (near as well when there is none).
    IsActiveDis = true;
    if (enemy && !enemy->IsFromSpawner())
        if (DistanceActiveManager* dam = DistanceActiveManager::Instance()) {
            _distance = dam;
            // Register may call GetTransform and SetActiveByDis before it returns, so the
            // transform, the enemy and the flag must be set by now.
            dam->Register(this);
        }
}

void EnemyLayer::UnInit() {
    LeaveDistance();
    _enemy.Reset();
    _layers.Reset();
}

void EnemyLayer::LeaveDistance() {
    if (DistanceActiveManager* dam = _distance.Get()) dam->Remove(this);
    _distance.Reset();
}

// With a range of (2, 4), layer 1 hides the enemy, 2 to 4 show it, and 5 fades it out and then
// kills it, unless it is being eaten or already dead.
void EnemyLayer::OnGameLayerChange(int32_t layerlv) {
    if (layerlv < _activelayer.x) {
        ChangeLayer(false, false);
    } else if (layerlv <= _activelayer.y) {
        ChangeLayer(true, false);
        _isLayerActive = true;
    } else {
        Enemy* enemy = _enemy.Get();
        if (enemy && enemy->IsBeingEat)
            ChangeLayer(false, false);
        else
            ChangeLayer(false, !(enemy && enemy->IsDead));
    }
}

void EnemyLayer::ChangeLayer(bool show, bool setDead) {
    Enemy* enemy = _enemy.Get();
    UnitModel* model = enemy ? enemy->Renderer.Get() : nullptr;
    if (!model) {
        std::string name;
        if (enemy)
            name = enemy->Obj().Name();
        else if (Engine::Transform* t = _transform.Get())
            name = t->GetSceneObject().Name();
        MDebug::LogError("Error:_enemy.Renderer == null ;obj name=" + name);
        return;
    }
    // The completion runs once per sprite and may outlive this record: it holds only a weak handle.
    Engine::Handle<Enemy> target(enemy);
    if (show) {
        model->DoFade(1.0f, FadeTime, [target] {
            Enemy* e = target.Get();
            if (e && !e->IsDestroyed() && !e->IsDead && !e->IsBeingEat)
                MoveToLayer(*e, Const::LayerName::iLevelObj());
        });
    } else {
        model->DoFade(0.0f, FadeTime, [target, setDead] {
            Enemy* e = target.Get();
            // The state is checked again, as the enemy may have died or been swallowed during the
            // fade. This also stops the completions of further sprites once the first has called
            // SetDead, which sets IsDead.
            if (!e || e->IsDestroyed() || e->IsDead || e->IsBeingEat) return;
            MoveToLayer(*e, Const::LayerName::iLevelObj_Hide());
            if (setDead) e->SetDead();
        });
    }
}

void EnemyLayer::SetActiveByDis(bool active) {
    IsActiveDis = active;
    // An enemy that is off gets no tree update to steer it, so its body is put to sleep rather
    // than left drifting.
    if (!active && _hasRigid)
        if (Enemy* enemy = _enemy.Get())
            if (Engine::RigidBody2D* body = enemy->Rigid2D.Get()) body->Sleep();
}

}  // namespace GameLogic::Units
