#include <gtest/gtest.h>

#include "engine/physics/Collision2D.h"
#include "game/behaviours/StaticEnemyDriver.h"
#include "game/units/PlayerEatDetector.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/UnitsFixture.h"

namespace UnitsTest {
namespace {

class EnemyTest : public UnitsFixture {
protected:
    // A placed enemy with its driver on the same object, created with the level.
    StaticEnemyDriver* MakeDriven(const std::string& name, glm::vec2 pos, bool withAsset = true) {
        Enemy* e = MakeEnemy(name, pos, 5);
        auto* d = e->GetSceneObject().AddComponent<StaticEnemyDriver>();
        d->Enemy = e;
        if (withAsset) d->BehaviorAsset = tree;
        return d;
    }
};

TEST_F(EnemyTest, APlacedEnemysTreeRunsOnlyFromLevelStartWhilePlaying) {
    BuildLevel();
    StaticEnemyDriver* driver = MakeDriven("Placed", {20, 0});
    Enemy* e = driver->Enemy.Get();
    Engine::World::RunPendingStarts();
    InitLevel();
    GameManagerTestAccess::Set(true, false, false);  // playing, but the level has not started
    Frames(5);
    EXPECT_EQ(TickAction::Ticks, 0);
    EXPECT_EQ(container->Units.size(), 1u);

    StartLevel();
    Frames(5);
    EXPECT_EQ(TickAction::Ticks, 5);
    EXPECT_EQ(TickAction::LastUnit, e);  // the tree's blackboard names its creature

    GameManagerTestAccess::Set(true, true, true);  // paused by a zoom
    Frames(5);
    EXPECT_EQ(TickAction::Ticks, 5);

    GameManagerTestAccess::Set(true, false, true);
    e->BeEat(player);
    Frames(5);
    EXPECT_EQ(TickAction::Ticks, 5);
    EXPECT_EQ(e->GetSceneObject().Layer(), kLayerBeingEat);
}

TEST_F(EnemyTest, ADriverWithoutEnemyOrTreeIsReportedAndLeavesTheEnemyAlone) {
    BuildLevel();
    StaticEnemyDriver* driver = MakeDriven("NoTree", {20, 0}, false);
    Engine::World::RunPendingStarts();
    Engine::LogCapture log;
    InitLevel();
    EXPECT_EQ(log.Count("NoTree Error: Enemy == null || BehaviorAsset == null "), 1u);
    StartLevel();
    Frames(3);
    EXPECT_EQ(TickAction::Ticks, 0);
    EXPECT_TRUE(container->Units.empty());
    (void)driver;
}

TEST_F(EnemyTest, SetDeadDestroysAPlacedEnemyAndRecyclesASpawnedOne) {
    BuildLevel();
    InitLevel();
    Enemy* placed = SpawnPlaced("Placed", {20, 0}, 5);
    CountingSpawner* spawner = MakeSpawner();
    Enemy* spawned = MakeEnemy("Spawned", {-20, 0}, 5);
    spawned->Init(spawner, tree.get());
    EXPECT_TRUE(spawned->IsFromSpawner());
    EXPECT_EQ(spawned->Spawner(), spawner);
    EXPECT_EQ(container->Units.size(), 2u);

    Engine::Handle<Engine::SceneObject> placedObj(&placed->GetSceneObject());
    placed->SetDead();
    spawned->SetDead();
    Frames(1);
    EXPECT_FALSE(placedObj);
    EXPECT_EQ(spawner->Recycled, 1);
    EXPECT_EQ(spawner->Last, spawned);
    EXPECT_TRUE(spawned->IsDead);
    EXPECT_TRUE(container->Units.empty());
}

TEST_F(EnemyTest, ARecycledEnemyKeepsItsFirstTreeAndComesBackAlive) {
    BuildLevel();
    InitLevel();
    StartLevel();
    CountingSpawner* spawner = MakeSpawner();
    Enemy* e = MakeEnemy("Spawned", {-20, 0}, 5);
    e->Init(spawner, tree.get());
    const BT::BTTree* first = e->ActionCtrl().tree.get();
    ASSERT_NE(first, nullptr);
    e->BeEat(player);
    e->SetDead();

    auto other = TickTree();
    e->Init(spawner, other.get());
    e->SetAlive();
    EXPECT_EQ(e->ActionCtrl().tree.get(), first);
    EXPECT_FALSE(e->IsDead);
    EXPECT_FALSE(e->IsBeingEat);
    Frames(3);
    EXPECT_EQ(TickAction::Ticks, 3);
}

TEST_F(EnemyTest, AnEnemyWhoseSpawnerIsGoneIsDestroyedRatherThanLeftInPlay) {
    BuildLevel();
    InitLevel();
    // Gone: removed a frame ago, or only marked for removal in the frame the enemy dies.
    CountingSpawner* removed = MakeSpawner();
    CountingSpawner* marked = MakeSpawner();
    Enemy* ofRemoved = MakeEnemy("OrphanOfRemoved", {-20, 0}, 5);
    Enemy* ofMarked = MakeEnemy("OrphanOfMarked", {-20, 5}, 5);
    ofRemoved->Init(removed, tree.get());
    ofMarked->Init(marked, tree.get());
    Engine::SceneObject::Destroy(&removed->GetSceneObject());
    Frames(1);
    EXPECT_EQ(ofRemoved->Spawner(), nullptr);

    Engine::SceneObject::Destroy(&marked->GetSceneObject());
    Engine::Handle<Engine::SceneObject> removedsUnit(&ofRemoved->GetSceneObject());
    Engine::Handle<Engine::SceneObject> markedsUnit(&ofMarked->GetSceneObject());
    ofRemoved->SetDead();
    ofMarked->SetDead();
    EXPECT_EQ(marked->Recycled, 0);
    Frames(1);
    EXPECT_FALSE(removedsUnit);
    EXPECT_FALSE(markedsUnit);
}

// An owner that is no engine object has no lifetime to watch: it always takes its units back.
TEST_F(EnemyTest, AnOwnerThatIsNoEngineObjectTakesItsDeadUnitBack) {
    struct PlainOwner : GameLogic::IUnitOwner {
        int Recycled = 0;
        Enemy* Last = nullptr;
        void RecycleUnit(Enemy* enemy) override {
            ++Recycled;
            Last = enemy;
        }
    } owner;
    BuildLevel();
    InitLevel();
    Enemy* e = MakeEnemy("Owned", {-20, 0}, 5);
    e->Init(&owner, tree.get());
    EXPECT_EQ(e->Spawner(), &owner);
    Engine::Handle<Engine::SceneObject> obj(&e->GetSceneObject());
    e->SetDead();
    Frames(1);
    EXPECT_EQ(owner.Recycled, 1);
    EXPECT_EQ(owner.Last, e);
    EXPECT_TRUE(obj);  // taking it back is the owner's business
}

// A level in steady play: the player swims along a held drag, twenty enemies run their trees, the
// eat detector follows its target and the camera follows the player.
TEST_F(EnemyTest, SteadyPlayAllocatesNothingPerFrame) {
    BuildLevel();
    Engine::SceneObject* d = Engine::SceneObject::Create("EnemyDetector");
    auto* detector = d->AddComponent<PlayerEatDetector>();
    Engine::SceneObject* arrow = Engine::SceneObject::Create("Arrow", &d->GetTransform());
    detector->TransArrow = &arrow->GetTransform();
    detector->SptsArrow = arrow->AddComponent<Engine::SpriteRenderer>();
    Engine::World::RunPendingStarts();
    InitLevel();
    for (int i = 0; i < 20; ++i) {
        Enemy* e = SpawnPlaced("Fish" + std::to_string(i), {10.0f + 2.0f * static_cast<float>(i), 20.0f}, 5);
        e->SetAlive();
    }
    StartLevel();
    player->OnPointerMove({0.0f, -10.0f});
    Frames(60);  // warm-up: buffers reach their size, the detector's timer is due a few times
    const Gobble::Test::AllocScope scope;
    Frames(120);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_GT(TickAction::Ticks, 20 * 150);
}

// Without a tree (its asset failed to build) an enemy is never updated and each contact it hears
// is reported; once it is being swallowed it hears none.
TEST_F(EnemyTest, ContactsReachTheTreeOnlyWhileTheEnemyIsInPlay) {
    BuildLevel();
    InitLevel();
    StartLevel();
    Enemy* e = MakeEnemy("Treeless", {20, 0}, 5);
    e->Init(static_cast<BT::TreeInfo*>(nullptr));
    e->SetAlive();
    Frames(2);
    Engine::Collider2D& other = *player->GetComponent<Engine::CircleCollider2D>();
    Engine::Collision2D contact;
    contact.OtherCollider = &other;
    Engine::LogCapture log;
    e->OnTriggerBegin(other);
    e->OnCollisionBegin(contact);
    EXPECT_EQ(log.Count("tree == null"), 2u);
    e->BeEat(player);
    e->OnTriggerBegin(other);
    e->OnCollisionBegin(contact);
    EXPECT_EQ(log.Count("tree == null"), 2u);
}

}  // namespace
}  // namespace UnitsTest
