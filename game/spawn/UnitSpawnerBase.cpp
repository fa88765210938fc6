#include "game/spawn/UnitSpawnerBase.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Random.h"
#include "engine/render/LineRenderer.h"
#include "game/bt/serialization/TreeInfo.h"
#include "game/core/ContentLimits.h"
#include "game/level/LevelContainer.h"
#include "game/spawn/DrawLineRenderCircle.h"
#include "game/spawn/Spawner_FixedRotation.h"
#include "game/spawn/Spawner_OutSightPoint.h"
#include "game/spawn/Spawner_Path.h"
#include "game/units/DistanceActiveManager.h"
#include "game/units/Enemy.h"
#include "game/units/GameLayerControl.h"
#include "game/units/LevelContext.h"
#include "game/units/UnitModel.h"

namespace GameLogic {

using Units::Enemy;

void UnitSpawnerBase::OnCreated() {
    LevelObserver::OnCreated();
    _transform = &Component::GetTransform();
}

void UnitSpawnerBase::OnDestroyed() {
    // A level scene replaced without a teardown still takes its units along.
    if (_inited) UnInit();
    LevelObserver::OnDestroyed();
}

void UnitSpawnerBase::OnLevelInit() { Init(); }

void UnitSpawnerBase::OnLevelStart() {
    if (GameLayerControl* ctrl = _gameLayerControl.Get()) OnGameLayerChange(ctrl->CurLayerLv);
}

void UnitSpawnerBase::OnLevelUnInit() { UnInit(); }

GameLayerControl* UnitSpawnerBase::CurrentLayerControl() const {
    LevelUnits* container = _levelContainer.Get();
    if (!container) container = LevelContext::Container();
    return container ? container->GameLayerCtrl.Get() : nullptr;
}

void UnitSpawnerBase::Init() {
    if (_inited) UnInit();  // a second init without a teardown starts from a clean spawner
    _inited = true;
    _transform = &Component::GetTransform();
    _beginSpawn = false;
    _units.clear();
    _units.reserve(static_cast<size_t>(std::max(MaxUnitCount, 1)));
    // Copies are made from the template asset itself, never from a unit that has been in play.
    _unitPool = Extend::Pool::GameObjPool::CreateFromResourceObj(UnitPrefab, MaxUnitCount);
    _unitPool->ForEachIdle([this](Engine::SceneObject& obj) {
        if (Enemy* enemy = obj.GetComponent<Enemy>()) PrepareUnit(*enemy);
    });
    GameLayerControl* ctrl = CurrentLayerControl();
    _gameLayerControl = ctrl;
    if (ctrl)
        _layers = ctrl->OnGameLayerChange.Join(
            Extend::Event::MakeCallback<&UnitSpawnerBase::OnGameLayerChange>(this));
    IsActiveDis = true;
}

void UnitSpawnerBase::UnInit() {
    _inited = false;
    _beginSpawn = false;
    _layers.Reset();
    // Handed-out copies are roots of the keep-alive scene: left alone they would play on in the
    // next level. The list is swapped out first because an enemy's teardown may call back here.
    std::vector<Engine::Handle<Enemy>> live;
    live.swap(_units);
    for (const Engine::Handle<Enemy>& h : live) {
        Enemy* enemy = h.Get();
        if (!enemy || enemy->IsDestroyed()) continue;
        if (!enemy->IsDead) {
            enemy->IsDead = true;
            enemy->UnInit();
        }
        Engine::SceneObject::Destroy(&enemy->Obj());
    }
    if (_unitPool) _unitPool->CleanPool();
    _unitPool.reset();
}

void UnitSpawnerBase::OnGameLayerChange(int32_t layerlv) {
    if (layerlv == ActiveLayer.x) {
        StartSpawn();
    } else if (layerlv == ActiveLayer.y + 1) {
        StopSpawn();
        DestroyAllUnit();
    }
}

void UnitSpawnerBase::StartSpawn() {
    _spawnTimeFactor = 0.0f;
    _beginSpawn = true;
}

void UnitSpawnerBase::StopSpawn() { _beginSpawn = false; }

void UnitSpawnerBase::DropGoneUnits() {
    // A unit destroyed by other means than its death no longer counts as live. Until some object
    // ends, every unit listed is still alive: with thousands of creatures, looking at each of them
    // on every frame was a cache miss per creature.
    const uint64_t ends = Engine::ObjectSlots::EndCount();
    if (ends == _endsSeen) return;
    _endsSeen = ends;
    std::erase_if(_units, [](const Engine::Handle<Enemy>& h) { return !h.IsAlive(); });
}

bool UnitSpawnerBase::IsReachMaxCount() const {
    return MaxUnitCount > 0 && static_cast<int64_t>(_units.size()) >= MaxUnitCount;
}

void UnitSpawnerBase::OnFrame() {
    // The spawn clock stands still while play is held from outside the level (options, lost focus),
    // as the creatures do; the zoom's short pause does not stop it.
    if (!IsActiveDis || !_beginSpawn || LevelContext::IsHeld()) return;
    DropGoneUnits();
    if (IsReachMaxCount()) return;
    _spawnTimeFactor -= Engine::Time::DeltaTime();
    if (_spawnTimeFactor <= 0.0f) {
        SpawnUnit();
        _spawnTimeFactor = Interval;
    }
}

void UnitSpawnerBase::PrepareUnit(Enemy& enemy) {
    // The spawn's Init keeps the tree its unit already has.
    if (BehaviorAsset) enemy.ActionCtrl().Init(&enemy, BehaviorAsset.get());
}

Enemy* UnitSpawnerBase::SpawnUnit() {
    if (!_unitPool) return nullptr;
    Engine::SceneObject* obj = _unitPool->Spawn();
    Enemy* enemy = obj ? obj->GetComponent<Enemy>() : nullptr;
    if (!enemy) {
        // Not an enemy template: the copy is of no use and must not linger as a root object.
        if (obj) _unitPool->Recycle(obj);
        return nullptr;
    }
    if (Units::UnitModel* model = enemy->Renderer.Get()) {
        model->SetSortingOrder(OrderInLayer);
        if (!UnitColors.empty())
            model->SetColor(UnitColors[static_cast<size_t>(
                Engine::Random::Range(0, static_cast<int>(UnitColors.size())))]);
    }
    enemy->ActiveLayer = ActiveLayer;
    enemy->Weight = UnitWeight;
    enemy->MoveSpeed = MoveSpeed;
    enemy->RotSpeed = RotSpeed;
    enemy->EatWeight = UnitEatWeight;
    Engine::Transform& trans = enemy->Trans();
    trans.SetLocalScale(glm::vec3(UnitScale));
    trans.SetLocalPosition(Component::GetTransform().LocalPosition());
    enemy->Init(this, BehaviorAsset.get());
    enemy->SetAlive();
    _units.emplace_back(enemy);
    return enemy;
}

void UnitSpawnerBase::RecycleUnit(Enemy* enemy) {
    if (!enemy) return;
    const auto it = std::find(_units.begin(), _units.end(), Engine::Handle<Enemy>(enemy));
    if (it == _units.end()) return;
    _units.erase(it);
    if (_unitPool) _unitPool->Recycle(&enemy->Obj());
}

void RegisterSpawnerTypes() {
    using Engine::TypeRegistry;
    using namespace GameLogic::ContentLimits;
    TypeRegistry::Register<LevelObserver, Engine::Component>("GameLogic.LevelObserver");  // the base first
    TypeRegistry::Register<UnitSpawnerBase, LevelObserver>("GameLogic.UnitSpawnerBase")
        .Property("ActiveLayer", &UnitSpawnerBase::GetActiveLayer, &UnitSpawnerBase::SetActiveLayer)
        .Field("OrderInLayer", &UnitSpawnerBase::OrderInLayer)
        .Field("Interval", &UnitSpawnerBase::Interval)
        .Range(0.0, kMaxSeconds)
        .Field("MaxUnitCount", &UnitSpawnerBase::MaxUnitCount)
        .Range(0.0, kMaxUnitCount)
        .Field("UnitPrefab", &UnitSpawnerBase::UnitPrefab)
        .Field("UnitScale", &UnitSpawnerBase::UnitScale)
        .Range(kMinScale, kMaxScale)
        .Field("MoveSpeed", &UnitSpawnerBase::MoveSpeed)
        .Range(0.0, kMaxSpeed)
        .Field("RotSpeed", &UnitSpawnerBase::RotSpeed)
        .Range(-kMaxSpeed, kMaxSpeed)
        .Field("UnitWeight", &UnitSpawnerBase::UnitWeight)
        .Range(0.0, kMaxWeight)
        .Field("UnitEatWeight", &UnitSpawnerBase::UnitEatWeight)
        .Range(0.0, kMaxWeight)
        .Field("UnitColors", &UnitSpawnerBase::UnitColors)
        .Field("BehaviorAsset", &UnitSpawnerBase::BehaviorAsset);
    TypeRegistry::Register<Spawner_FixedRotation, UnitSpawnerBase>("GameLogic.Spawner_FixedRotation")
        .Field("UnitRotation", &Spawner_FixedRotation::UnitRotation);
    TypeRegistry::Register<Spawner_OutSightPoint, UnitSpawnerBase>("GameLogic.Spawner_OutSightPoint")
        .Field("Attack", &Spawner_OutSightPoint::Attack);
    TypeRegistry::Register<Spawner_Path, UnitSpawnerBase>("GameLogic.Spawner_Path")
        .Field("Attack", &Spawner_Path::Attack)
        .Field("Path", &Spawner_Path::Path);
    // A manager: no namespace, and no designer fields.
    TypeRegistry::Register<DistanceActiveManager, Engine::Component>("DistanceActiveManager");
    TypeRegistry::Register<DrawLineRenderCircle, Engine::Component>("GameLogic.DrawLineRenderCircle")
        .Field("Radius", &DrawLineRenderCircle::Radius)
        .Field("PointNum", &DrawLineRenderCircle::PointNum)
        .Field("Width", &DrawLineRenderCircle::Width)
        .Field("lineRenderer", &DrawLineRenderCircle::lineRenderer)
        .Attribute("contextMenu", "DrawCir");
}

}  // namespace GameLogic
