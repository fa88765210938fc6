#pragma once
// A small level for creature tests and benchmarks, built in code: a level manager with a level
// row, a level container with a growth-layer table, the player (body, eat trigger, mouth, model
// with sprites), the game camera, and helpers that make enemies and drive frames with a fixed
// delta. The game-flow flags are set directly. Free of any test framework, so benchmarks and
// tools build the same scene the tests do.
//
// Open() resets the engine's and the game's global state and registers the types; Close() clears
// the world again. Between them BuildLevel() makes the level; InitLevel() and StartLevel() run
// the level manager's init and start.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimSystem.h"
#include "engine/anim/Tween.h"
#include "engine/core/Application.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/bt/ActionBase.h"
#include "game/bt/RegisterTypes.h"
#include "game/bt/serialization/TreeInfo.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/core/ObjectPool.h"
#include "game/core/Scheduler.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelControlBase.h"
#include "game/flow/LevelManager.h"
#include "game/input/InputControl.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelContainer.h"
#include "game/level/LevelGoal.h"
#include "game/spawn/UnitSpawnerBase.h"
#include "game/units/BTMapKey.h"
#include "game/units/Enemy.h"
#include "game/units/GameLayerControl.h"
#include "game/units/Player.h"
#include "game/units/PlayerEatPerformance.h"
#include "game/units/PlayerLayer.h"
#include "game/units/UnitModel.h"
#include "game/units/UnitTypes.h"
#include "tests/support/GobbleTest.h"

// Puts the game flow into a state without loading a level.
struct GameManagerTestAccess {
    static void Set(bool inited, bool pause, bool started) {
        GameManager& g = GameManager::Instance();
        g._isLvInited = inited;
        g._isPause = pause;
        g._isLvStart = started;
    }
};

namespace Gobble::Test {

// Counts its ticks and remembers the creature its tree's blackboard names.
class TickAction : public ::BT::ActionBase {
public:
    static inline int Ticks = 0;
    static inline GameLogic::Units::Enemy* LastUnit = nullptr;

protected:
    ::BT::BTResult Execute() override {
        ++Ticks;
        auto* h = GetBlackboard()->GetReferenceData<Engine::Handle<GameLogic::Units::Enemy>>(
            GameLogic::BTMapKey::Unit);
        LastUnit = h ? h->Get() : nullptr;
        return ::BT::BTResult::Running;
    }
};

inline std::shared_ptr<::BT::TreeInfo> TickTree() {
    auto tree = std::make_shared<::BT::TreeInfo>();
    ::BT::TreeNodeInfo n;
    n.mID = 1;
    n.mNodeTypeStr = "UnitsTest.TickAction";
    tree->NodeList.push_back(n);
    return tree;
}

// Takes its units back and counts them: a spawner's side of an enemy's death.
class CountingSpawner : public GameLogic::UnitSpawnerBase {
public:
    void OnLevelInit() override {}
    void OnLevelStart() override {}
    void OnLevelUnInit() override {}
    void RecycleUnit(GameLogic::Units::Enemy* enemy) override {
        ++Recycled;
        Last = enemy;
    }
    int Recycled = 0;
    GameLogic::Units::Enemy* Last = nullptr;
};

class TestLevelCtrl : public GameLogic::LevelControlBase {
public:
    explicit TestLevelCtrl(LevelManager* lm)
        : GameLogic::LevelControlBase(lm, "UnitsTest_CurLv", "UnitsTest_PassLv") {
        Row.ID = 1;
        Row.PlayerInitWeight = 10;
        _curLevelData = &Row;
    }
    uint32_t MinLvID() const override { return 1; }
    uint32_t LvCount() const override { return 1; }
    uint32_t MaxLvID() const override { return 1; }
    const Assets::Config::LevelData* GetLvData(uint32_t id) const override {
        return id == 1 ? &Row : nullptr;
    }
    Assets::Config::LevelData Row;
};

constexpr int kLayerPlayer = 8, kLayerLevelObj = 9, kLayerBeingEat = 10, kLayerHide = 11;

class UnitsLevel {
public:
    static constexpr float kDt = 0.02f;

