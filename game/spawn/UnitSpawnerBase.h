#pragma once
// Base of the level's enemy spawners. A spawner keeps up to MaxUnitCount live copies of one enemy
// template while the player is on its range of growth layers: spawning starts when the player
// reaches layer ActiveLayer.x and stops at layer ActiveLayer.y + 1 (the units then retire through
// their own layer rule). Every copy gets the spawner's weights, speeds, scale, draw order, a tint
// drawn from UnitColors and the spawner's behaviour tree; dead copies come back to the pool.
//
// Spawn timer, every frame (also while the game is paused): while spawning is on and the spawner
// is not full, the countdown runs down by the frame's delta; at zero or below one unit is asked
// for and the countdown restarts at Interval, also when a kind declines to spawn. The first unit
// after StartSpawn therefore comes on the next frame; the countdown waits while the spawner is
// full and goes on when a unit dies.
//
// Lifetime of spawned units: copies are pooled (GameObjPool), and a handed-out copy is a root of
// the keep-alive scene, so a level load alone would not remove it. At teardown (UnInit, or the
// spawner being destroyed with its level scene without a teardown) every unit still in play is
// uninitialised and destroyed together with the pool's idle copies: nothing of one level plays on
// into the next.
//
// A spawner is a level observer: level init runs Init, level start applies the current layer,
// teardown runs UnInit. The distance activation does not manage spawners; IsActiveDis stays set
// from Init on.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/level/GameObjPool.h"
#include "game/level/LevelObserver.h"
#include "game/units/IDistanceActive.h"
#include "game/units/IInitObj.h"
#include "game/units/IUnitOwner.h"

namespace Engine {
class TemplateAsset;
}
namespace BT {
class TreeInfo;
}

namespace GameLogic {

class GameLayerControl;
namespace Units {
class Enemy;
}

class UnitSpawnerBase : public LevelObserver, public IInitObj, public IDistanceActive, public IUnitOwner {
public:
    // Designer fields.
    glm::ivec2 ActiveLayer{0, 0};  // (x, y): spawn from layer x; stop, and the units retire, at y + 1
    int32_t OrderInLayer = 0;      // draw order of the units' sprites
    float Interval = 0.0f;         // seconds between spawns
    int32_t MaxUnitCount = 0;      // most live units at a time; 0 or less: no limit
    std::shared_ptr<Engine::TemplateAsset> UnitPrefab;  // a template with an Enemy
    float UnitScale = 1.0f;
    float MoveSpeed = 0.0f;
    float RotSpeed = 0.0f;
    int32_t UnitWeight = 0;
    int32_t UnitEatWeight = 0;
    // One is drawn per spawn as the unit's tint. An empty list leaves the template's own colours.
    std::vector<Engine::Color> UnitColors;
    std::shared_ptr<::BT::TreeInfo> BehaviorAsset;

    // Distance activation (IDistanceActive): spawning runs only while IsActiveDis is set.
    // GetTransform() here is the interface's (a pointer, set at Init); it hides the component's own
    // Component::GetTransform(), which returns a reference.
    bool IsActiveDis = false;

    void OnCreated() override;
    void OnDestroyed() override;
    // Level hooks: Init, apply the current layer, UnInit.
    void OnLevelInit() override;
    void OnLevelStart() override;
    void OnLevelUnInit() override;

    Engine::Transform* GetTransform() const override { return _transform.Get(); }
    void SetTransform(Engine::Transform* transform) override { _transform = transform; }
    bool GetIsActiveDis() const override { return IsActiveDis; }
    void SetIsActiveDis(bool active) override { IsActiveDis = active; }
    void SetActiveByDis(bool active) override { IsActiveDis = active; }

    // Pool built from UnitPrefab with MaxUnitCount copies, spawning off, listening to layer changes.
    void Init() override;
    // Spawning off, layer changes no longer heard, live units and idle copies destroyed.
    void UnInit() override;
    // The spawn timer.
    void OnFrame() override;

    // On at layer x; off at layer y + 1.
    void OnGameLayerChange(int32_t layerlv);
    virtual void StartSpawn();
    virtual void StopSpawn();
    // Nothing: the units of a finished range retire through their own layer rule.
    virtual void DestroyAllUnit() {}
    // Takes a unit back into the pool when this spawner owns it; otherwise does nothing. Called by
    // the enemy's SetDead.
    void RecycleUnit(Units::Enemy* enemy) override;
    // MaxUnitCount > 0 and at least that many units live.
    bool IsReachMaxCount() const;

    // Live units in spawn order.
    const std::vector<Engine::Handle<Units::Enemy>>& LiveUnits() const { return _units; }
    bool IsSpawning() const { return _beginSpawn; }
    float SpawnTimeFactor() const { return _spawnTimeFactor; }
    bool IsInited() const { return _inited; }
    const Extend::Pool::GameObjPool* UnitPool() const { return _unitPool.get(); }

    // The designer field ActiveLayer: (x, y) as a 2D vector of whole numbers.
    glm::vec2 GetActiveLayer() const { return glm::vec2(ActiveLayer); }
    void SetActiveLayer(glm::vec2 value) { ActiveLayer = glm::ivec2(value); }

protected:
    // Readies an idle copy at level load, when the pool is made, so that its first spawn in play
    // builds nothing: here its behaviour tree.
    virtual void PrepareUnit(Units::Enemy& enemy);
    // Makes one unit: the base spawn below. Returns the unit, or nullptr when a kind declines or
    // no copy could be had.
    //   pooled copy → draw order, random tint → layer range, weights, speeds → scale and position
    //   (rotation left as it was) → Enemy::Init(this, BehaviorAsset) and SetAlive → appended.
    virtual Units::Enemy* SpawnUnit();

    std::vector<Engine::Handle<Units::Enemy>> _units;
    std::unique_ptr<Extend::Pool::GameObjPool> _unitPool;
    bool _beginSpawn = false;
    float _spawnTimeFactor = 0.0f;

private:
    GameLayerControl* CurrentLayerControl() const;
    void DropGoneUnits();
    // Engine::ObjectSlots::EndCount() when the units were last looked over.
    uint64_t _endsSeen = 0;

    Engine::Handle<Engine::Transform> _transform;
    Engine::Handle<GameLayerControl> _gameLayerControl;
    Engine::Subscription _layers;  // the growth layer changes
    bool _inited = false;
};

// Registers the spawners, the distance activation and the circle drawer with the type registry.
void RegisterSpawnerTypes();

}  // namespace GameLogic
