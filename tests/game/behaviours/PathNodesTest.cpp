/*
 * Drives single enemies through small behaviour trees built from records, then checks what the
 * nodes did to the body, the blackboard, the spawner or the player's weight. A test gives the
 * enemy its tree, sets its speeds and data, wakes it, and then moves it by hand between steps so
 * that each step has one decision to make. The nodes share data through the enemy's blackboard:
 * the spawner's path is written there and read back by the follower. Contact damage takes another
 * route, through a hand-made collision passed to the enemy's callback.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "tests/game/behaviours/EnemyNodesFixture.h"

namespace EnemyNodesTest {
namespace {

constexpr float kEps = 1e-4f;

class PathNodesTest : public EnemyNodesFixture {
protected:
    PathSpawner* MakePathSpawner(std::vector<glm::vec2> path) {
        auto* s = Engine::SceneObject::Create("PathSpawner")->AddComponent<PathSpawner>();
        s->Path = std::move(path);
        return s;
    }
};

TEST_F(PathNodesTest, FollowPathWrapsFromTheLastPointToTheFirst) {
    Enemy* e = EnemyWithTree({Record(1, 0, Game("FollowPath"), {FloatField("ArriveDistance", 0.5f)})});
    e->MoveSpeed = 2.0f;
    e->RotSpeed = 5.0f;
    BoardOf(e).SetData(GameLogic::BTMapKey::Path, std::vector<glm::vec2>{{0, 0}, {4, 0}, {4, 4}});
    Wake(e);
    auto& follow = NodeOf<GBT::FollowPath>(e, 0);

    Step(e);  // standing on the first point: the second is the target
    EXPECT_EQ(follow.PointIndex(), 1);
    // Placing the body by hand makes the distance exact: here it is 0 from point 1, so this step
    // must advance to point 2.
    Body(e).SetPosition({4.0f, 0.0f});
    Step(e);
    EXPECT_EQ(follow.PointIndex(), 2);
    // The offset (0.3, 0.2) is about 0.36 long. Point 2 is the last of three, so arriving there
    // wraps the index to 0.
    Body(e).SetPosition({4.3f, 4.2f});  // within 0.5 of the third point
    Step(e);
    EXPECT_EQ(follow.PointIndex(), 0);
    Step(e);
    EXPECT_EQ(follow.PointIndex(), 0) << "the first point is far: it stays the target";
    EXPECT_NEAR(glm::length(Body(e).Velocity()), 2.0f, kEps) << "always full speed";
}

TEST_F(PathNodesTest, FollowPathTurnsTheShortWayAndSwimsAlongItsFacing) {
    Enemy* e = EnemyWithTree({Record(1, 0, Game("FollowPath"), {FloatField("ArriveDistance", 0.1f)})});
    e->MoveSpeed = 2.0f;
    e->RotSpeed = 5.0f;  // x 0.02 s = 0.1
    // A lone point 5 units away is never reached in one step, so the target direction stays fixed
    // for the whole test.
    BoardOf(e).SetData(GameLogic::BTMapKey::Path, std::vector<glm::vec2>{{0, -5}});
    Wake(e);
    // 170 lies next to the seam at 180. A plain difference to -180 would be -350, and a tenth of
    // that would turn the body back to 135 instead of on to 171.
    Body(e).SetRotation(170.0f);
    Step(e);
    // Target straight down (-180): the short way from 170 is +10, a tenth of it per step.
    EXPECT_NEAR(std::remainder(Body(e).Rotation() - 171.0f, 360.0f), 0.0f, kEps);
    // Velocity along the facing the body had (170 degrees) at MoveSpeed.
    const float rad = glm::radians(170.0f);
    // Rotation 0 faces +y, hence (-sin, cos): about (-0.35, -1.97) here. Velocity taken after the
    // turn, at 171 degrees, would give x of about -0.31 and fail.
    EXPECT_NEAR(Body(e).Velocity().x, -std::sin(rad) * 2.0f, kEps);
    EXPECT_NEAR(Body(e).Velocity().y, std::cos(rad) * 2.0f, kEps);
}

TEST_F(PathNodesTest, FollowPathWithoutAPathFails) {
    Enemy* e = EnemyWithTree({Record(1, 0, Game("FollowPath"), {FloatField("ArriveDistance", 0.5f)})});
    Wake(e);
    auto& follow = NodeOf<GBT::FollowPath>(e, 0);
    Engine::LogCapture log;
    // Evaluation passes even with no path on the board, so the failure below comes from Tick
    // itself.
    ASSERT_TRUE(follow.Evaluate());
    EXPECT_EQ(follow.Tick(), BT::BTResult::Failure);
    EXPECT_TRUE(log.Contains("[DataMap] can't get value of key =1006"));

    // Now the key exists but its list has no points, a separate way to fail from the missing key
    // above.
    BoardOf(e).SetData(GameLogic::BTMapKey::Path, std::vector<glm::vec2>{});
    EXPECT_EQ(follow.Tick(), BT::BTResult::Failure) << "an empty path has nothing to follow";
}

TEST_F(PathNodesTest, GetSpawnerPathFailsWithoutAPathSpawner) {
    const std::vector<BT::TreeNodeInfo> records = {Record(1, 0, Game("GetSpawnerPath"))};
    struct Case {
        const char* Name;
        UnitSpawnerBase* Spawner;
        BT::BTResult Result;
        std::vector<glm::vec2> Stored;  // empty: nothing written
    };
    // The third case differs from the others: a path spawner with no points still reports success
    // but leaves the key unwritten, so success alone does not promise a path on the board.
    const Case cases[] = {
        {"placed enemy", nullptr, BT::BTResult::Failure, {}},
        {"spawner without paths", MakeSpawner(), BT::BTResult::Failure, {}},
        {"path spawner without points", MakePathSpawner({}), BT::BTResult::Success, {}},
        {"path spawner", MakePathSpawner({{1, 2}, {3, 4}}), BT::BTResult::Success, {{1, 2}, {3, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Enemy* e = EnemyWithTree(records, {0.0f, 0.0f}, false, c.Spawner);
        // The root is ticked directly because its result is what the table compares.
        EXPECT_EQ(TreeOf(e).Root->Tick(), c.Result);
        const bool written = BoardOf(e).ContainData(GameLogic::BTMapKey::Path);
        EXPECT_EQ(written, !c.Stored.empty());
        if (written) {
            EXPECT_EQ(*BoardOf(e).GetReferenceData<std::vector<glm::vec2>>(GameLogic::BTMapKey::Path),
                      c.Stored);
        }
    }
}

TEST_F(PathNodesTest, PathSwimmerTakesItsSpawnersPathAndFollowsIt) {
    PathSpawner* spawner = MakePathSpawner({{3, 0}, {3, 3}});
    // Order matters in the sequence: the path must be on the board before FollowPath, the third
    // record and so node index 2, looks for it.
    Enemy* e = EnemyWithTree({Record(1, 0, "BT.Sequence"), Record(2, 1, Game("GetSpawnerPath")),
                              Record(3, 1, Game("FollowPath"), {FloatField("ArriveDistance", 0.5f)})},
                             {0.0f, 0.0f}, false, spawner);
    e->MoveSpeed = 1.0f;
    // 100 x 0.02 s = 2, twice the remaining turn; the facing must stop at the target and not swing
    // past it.
    e->RotSpeed = 100.0f;  // turns onto the target within one step
    Wake(e);
    // Velocity uses the facing from before the turn, so it points along +x only in a step after
    // the one that turned the body.
    Step(e, 3);  // the path is copied, then followed
    EXPECT_EQ(NodeOf<GBT::FollowPath>(e, 2).PointIndex(), 0);
    EXPECT_NEAR(std::remainder(Body(e).Rotation() + 90.0f, 360.0f), 0.0f, kEps) << "facing the first point";
    EXPECT_NEAR(Body(e).Velocity().x, 1.0f, kEps);
}

// Gives each enemy a tree of one RecycleOutsideMap node and a spawner whose Recycled and Last show
// what was handed back.
class RecycleTest : public PathNodesTest {
protected:
    // Spawned at (52.5, 0): its disc (radius 0.5) lies 2 units beyond the map's right edge (x = 50).
    Enemy* Spawned(CountingSpawner* spawner) {
        Enemy* e = EnemyWithTree({Record(1, 0, Game("RecycleOutsideMap"), {FloatField("StartTime", 0)})},
                                 {52.5f, 0.0f}, false, spawner);
        Wake(e);
        return e;
    }
    static void MoveTo(Enemy* e, glm::vec2 p) { e->GetTransform().SetPosition({p, 0.0f}); }
};

TEST_F(RecycleTest, RecyclesOnlyAfterHavingBeenInside) {
    CountingSpawner* spawner = MakeSpawner();
    Enemy* e = Spawned(spawner);
    auto& recycle = NodeOf<GBT::RecycleOutsideMap>(e, 0);
    // The edge positions below are worked out from this radius, so a different one would make them
    // meaningless.
    ASSERT_NEAR(e->Radius(), 0.5f, kEps);

    Step(e);
    EXPECT_FALSE(recycle.HasGoIntoMap());
    EXPECT_EQ(spawner->Recycled, 0) << "a fresh enemy outside the map is left alone";

    MoveTo(e, {45.0f, 0.0f});
    Step(e);
    EXPECT_TRUE(recycle.HasGoIntoMap());

    // 50.3 - 0.5 = 49.8, still short of the edge at 50. The enemy has already been inside, so only
    // the overlap keeps it from being recycled.
    MoveTo(e, {50.3f, 0.0f});  // centre outside, disc still over the edge
    Step(e);
    EXPECT_EQ(spawner->Recycled, 0);
    MoveTo(e, {0.0f, -30.4f});  // the same across the bottom edge
    Step(e);
    EXPECT_EQ(spawner->Recycled, 0);

    // 52.5 - 0.5 = 52: the whole disc is out, and the step at x = 45 has recorded the entry, so
    // both conditions hold.
    MoveTo(e, {52.5f, 0.0f});
    Step(e);
    EXPECT_EQ(spawner->Recycled, 1);
    EXPECT_EQ(spawner->Last, e);
    EXPECT_TRUE(e->IsDead);
    EXPECT_FALSE(TreeOf(e).isRunning) << "the dead enemy's tree is stopped";
}

TEST_F(RecycleTest, NeverRemovesAnEnemyThatNeverEntered) {
    CountingSpawner* spawner = MakeSpawner();
    Enemy* e = Spawned(spawner);
    // The enemy jumps between these points, so no step sees it inside, although the straight line
    // from the second to the third crosses the map.
    for (glm::vec2 p : {glm::vec2(52.5f, 0.0f), glm::vec2(60.0f, 10.0f), glm::vec2(0.0f, 31.0f)}) {
        MoveTo(e, p);
        Step(e, 5);
    }
    EXPECT_EQ(spawner->Recycled, 0);
    EXPECT_FALSE(e->IsDead);
}

TEST_F(RecycleTest, ARecycledEnemyStartsOverOutsideOnItsNextLife) {
    CountingSpawner* spawner = MakeSpawner();
    Enemy* e = Spawned(spawner);
    Step(e);
    MoveTo(e, {0.0f, 0.0f});
    Step(e);
    MoveTo(e, {52.5f, 0.0f});
    Step(e);
    ASSERT_EQ(spawner->Recycled, 1);

    // Back from the pool, outside the map again: not removed before it has come in.
    e->Init(spawner, nullptr);
    e->SetAlive();
    // It still stands at (52.5, 0). Had the entry flag survived from the first life, the first of
    // these steps would recycle it again and the count would be 2.
    Step(e, 3);
    EXPECT_EQ(spawner->Recycled, 1);
    EXPECT_FALSE(e->IsDead);
}

// ---- contact damage ----

class ContactTest : public PathNodesTest {
protected:
    // Leaves a tagged player of weight 50 and a biter whose every successful bite costs 5.
    // HurtPlayer is a child of CollisionPlayer, so damage depends on the contact check above it.
    void SetUp() override {
        PathNodesTest::SetUp();
        InitLevel();
        player->GetSceneObject().SetTag("Player");
        player->CurWeight = 50;
        biter = EnemyWithTree({Record(1, 0, Game("CollisionPlayer")), Record(2, 1, Game("HurtPlayer"))},
                              {5.0f, 0.0f});
        biter->Attack = 5;
        Wake(biter);
        Engine::Time::BeginFrame(3.0f);  // past the player's start-up cool-down
    }
    // Reports a contact without any physics overlap: Collider is the biter's own side,
    // OtherCollider the thing touched.
    void Touch(Engine::Collider2D& other) {
        Engine::Collision2D c;
        c.Collider = biter->GetComponent<Engine::Collider2D>();
        c.OtherCollider = &other;
        biter->OnCollisionBegin(c);
    }
    Engine::Collider2D& PlayerCollider() { return *player->GetComponent<Engine::CircleCollider2D>(); }

    Enemy* biter = nullptr;
};

TEST_F(ContactTest, PlayerCoolDownLetsOneOfTwoQuickBitesThrough) {
    struct Case {
        float Gap;
        int32_t WeightAfter;
    };
    // Both cases bite once, 50 to 45. After 1 s the second bite is still refused; after 2.5 s it
    // lands and leaves 40.
    for (const Case& c : {Case{1.0f, 45}, Case{2.5f, 40}}) {
        SCOPED_TRACE(c.Gap);
        Engine::Time::BeginFrame(5.0f);  // well past the previous case's bites
        // The player is shared by both cases, so its weight is put back before each.
        player->CurWeight = 50;
        Touch(PlayerCollider());
        EXPECT_EQ(player->CurWeight, 45);
        Engine::Time::BeginFrame(c.Gap);
        Touch(PlayerCollider());
        EXPECT_EQ(player->CurWeight, c.WeightAfter);
    }
}

TEST_F(ContactTest, AReusedTreeKeepsItsOneSubscription) {
    EXPECT_EQ(BoardOf(biter).OnCollisionBegin.Count(), 1u);
    // The count is checked as well as the weight because a doubled subscription would bite twice
    // in the same frame, and the player's cool-down would hide the second bite.
    biter->UnInit();  // as on death; the next life keeps the tree
    biter->Init(nullptr);
    biter->SetAlive();
    EXPECT_EQ(BoardOf(biter).OnCollisionBegin.Count(), 1u);
    Touch(PlayerCollider());
    EXPECT_EQ(player->CurWeight, 45);
}

TEST_F(ContactTest, OnlyContactsWithThePlayerBiteAndTheRegularUpdateNeverDoes) {
    Enemy* other = MakeEnemy("Other", {20.0f, 0.0f}, 1);
    Touch(*other->GetComponent<Engine::Collider2D>());
    // Ten ordinary steps after the foreign contact show that it is neither acted on late nor
    // needed for the tree to keep running.
    Step(biter, 10);
    EXPECT_EQ(player->CurWeight, 50);
    // Shows that this setup can bite, so the unchanged 50 above means something.
    Touch(PlayerCollider());
    EXPECT_EQ(player->CurWeight, 45);
}

}  // namespace
}  // namespace EnemyNodesTest