    UnitsLevel() = default;
    UnitsLevel(const UnitsLevel&) = delete;
    UnitsLevel& operator=(const UnitsLevel&) = delete;

    void Open() {
        Gobble::Test::ResetEngineState();
        Engine::RegisterCoreTypes();
        Engine::Physics2D::ResetSettings();
        Engine::Physics2D::Install();
        Engine::AnimSystem::Install();
        Engine::TweenService::Instance().KillAll();
        Extend::Event::MessageCenter::Clear();
        ::BT::RegisterTypes();
        Engine::TypeRegistry::Register<TickAction, ::BT::ActionBase>("UnitsTest.TickAction");
        GameLogic::RegisterUnitTypes();
        Engine::Layers::SetName(kLayerPlayer, "Player");
        Engine::Layers::SetName(kLayerLevelObj, "LevelObj");
        Engine::Layers::SetName(kLayerBeingEat, "LevelObj_BeingEat");
        Engine::Layers::SetName(kLayerHide, "LevelObj_Hide");
        Extend::Pool::ObjectPool::Clear();
        TickAction::Ticks = 0;
        TickAction::LastUnit = nullptr;
        GameManagerTestAccess::Set(false, true, false);
    }

    void Close() {
        Engine::TweenService::Instance().KillAll();
        Gobble::Test::ResetEngineState();
        _levelCtrl.reset();
        GameManagerTestAccess::Set(false, false, false);
        Extend::Event::MessageCenter::Clear();
    }

    // Thresholds and sizes per layer; every map is 100 x 60 around the origin.
    void BuildLevel(std::vector<GameLogic::GameLayerInfo> layers = DefaultLayers()) {
        input = Engine::SceneObject::Create("InputControl")->AddComponent<InputControl>();
        Engine::SceneObject* lmObj = Engine::SceneObject::Create("LevelManager");
        lm = lmObj->AddComponent<LevelManager>();
        _levelCtrl = std::make_unique<TestLevelCtrl>(lm);
        lm->CurLevelCtrl = _levelCtrl.get();

        Engine::SceneObject* camObj = Engine::SceneObject::Create("GameCamera");
        camObj->AddComponent<Engine::Camera>();
        camera = camObj->AddComponent<GameLogic::CameraControl>();
        camera->SetScreenRatio(16.0f / 9.0f);

        player = MakePlayer();

        Engine::SceneObject* level = Engine::SceneObject::Create("Level");
        Engine::SceneObject::Create("PlayerPosition", &level->GetTransform());
        layerCtrl = level->AddComponent<GameLogic::GameLayerControl>();
        layerCtrl->_gameLayers = std::move(layers);
        goal = level->AddComponent<GameLogic::LevelGoal>();
        goal->GoalWeight = 1000;
        container = level->AddComponent<GameLogic::LevelContainer>();
        container->GameLayerCtrl = layerCtrl;
        container->LevelGoalCtrl = goal;

        lm->Player = player;
        lm->GameCamera = camera;
        lm->LevelContainer = container;
        Engine::World::RunPendingStarts();
    }

    static std::vector<GameLogic::GameLayerInfo> DefaultLayers() {
        const Engine::Rect map(-50, -30, 100, 60);
        return {{0, 1.0f, 0, 10.0f, map},
                {20, 2.0f, 1, 20.0f, map},
                {40, 3.0f, 2, 25.0f, map},
                {60, 4.0f, 3, 30.0f, map}};
    }

    // Level init and start, the way the level manager runs them. The container's start may have
    // initialised the level already; observers made since then need a fresh init.
    void InitLevel() {
        if (container->IsInited()) container->UnInit();
        container->Init(camera, player);
        GameManagerTestAccess::Set(true, true, false);
    }
    void StartLevel() {
        container->StartLevel();
        lm->OnLevelStart.Invoke();
        GameManagerTestAccess::Set(true, false, true);
    }

