#pragma once
// The creature-test level (player, level container with a 100 x 60 map around the origin, game
// camera) plus the game's node types, small force nodes for the composites, and helpers that give
// an enemy a tree built from records and step that tree the way the enemy's physics step does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// UnitsFixture.h names ::BT unqualified under a using-directive for GameLogic::Units, so it is read
// before GameLogic::Units::BT (the game's nodes) is declared.
// clang-format off
#include "tests/support/UnitsFixture.h"
// clang-format on

#include "engine/core/Time.h"
#include "engine/physics/RigidBody2D.h"
#include "game/behaviours/EnemyTypes.h"
#include "game/behaviours/actions/ApplyMovement.h"
#include "game/behaviours/actions/ApplyRotation.h"
#include "game/behaviours/actions/AvoidObstacle.h"
#include "game/behaviours/actions/AvoidPlayer.h"
#include "game/behaviours/actions/FollowPath.h"
#include "game/behaviours/actions/IMoveEffect.h"
#include "game/behaviours/actions/RectWander.h"
#include "game/behaviours/actions/RecycleOutsideMap.h"
#include "game/behaviours/actions/Wander.h"
#include "game/behaviours/composites/EnemyMoveSelecter.h"
#include "game/behaviours/composites/IdleComposite.h"
#include "game/bt/BTTree.h"
#include "game/units/IPathProvider.h"

namespace EnemyNodesTest {

namespace GBT = GameLogic::Units::BT;
using GameLogic::UnitSpawnerBase;
using GameLogic::Units::Enemy;
using UnitsTest::CountingSpawner;
using UnitsTest::kLayerLevelObj;

// A spawner that offers a path, as the path spawner does.
class PathSpawner : public CountingSpawner, public GameLogic::IPathProvider {
public:
    std::vector<glm::vec2> Path;
    const std::vector<glm::vec2>* GetPath() const override { return &Path; }
};

// A move with a fixed force; counts its ticks and clears.
class FixedForce : public BT::ActionBase, public GBT::IMoveEffect {
public:
    glm::vec3 Force{0.0f};
    bool Valid = true;
    int Ticks = 0;
    int Clears = 0;

    bool DoEvaluate() override { return Valid; }
    void Clear() override {
        ++Clears;
        BT::ActionBase::Clear();
    }
    glm::vec3 GetForce() const override { return Force; }

protected:
    BT::BTResult Execute() override {
        ++Ticks;
        return BT::BTResult::Running;
    }
};

// A child without a force.
class NoForce : public BT::ActionBase {
public:
    int Ticks = 0;

protected:
    BT::BTResult Execute() override {
        ++Ticks;
        return BT::BTResult::Running;
    }
};

inline BT::TreeNodeInfo Record(uint32_t id, uint32_t parent, std::string type,
                               std::vector<BT::VariableInfo> fields = {}) {
    BT::TreeNodeInfo n;
    n.mID = id;
    n.mParentID = parent;
    n.mNodeTypeStr = std::move(type);
    n.NodeFields = std::move(fields);
    return n;
}

inline BT::VariableInfo FloatField(const char* name, float value) {
    return {name, std::to_string(value), "float"};
}

inline std::string Game(const char* shortName) { return std::string("GameLogic.Units.BT.") + shortName; }

class EnemyNodesFixture : public UnitsTest::UnitsFixture {
protected:
    void SetUp() override {
        UnitsFixture::SetUp();
        GameLogic::RegisterEnemyTypes();
        Engine::TypeRegistry::Register<FixedForce, BT::ActionBase>("EnemyNodesTest.FixedForce");
        Engine::TypeRegistry::Register<NoForce, BT::ActionBase>("EnemyNodesTest.NoForce");
        BuildLevel();
        // Out of the way of the enemies the tests place near the origin.
        player->GetTransform().SetPosition({0.0f, -25.0f, 0.0f});
    }

    // An enemy at `pos` whose tree is built from `records` (not yet running). Dynamic bodies take
    // forces; kinematic ones only velocities.
    Enemy* EnemyWithTree(std::vector<BT::TreeNodeInfo> records, glm::vec2 pos = {0.0f, 0.0f},
                         bool dynamic = false, UnitSpawnerBase* spawner = nullptr) {
        Enemy* e = MakeEnemy("Enemy" + std::to_string(_assets.size()), pos, 1);
        if (dynamic) Body(e).SetBodyType(Engine::EBodyType2D::Dynamic);
        auto asset = std::make_shared<BT::TreeInfo>();
        asset->NodeList = std::move(records);
        _assets.push_back(asset);
        if (spawner)
            e->Init(spawner, asset.get());
        else
            e->Init(asset.get());
        return e;
    }

    static BT::BTTree& TreeOf(Enemy* e) { return *e->ActionCtrl().tree; }
    static BT::Blackboard& BoardOf(Enemy* e) { return TreeOf(e).blackboard; }
    static Engine::RigidBody2D& Body(Enemy* e) { return *e->GetComponent<Engine::RigidBody2D>(); }
    // The node made from the record at `index` of the asset.
    template <class T>
    static T& NodeOf(Enemy* e, size_t index) {
        return dynamic_cast<T&>(*TreeOf(e).Nodes().at(index));
    }

    // Runs `call` as inside a fixed physics step: Time::DeltaTime() is kDt.
    template <class F>
    static void InStep(F&& call) {
        Engine::Time::SetFixedDeltaTime(kDt);
        Engine::Time::SetInFixedStep(true);
        call();
        Engine::Time::SetInFixedStep(false);
    }
    // One update of the enemy's tree (evaluation, then tick), as its physics step runs it.
    static void Step(Enemy* e, int times = 1) {
        InStep([&] {
            for (int i = 0; i < times; ++i) TreeOf(e).FrameUpdate();
        });
    }
    static void Wake(Enemy* e) { e->SetAlive(); }

private:
    std::vector<std::shared_ptr<BT::TreeInfo>> _assets;
};

}  // namespace EnemyNodesTest
