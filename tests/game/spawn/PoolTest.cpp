/*
 * Exercises reuse and random choice: pools of scene objects cloned from a template, pools of plain
 * records kept by type, and weighted picks from a list. Returned scene objects wait under one
 * shared inactive container until they are spawned again. The record pools are reached through
 * static calls, so their tests clear them before counting spares. Destruction of scene objects is
 * queued, so tests flush the queue before checking what is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/bt/ObjectPool.h"
#include "game/core/MDebug.h"
#include "game/core/ObjectPool.h"
#include "game/level/GameObjPool.h"
#include "game/spawn/RandomHelper.h"
#include "tests/support/GobbleTest.h"

namespace Extend::Pool {
namespace {
using Engine::SceneObject;

class PoolTest : public Gobble::Test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::RegisterCoreTypes();
    }
};

TEST_F(PoolTest, TemplatePoolPrefillsHandsOutAndGrowsOnReturn) {
    SceneObject* temp = SceneObject::Create("Shark");
    auto pool = GameObjPool::CreateFromTemplete(temp, 3);
    EXPECT_EQ(pool->IdleCount(), 3u);
    EXPECT_EQ(temp->GetTransform().Parent(), nullptr);  // the original stays where it was
    std::vector<SceneObject*> out;
    out.reserve(4);
    // Three spawns use up the prefilled copies and the fourth is made on demand, so the idle count
    // stops at 0.
    for (int i = 0; i < 4; ++i) out.push_back(pool->Spawn());
    EXPECT_EQ(pool->IdleCount(), 0u);
    for (SceneObject* o : out) {
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->GetTransform().Parent(), nullptr);
        EXPECT_TRUE(o->ActiveInHierarchy());
    }
    // Capturing starts after the spawns, so only messages from the returns are counted.
    Engine::LogCapture log;
    for (SceneObject* o : out) EXPECT_TRUE(pool->Recycle(o));
    // The fourth return takes the idle count past the 3 prefilled, and the maximum follows it to
    // 4.
    EXPECT_EQ(pool->MaxCount(), 4);
    EXPECT_EQ(pool->IdleCount(), 4u);
    if (GameLogic::MDebug::Enabled) {
        EXPECT_EQ(log.Count("increase Shark(Clone) pool count to :4"), 1u);
    }
    EXPECT_FALSE(out[0]->ActiveInHierarchy());  // parked under the inactive container
    EXPECT_EQ(out[0]->GetTransform().Position(), glm::vec3(-10000, 0, 0));
    EXPECT_FALSE(pool->Recycle(nullptr));
}

TEST_F(PoolTest, ContainerIsSharedInactiveAndSurvivesSceneLoads) {
    Engine::Transform& c = GameObjPool::PoolContainer();
    EXPECT_EQ(&c, &GameObjPool::PoolContainer());
    EXPECT_EQ(SceneObject::Find("/GameObjPool/Container"), &c.GetSceneObject());
    EXPECT_FALSE(c.GetSceneObject().ActiveSelf());
    EXPECT_TRUE(c.Root().GetSceneObject().GetScene()->IsPersistent());
}

TEST_F(PoolTest, CleanDestroysEveryIdleObjectAndEmptyPoolWithoutCreateGivesNone) {
    SceneObject* temp = SceneObject::Create("Fish");
    auto pool = GameObjPool::CreateFromTemplete(temp, 5);
    // Handles turn false once their object is destroyed; raw pointers would dangle and could not
    // be checked.
    std::vector<Engine::Handle<SceneObject>> idle;
    idle.reserve(5);
    for (int i = 0; i < 5; ++i) idle.emplace_back(pool->Spawn());
    for (auto& h : idle) pool->Recycle(h.Get());
    pool->CleanPool();
    Engine::World::ProcessDestroyQueue();
    EXPECT_EQ(pool->IdleCount(), 0u);
    EXPECT_TRUE(std::none_of(idle.begin(), idle.end(), [](const auto& h) { return static_cast<bool>(h); }));
    // Passing false forbids making a copy, so an empty pool gives null instead of growing.
    EXPECT_EQ(pool->Spawn(false), nullptr);
}

TEST_F(PoolTest, DestroyedIdleObjectIsReplacedByAFreshCopy) {
    SceneObject* temp = SceneObject::Create("Fish");
    auto pool = GameObjPool::CreateFromTemplete(temp, 1);
    SceneObject* first = pool->Spawn();
    pool->Recycle(first);
    // Destroyed while the pool still holds it as idle, so the next spawn must pass over the dead
    // entry.
    SceneObject::Destroy(first);
    Engine::World::ProcessDestroyQueue();
    SceneObject* next = pool->Spawn();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->IsDestroyed());
}

struct Record {
    int Value = 0;
};

TEST(ObjectPoolTest, RecycledObjectComesBackWithItsOldFields) {
    ObjectPool::Clear();
    auto a = ObjectPool::Spawn<Record>();
    a->Value = 41;
    Record* raw = a.get();
    ObjectPool::Recycle(std::move(a));
    auto b = ObjectPool::Spawn<Record>();
    EXPECT_EQ(b.get(), raw);
    // Recycling resets nothing: the 41 is still there, so whoever spawns a record must set its
    // fields.
    EXPECT_EQ(b->Value, 41);
    // Null is dropped rather than stored; b holds the only record, so a stored null would show as
    // 1.
    ObjectPool::Recycle<Record>(nullptr);
    EXPECT_EQ(ObjectPool::IdleCount<Record>(), 0u);
}

// The trees' pool is the same template with its own spares: a record recycled into one is not
// handed out by the other, and clearing one leaves the other's spares.
TEST(ObjectPoolTest, TheTreesPoolKeepsItsOwnSpares) {
    ObjectPool::Clear();
    BT::ObjectPool::Clear();
    auto game = std::make_unique<Record>();
    Record* gameRaw = game.get();
    ObjectPool::Recycle(std::move(game));
    BT::ObjectPool::Recycle(std::make_unique<Record>());
    EXPECT_EQ(ObjectPool::IdleCount<Record>(), 1u);
    EXPECT_EQ(BT::ObjectPool::IdleCount<Record>(), 1u);
    // The spawned record dies with this statement, which leaves the trees' pool empty; another is
    // recycled next so that Clear has something to remove.
    EXPECT_NE(BT::ObjectPool::Spawn<Record>().get(), gameRaw);
    BT::ObjectPool::Recycle(std::make_unique<Record>());
    BT::ObjectPool::Clear();
    EXPECT_EQ(ObjectPool::IdleCount<Record>(), 1u);
    EXPECT_EQ(ObjectPool::Spawn<Record>().get(), gameRaw);
}

struct Weighted : RandomTool::IRandomObject {
    explicit Weighted(int w) : _w(w) {}
    void SetWeight(int w) override { _w = w; }
    int Weight() const override { return _w; }
    int _w;
};

TEST(RandomHelperTest, WeightedChoiceAndShuffle) {
    Weighted a(1), b(100), c(0);
    const std::vector<Weighted*> two{&a, &b};
    // Asking for as many as the list holds, or for 0, returns the whole list in its order.
    EXPECT_EQ(RandomTool::RandomHelper::GetRandomList(two, 2), two);  // as it is, unshuffled
    EXPECT_EQ(RandomTool::RandomHelper::GetRandomList(two, 0), two);
    const std::vector<Weighted*> three{&a, &b, &c};
    int heavyFirst = 0;
    for (int i = 0; i < 200; ++i) {
        auto pick = RandomTool::RandomHelper::GetRandomList(three, 2);
        ASSERT_EQ(pick.size(), 2u);
        EXPECT_NE(pick[0], pick[1]);
        // Adds 1 whenever the item of weight 100 comes first; over half of 200 draws is a loose
        // bound that tolerates chance.
        heavyFirst += pick[0] == &b;
    }
    EXPECT_GT(heavyFirst, 100);  // heavier items tend to come first
    const std::vector<int> list{1, 2, 3, 4, 5};
    auto shuffled = RandomTool::RandomHelper::GetRandomList(list);
    // Sorting undoes the random order, so the comparison proves only that no element was lost or
    // repeated.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, list);
    EXPECT_TRUE(RandomTool::RandomHelper::GetRandomList(std::vector<int>{}).empty());
}

}  // namespace
}  // namespace Extend::Pool