    GameLogic::Units::Player* MakePlayer() {
        Engine::SceneObject* o = Engine::SceneObject::Create("Player");
        o->SetLayer(kLayerPlayer);
        auto* body = o->AddComponent<Engine::RigidBody2D>();
        body->SetFreezeRotation(true);
        o->AddComponent<Engine::CircleCollider2D>()->SetRadius(0.5f);
        o->AddComponent<GameLogic::Units::PlayerEatPerformance>();
        playerLayer = o->AddComponent<GameLogic::Units::PlayerLayer>();
        playerLayer->SortOrderOffset = 5;
        auto* p = o->AddComponent<GameLogic::Units::Player>();
        p->RotSpeed = 5.0f;
        Engine::SceneObject* mouth = Engine::SceneObject::Create("Mouth", &o->GetTransform());
        mouth->GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        p->MouthPos = &mouth->GetTransform();
        Engine::SceneObject* trigger = Engine::SceneObject::Create("EatTrigger", &o->GetTransform());
        trigger->SetLayer(kLayerPlayer);
        auto* tc = trigger->AddComponent<Engine::CircleCollider2D>();
        tc->SetRadius(0.8f);
        tc->SetIsTrigger(true);
        p->EatTrigger = &trigger->GetTransform();
        playerModel = MakeModel(o, 2);
        return p;
    }

    GameLogic::Units::UnitModel* MakeModel(Engine::SceneObject* owner, int sprites) {
        Engine::SceneObject* m = Engine::SceneObject::Create("Model", &owner->GetTransform());
        auto* model = m->AddComponent<GameLogic::Units::UnitModel>();
        for (int i = 0; i < sprites; ++i) {
            Engine::SceneObject* s =
                Engine::SceneObject::Create("Sprite" + std::to_string(i), &m->GetTransform());
            model->SpriteArr.emplace_back(s->AddComponent<Engine::SpriteRenderer>());
        }
        return model;
    }

    // An enemy with a body and a solid disc, on "LevelObj", not yet initialised.
    GameLogic::Units::Enemy* MakeEnemy(const std::string& name, glm::vec2 pos, int weight,
                                       glm::ivec2 range = {0, 10}, int sprites = 1) {
        Engine::SceneObject* o = Engine::SceneObject::Create(name);
        o->SetLayer(kLayerLevelObj);
        o->GetTransform().SetPosition({pos, 0.0f});
        auto* body = o->AddComponent<Engine::RigidBody2D>();
        body->SetBodyType(Engine::EBodyType2D::Kinematic);
        o->AddComponent<Engine::CircleCollider2D>()->SetRadius(0.3f);
        auto* e = o->AddComponent<GameLogic::Units::Enemy>();
        e->Weight = weight;
        e->EatWeight = weight;
        e->ActiveLayer = range;
        e->Renderer = MakeModel(o, sprites);
        return e;
    }

    CountingSpawner* MakeSpawner() {
        return Engine::SceneObject::Create("Spawner")->AddComponent<CountingSpawner>();
    }

    GameLogic::Units::Enemy* SpawnPlaced(const std::string& name, glm::vec2 pos, int weight,
                                         glm::ivec2 range = {0, 10}, int sprites = 1) {
        GameLogic::Units::Enemy* e = MakeEnemy(name, pos, weight, range, sprites);
        e->Init(tree.get());
        return e;
    }

    static size_t ObjectPoolIdle() {
        return Extend::Pool::ObjectPool::IdleCount<GameLogic::Units::EatPerformance>();
    }

    // Frames as the game runs them: the scheduler is advanced by Main each frame.
    static void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) {
            Engine::Application::RunFrame(dt);
            Scheduler::Instance().Update();
        }
    }
    // Runs frames until `seconds` of game time have passed.
    static void Seconds(float seconds, float dt = kDt) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

    InputControl* input = nullptr;
    LevelManager* lm = nullptr;
    GameLogic::CameraControl* camera = nullptr;
    GameLogic::Units::Player* player = nullptr;
    GameLogic::Units::PlayerLayer* playerLayer = nullptr;
    GameLogic::Units::UnitModel* playerModel = nullptr;
    GameLogic::GameLayerControl* layerCtrl = nullptr;
    GameLogic::LevelGoal* goal = nullptr;
    GameLogic::LevelContainer* container = nullptr;
    std::shared_ptr<::BT::TreeInfo> tree = TickTree();

private:
    std::unique_ptr<TestLevelCtrl> _levelCtrl;
};

}  // namespace Gobble::Test
