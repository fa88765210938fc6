/*
 * Checks the shipped behaviour trees in three ways: that each loads and builds cleanly, that their
 * records obey the content rules, and that creatures driven by them behave in real frames.
 * TreeAssets finds the files on disk, so a new tree is covered by the looping tests without being
 * listed. The fixture points Resources at the source assets before any load and releases what was
 * loaded before the base fixture shuts down. The play tests set up the level first, then step time
 * and compare positions, weights and allocation counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/bt/BTTreeManager.h"
#include "tests/game/behaviours/EnemyNodesFixture.h"
#include "tests/support/AllocCounter.h"

namespace EnemyNodesTest {
namespace {

// Every tree asset the game ships, by resource path ("Trees/Wanderer").
std::vector<std::string> TreeAssets() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(GOBBLE_SOURCE_ASSETS "/Trees")) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".tree.json";
        // The strict size comparison skips a file named only by the suffix. "Wanderer.tree.json"
        // becomes "Trees/Wanderer", the form Resources::Load takes.
        if (file.size() > suffix.size() && file.ends_with(suffix))
            names.push_back("Trees/" + file.substr(0, file.size() - suffix.size()));
    }
    // Directory order is unspecified; sorting keeps the start positions in the play test, which
    // follow this order, the same on every run.
    std::sort(names.begin(), names.end());
    return names;
}

class TreeAssetsTest : public EnemyNodesFixture {
protected:
    void SetUp() override {
        EnemyNodesFixture::SetUp();
        Engine::Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
    }
    void TearDown() override {
        Engine::Resources::ReleaseAll();
        EnemyNodesFixture::TearDown();
    }
};

TEST_F(TreeAssetsTest, EveryTreeAssetLoadsAndBuildsWithoutErrors) {
    const std::vector<std::string> names = TreeAssets();
    // Guards against an empty list, with which the loop below would pass without checking
    // anything.
    ASSERT_GE(names.size(), 5u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A fresh capture per tree ties an error to the name in the trace.
        Engine::LogCapture log;
        auto asset = Engine::Resources::Load<BT::TreeInfo>(name);
        ASSERT_TRUE(asset);
        std::unique_ptr<BT::BTTree> tree = BT::BTTreeManager::Instance().CreateTree(*asset);
        ASSERT_TRUE(tree);
        EXPECT_TRUE(tree->Root && tree->Root->IsActivated());
        EXPECT_EQ(tree->Nodes().size(), asset->NodeList.size()) << "every record is a node";
        for (const auto& node : tree->Nodes()) EXPECT_TRUE(node->IsActivated()) << "a node outside the tree";
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
}

// The content rules the trees must keep: every game node kind is used by some tree, a force
// composite comes before ApplyMovement among its siblings, and every designer field is written
// (a missing record would silently become zero).
TEST_F(TreeAssetsTest, TreesUseEveryGameNodeAndOrderForcesBeforeMovement) {
    std::set<std::string> used;
    for (const std::string& name : TreeAssets()) {
        SCOPED_TRACE(name);
        auto asset = Engine::Resources::Load<BT::TreeInfo>(name);
        ASSERT_TRUE(asset);
        // Keyed by parent so that only siblings are compared. A later record with the same parent
        // replaces the earlier index.
        std::map<uint32_t, size_t> composite, movement;  // parent -> record index
        for (size_t i = 0; i < asset->NodeList.size(); ++i) {
            const BT::TreeNodeInfo& n = asset->NodeList[i];
            used.insert(n.mNodeTypeStr);
            const Engine::TypeInfo* type = Engine::TypeRegistry::Find(n.mNodeTypeStr);
            ASSERT_TRUE(type) << n.mNodeTypeStr;
            for (const Engine::FieldInfo* field : type->AllFields()) {
                // Non-public fields are not written by designers, so their absence from a record
                // is accepted.
                if (!field->IsPublic()) continue;
                bool listed = false;
                for (const BT::VariableInfo& v : n.NodeFields) listed = listed || v.mName == field->Name;
                EXPECT_TRUE(listed) << n.mNodeTypeStr << " lacks " << field->Name;
            }
            if (n.mNodeTypeStr == "GameLogic.Units.BT.IdleComposite" ||
                n.mNodeTypeStr == "GameLogic.Units.BT.EnemyMoveSelecter")
                composite[n.mParentID] = i;
            if (n.mNodeTypeStr == "GameLogic.Units.BT.ApplyMovement") movement[n.mParentID] = i;
        }
        for (const auto& [parent, index] : movement) {
            // The count must come before composite[parent]: indexing a missing key would insert 0,
            // and 0 is less than nearly any movement index.
            ASSERT_TRUE(composite.count(parent)) << "ApplyMovement without a force composite beside it";
            EXPECT_LT(composite[parent], index);
        }
    }
    const Engine::TypeInfo* node = Engine::TypeRegistry::Find("BT.BTNode");
    ASSERT_TRUE(node);
    for (const Engine::TypeInfo* type : Engine::TypeRegistry::SubclassesOf(*node)) {
        // Runs the check the other way, from registered types to trees. General nodes such as
        // BT.Sequence have another prefix and need not be used.
        if (!type->FullName.starts_with("GameLogic.Units.BT.")) continue;
        EXPECT_TRUE(used.count(type->FullName)) << type->FullName << " is used by no tree";
    }
}

// Every kind of creature swims its tree in play; once warmed up, its steps allocate nothing.
TEST_F(TreeAssetsTest, CreaturesPlayTheirTreesWithoutAllocatingPerStep) {
    InitLevel();
    auto* spawner = Engine::SceneObject::Create("PathSpawner")->AddComponent<PathSpawner>();
    spawner->Path = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    std::vector<Enemy*> enemies;
    std::vector<glm::vec2> starts;
    // Init receives only a raw pointer, so this list holds a reference to each asset while the
    // enemies play.
    std::vector<std::shared_ptr<BT::TreeInfo>> assets;
    for (const std::string& name : TreeAssets()) {
        auto asset = Engine::Resources::Load<BT::TreeInfo>(name);
        ASSERT_TRUE(asset) << name;
        assets.push_back(asset);
        // Starts are 15 units apart (x = -40, -25, -10 and so on) to keep the creatures from
        // crowding each other at first.
        const glm::vec2 start(-40.0f + 15.0f * static_cast<float>(enemies.size()), 15.0f);
        Enemy* e = MakeEnemy(name, start, 1);
        Body(e).SetBodyType(Engine::EBodyType2D::Dynamic);
        Body(e).SetDrag(1.0f);
        e->MoveSpeed = 3.0f;
        e->RotSpeed = 4.0f;
        // This tree takes its path from its spawner, so it needs the overload that passes one; the
        // others start without a spawner.
        if (name == "Trees/PathSwimmer")
            e->Init(spawner, asset.get());
        else
            e->Init(asset.get());
        e->SetAlive();
        ASSERT_TRUE(e->ActionCtrl().tree) << name;
        enemies.push_back(e);
        starts.push_back(start);
    }
    StartLevel();
    Engine::LogCapture log;
    // This also serves as the warm-up: buffers that grow on first use do so before counting
    // begins.
    Seconds(2.0f);  // real frames: the physics step runs every tree
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    // Opened only after the warm-up. The 300 rounds call the trees directly, so one allocation in
    // any of them makes the total non-zero.
    Gobble::Test::AllocScope scope;
    InStep([&] {
        for (int i = 0; i < 300; ++i)
            for (Enemy* e : enemies) e->ActionCtrl().FrameUpdate();
    });
    EXPECT_EQ(scope.Count(), 0u);

    for (size_t i = 0; i < enemies.size(); ++i) {
        const std::string& name = enemies[i]->GetSceneObject().Name();
        SCOPED_TRACE(name);
        const glm::vec2 p = Body(enemies[i]).Position();
        // A tree named in neither check below is still held to this one and to being alive.
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_FALSE(enemies[i]->IsDead);
        const float moved = glm::length(p - starts[i]);
        if (name == "Trees/Spiky") {
            EXPECT_LT(moved, 1e-3f) << "it stays where it was placed";
        }
        for (const char* swimmer :
             {"Trees/Wanderer", "Trees/Schooler", "Trees/ShyFish", "Trees/PathSwimmer", "Trees/Predator"})
            if (name == swimmer) {
                EXPECT_GT(moved, 0.1f) << "it swims";
            }
    }
}

// Two kinds in real frames: the shy fish swims away from a player who comes near; the predator
// bites on touching the player's body, once within the player's cool-down.
TEST_F(TreeAssetsTest, ShyFishFleesAndPredatorBitesInPlay) {
    InitLevel();
    StartLevel();
    player->GetSceneObject().SetTag("Player");
    player->CurWeight = 50;
    // Tuning values and body type are set before Init and SetAlive, so the tree starts with them
    // in place.
    auto spawn = [&](const char* tree, glm::vec2 at) {
        auto asset = Engine::Resources::Load<BT::TreeInfo>(tree);
        Enemy* e = MakeEnemy(tree, at, 1000);  // too heavy to be eaten
        Body(e).SetBodyType(Engine::EBodyType2D::Dynamic);
        e->MoveSpeed = 3.0f;
        e->RotSpeed = 4.0f;
        e->Attack = 5;
        e->Init(asset.get());
        e->SetAlive();
        return e;
    };
    Enemy* fish = spawn("Trees/ShyFish", {2.0f, 0.0f});
    Seconds(0.5f);
    // At speed 3 it could cover 1.5 units in half a second; asking for only 0.5 leaves time to
    // turn away first.
    EXPECT_GT(Body(fish).Position().x, 2.5f) << "it swims away from the player";
    EXPECT_EQ(player->CurWeight, 50);

    Seconds(2.0f);  // past the player's start-up cool-down
    // Placed close enough to touch the player's body within the two frames that follow, costing 50
    // - 5 = 45.
    spawn("Trees/Predator", {-0.7f, 0.0f});
    Frames(2);
    EXPECT_EQ(player->CurWeight, 45);
    // One second is still inside the cool-down, so staying close must not cost a second bite.
    Seconds(1.0f);
    EXPECT_EQ(player->CurWeight, 45);
}

}  // namespace
}  // namespace EnemyNodesTest
