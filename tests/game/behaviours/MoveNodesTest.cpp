/*
 * Checks the enemy movement nodes against forces, headings and body states worked out by hand. A
 * test builds a tree from records, reaches its nodes by record index, places bodies and the
 * player, then either drives the whole tree with Step or calls Evaluate and Tick on one node.
 * Composites leave their total in the blackboard under MovementForce, and ApplyMovement picks it
 * up from there. Step runs the tree without simulating physics, so a velocity or force set by a
 * node does not move the body until Physics2D::Simulate is called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/behaviours/actions/ChasePlayer.h"
#include "game/core/Const.h"
#include "tests/game/behaviours/EnemyNodesFixture.h"

namespace EnemyNodesTest {
namespace {

constexpr float kEps = 1e-4f;

// A macro and not a function, so a failure reports the line of the test that used it. The
// arguments are copied first and so evaluated once, and do/while makes the whole a single
// statement.
#define EXPECT_VEC_NEAR(a, b)          \
    do {                               \
        const glm::vec3 a_ = (a);      \
        const glm::vec3 b_ = (b);      \
        EXPECT_NEAR(a_.x, b_.x, kEps); \
        EXPECT_NEAR(a_.y, b_.y, kEps); \
        EXPECT_NEAR(a_.z, b_.z, kEps); \
    } while (0)

class MoveNodesTest : public EnemyNodesFixture {
protected:
    // Reads the key the composites write. If nothing was written yet, the lookup logs errors and
    // yields the zero vector, so a zero here does not prove that a composite ran.
    glm::vec3 StoredForce(Enemy* e) {
        return BoardOf(e).GetValueData<glm::vec3>(GameLogic::BTMapKey::MovementForce);
    }
};

// ---- force composites ----

struct ChildSpec {
    std::optional<glm::vec3> Force;  // nullopt: a child without a force
    // Used only for a child with a force; a NoForce child has no such switch.
    bool Valid = true;
};
struct BudgetCase {
    const char* Name;
    std::vector<ChildSpec> Children;
    glm::vec3 Total;
    std::vector<int> Ticks;   // per child
    // Not compared for a child without a force, since NoForce does not count its clears.
    std::vector<int> Clears;  // per child
};

// The budget of 10 is spent by the length of each child's force, not by the length of the sum. In
// the first case 6 is spent, 4 is left, (0, 8, 0) is cut to (0, 4, 0) and the third child is
// cleared instead of ticked. The total (6, 4, 0) is only about 7.2 long, yet the budget is gone.
TEST_F(MoveNodesTest, IdleCompositeSpendsItsBudgetInChildOrder) {
    // In the case with a child that does not evaluate, its 12 costs nothing: the next child takes
    // 8 and the last is cut from 3 to the remaining 2. The skipped child is not cleared either.
    const std::vector<BudgetCase> cases = {
        {"second cut to the rest, third cleared",
         {{glm::vec3(6, 0, 0)}, {glm::vec3(0, 8, 0)}, {glm::vec3(5, 0, 0)}},
         {6, 4, 0},
         {1, 1, 0},
         {0, 0, 1}},
        {"same direction reaches the budget exactly",
         {{glm::vec3(6, 0, 0)}, {glm::vec3(8, 0, 0)}},
         {10, 0, 0},
         {1, 1},
         {0, 0}},
        {"a child without a force is ticked and spends nothing",
         {{glm::vec3(6, 0, 0)}, {std::nullopt}, {glm::vec3(0, 8, 0)}},
         {6, 4, 0},
         {1, 1, 1},
         {0, 0, 0}},
        {"a child that does not evaluate is skipped",
         {{glm::vec3(0, 12, 0), false}, {glm::vec3(0, 8, 0)}, {glm::vec3(3, 0, 0)}},
         {2, 8, 0},
         {0, 1, 1},
         {0, 0, 0}},
        {"z is dropped from the total",
         {{glm::vec3(3, 0, 4)}},
         {3, 0, 0},  // the child fits the budget whole; then its z goes
         {1},
         {0}},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<BT::TreeNodeInfo> records = {
            Record(1, 0, Game("IdleComposite"), {FloatField("FullForce", 10)})};
        // The root has id 1, so child i gets id i + 2, while its place in the record list, which
        // NodeOf takes, is i + 1.
        for (size_t i = 0; i < c.Children.size(); ++i)
            records.push_back(
                Record(static_cast<uint32_t>(i + 2), 1,
                       c.Children[i].Force ? "EnemyNodesTest.FixedForce" : "EnemyNodesTest.NoForce"));
        Enemy* e = EnemyWithTree(records);
        // The records carry no force for the test nodes, so it is set on the built nodes, before
        // the first step evaluates them.
        for (size_t i = 0; i < c.Children.size(); ++i)
            if (c.Children[i].Force) {
                auto& child = NodeOf<FixedForce>(e, i + 1);
                child.Force = *c.Children[i].Force;
                child.Valid = c.Children[i].Valid;
            }
        Wake(e);
        Step(e);

        EXPECT_VEC_NEAR(StoredForce(e), c.Total);
        // The composite must report the same total itself as it stores for the applier.
        EXPECT_VEC_NEAR(NodeOf<GBT::IdleComposite>(e, 0).LastForce(), c.Total);
        for (size_t i = 0; i < c.Children.size(); ++i) {
            SCOPED_TRACE(i);
            if (c.Children[i].Force) {
                EXPECT_EQ(NodeOf<FixedForce>(e, i + 1).Ticks, c.Ticks[i]);
                EXPECT_EQ(NodeOf<FixedForce>(e, i + 1).Clears, c.Clears[i]);
            } else {
                EXPECT_EQ(NodeOf<NoForce>(e, i + 1).Ticks, c.Ticks[i]);
            }
        }
    }
}

// The first child refuses to evaluate, so the second becomes active and the third, though valid,
// is never ticked. The z part goes before the cap is measured: (6, 8) is 10 long and is halved to
// (3, 4), whereas capping (6, 8, 3) whole would give about (2.87, 3.83).
TEST_F(MoveNodesTest, EnemyMoveSelecterCapsTheActiveChildsForceAndDropsZ) {
    Enemy* e =
        EnemyWithTree({Record(1, 0, Game("EnemyMoveSelecter"), {FloatField("FullForce", 5)}),
                       Record(2, 1, "EnemyNodesTest.FixedForce"), Record(3, 1, "EnemyNodesTest.FixedForce"),
                       Record(4, 1, "EnemyNodesTest.FixedForce")});
    auto& off = NodeOf<FixedForce>(e, 1);
    auto& chosen = NodeOf<FixedForce>(e, 2);
    auto& later = NodeOf<FixedForce>(e, 3);
    off.Valid = false;
    chosen.Force = {6, 8, 3};
    later.Force = {1, 0, 0};
    auto& selecter = NodeOf<GBT::EnemyMoveSelecter>(e, 0);

    // Ticked with no active child: Running, and nothing written.
    EXPECT_EQ(selecter.Tick(), BT::BTResult::Running);
    // Has to be checked before the first Step, which writes the key.
    EXPECT_FALSE(BoardOf(e).ContainData(GameLogic::BTMapKey::MovementForce));

    Wake(e);
    Step(e);
    EXPECT_VEC_NEAR(StoredForce(e), glm::vec3(3, 4, 0));
    EXPECT_EQ(chosen.Ticks, 1);
    EXPECT_EQ(later.Ticks, 0);

    // A force inside the budget is kept as it is (without z).
    chosen.Force = {1, 2, 7};
    // With z the force would be about 7.3 long and over the budget of 5; without it, about 2.2, so
    // x and y stay untouched.
    Step(e);
    EXPECT_VEC_NEAR(StoredForce(e), glm::vec3(1, 2, 0));
}

// ---- steering actions ----

TEST_F(MoveNodesTest, WanderPushesOnOneStepPerRateAndNothingBetween) {
    Enemy* e = EnemyWithTree(
        {Record(1, 0, Game("Wander"),
                {FloatField("Force", 2), FloatField("Distance", 2), FloatField("CircleRadius", 0.5f),
                 FloatField("RandomRadius", 0.1f), FloatField("RadomRate", 0.5f)})});
    Wake(e);
    auto& wander = NodeOf<GBT::Wander>(e, 0);
    std::vector<int> pushes;
    // Nothing simulates physics in this loop, so the enemy stays at rest and the expected length
    // holds for every push.
    for (int step = 0; step < 150; ++step) {  // 3 s
        Step(e);
        const glm::vec3 f = wander.GetForce();
        // A push is 0.4 long, so a zero force can only mean a step between pushes.
        if (glm::dot(f, f) == 0.0f) continue;
        pushes.push_back(step);
        // At rest the force is the wander point alone: CircleRadius x Force / (Distance + CircleRadius).
        EXPECT_NEAR(glm::length(f), 0.5f * 2.0f / 2.5f, kEps);
        EXPECT_EQ(f.z, 0.0f);
    }
    // Stops the test here if there were too few pushes; front() on an empty vector would be
    // undefined. Even at the widest allowed gap of 27 steps, 150 steps hold six pushes.
    ASSERT_GE(pushes.size(), 5u);
    // The first push comes at once, without waiting out the rate.
    EXPECT_EQ(pushes.front(), 0);
    for (size_t i = 1; i < pushes.size(); ++i) {
        const int gap = pushes[i] - pushes[i - 1];
        EXPECT_GE(gap, 25) << "two pushes within 0.5 s";  // 0.5 s / 0.02 s
        EXPECT_LE(gap, 27);
    }
}

TEST_F(MoveNodesTest, RectWanderKeepsTheCentreWhereItFirstEntered) {
    Enemy* e = EnemyWithTree(
        {Record(1, 0, Game("RectWander"),
                {FloatField("Force", 1), FloatField("RadomRate", 0.5f), FloatField("Radius", 2)})},
        {10.0f, 0.0f});
    Wake(e);
    auto& wander = NodeOf<GBT::RectWander>(e, 0);
    Step(e);
    EXPECT_EQ(wander.CenterPos(), glm::vec2(10.0f, 0.0f));

    // Clearing makes the next step a fresh entry, and the body is moved first so that a centre
    // taken anew would show up as the origin.
    TreeOf(e).Clear();
    Body(e).SetPosition({0.0f, 0.0f});
    Step(e);  // entered again, picks a new target at once
    EXPECT_EQ(wander.CenterPos(), glm::vec2(10.0f, 0.0f));
    // The target lies in the square around the old centre: force = (target - position) x Force.
    const glm::vec3 f = wander.GetForce();
    // From the origin a target around (10, 0) gives x between 8 and 12. Around a centre retaken at
    // the origin, x would lie within 2 of zero.
    EXPECT_NEAR(f.x, 10.0f, 2.0f + kEps);
    EXPECT_NEAR(f.y, 0.0f, 2.0f + kEps);
}

TEST_F(MoveNodesTest, AvoidPlayerFallsOffQuadraticallyToNothingAtItsDistance) {
    struct Case {
        float Gap;
        bool Evaluates;
        float Share;  // of Force
    };
    // The share is 1 - (gap / Distance)^2: a gap of 2 out of 4 gives 1 - 0.25 = 0.75, so a force
    // of 1.5. At exactly 4 the node still evaluates but pushes with nothing; beyond that it
    // refuses.
    const Case cases[] = {{0.0f, true, 0.0f},  // on top of the player there is no direction to flee
                          {2.0f, true, 0.75f},
                          {4.0f, true, 0.0f},
                          {4.5f, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Gap);
        Enemy* e = EnemyWithTree(
            {Record(1, 0, Game("AvoidPlayer"), {FloatField("Force", 2), FloatField("Distance", 4)})},
            {3.0f, 5.0f});
        // (0.6, 0.8) has length 1, so the player ends up exactly Gap away from the enemy.
        player->GetTransform().SetPosition({3.0f - c.Gap * 0.6f, 5.0f - c.Gap * 0.8f, 0.0f});
        auto& avoid = NodeOf<GBT::AvoidPlayer>(e, 0);
        ASSERT_EQ(avoid.Evaluate(), c.Evaluates);
        if (!c.Evaluates) continue;
        EXPECT_EQ(avoid.Tick(), BT::BTResult::Running);
        // Away from the player: along (0.6, 0.8).
        EXPECT_VEC_NEAR(avoid.GetForce(), glm::vec3(0.6f, 0.8f, 0.0f) * (c.Share * 2.0f));
    }
}

class AvoidObstacleTest : public MoveNodesTest {
protected:
    // An enemy at the origin (radius 0.5) probing 3 units ahead with Force 5.
    Enemy* Prober() {
        Enemy* e = EnemyWithTree(
            {Record(1, 0, Game("AvoidObstacle"), {FloatField("Force", 5), FloatField("Distance", 3)})});
        Wake(e);
        return e;
    }
    // A solid box on "LevelObj" whose lower edge is at y = `bottom`, from x = -2 to 2.
    Engine::SceneObject* Wall(float bottom) {
        Engine::SceneObject* o = Engine::SceneObject::Create("Wall");
        o->SetLayer(kLayerLevelObj);
        // The box is 1 high and placed by its middle, hence the half unit above the lower edge.
        o->GetTransform().SetPosition({0.0f, bottom + 0.5f, 0.0f});
        o->AddComponent<Engine::RigidBody2D>()->SetBodyType(Engine::EBodyType2D::Static);
        o->AddComponent<Engine::BoxCollider2D>()->SetSize({4.0f, 1.0f});
        return o;
    }
};

TEST_F(AvoidObstacleTest, NearestHitPushesAwayWithItsShareOfTheForce) {
    Enemy* e = Prober();
    Wall(1.0f);
    Engine::Physics2D::Simulate(kDt);
    // Set after the simulation step on purpose: moving at 2 during it would carry the enemy 0.04
    // closer and spoil the exact distance of 1.
    Body(e).SetVelocity({0.0f, 2.0f});
    auto& avoid = NodeOf<GBT::AvoidObstacle>(e, 0);

    // InStep gives the node's timing a delta of kDt. A failed ASSERT_TRUE leaves only the lambda,
    // so the fixed-step flag is still reset.
    InStep([&] { ASSERT_TRUE(avoid.Evaluate()); });
    EXPECT_NEAR(avoid.HitInfo().Distance, 1.0f, kEps);
    EXPECT_EQ(avoid.Tick(), BT::BTResult::Running);
    // k = (3 - 1) / (3 - 0.5) = 0.8, away from the left ray's hit point (-0.5, 1).
    const glm::vec3 away = glm::normalize(glm::vec3(0.5f, -1.0f, 0.0f));
    EXPECT_VEC_NEAR(avoid.GetForce(), away * (0.8f * 5.0f));

    // The next probe comes 0.2 s later, not before.
    int quiet = 0;
    // Counts the evaluations that find nothing to do; the limit of 20 ends the loop if no further
    // probe ever comes.
    InStep([&] {
        while (!avoid.Evaluate() && quiet < 20) ++quiet;
    });
    // 0.2 s is ten steps of 0.02 s, so nine quiet evaluations come before the probe, or ten if
    // rounding leaves the summed time just short.
    EXPECT_GE(quiet, 9);
    EXPECT_LE(quiet, 10);
}

TEST_F(AvoidObstacleTest, OwnBodyIsNotAnObstacle) {
    Enemy* e = Prober();
    // A nose on the enemy's own body, right across both rays at distance 1.
    auto* nose = e->GetSceneObject().AddComponent<Engine::BoxCollider2D>();
    // Together with the offset this spans y from 1.0 to 1.4 and x from -1 to 1, across both rays
    // at x = -0.5 and 0.5.
    nose->SetSize({2.0f, 0.4f});
    nose->SetOffset({0.0f, 1.2f});
    Engine::Physics2D::Simulate(kDt);
    // The enemy has to move, since at rest the node does not probe and would return false for the
    // wrong reason.
    Body(e).SetVelocity({0.0f, 2.0f});
    Engine::RaycastHit2D hits[2];
    // Proves that a plain ray on this layer does hit something, so the false below comes from the
    // node leaving out its own body.
    ASSERT_EQ(Engine::Physics2D::Raycast({-0.5f, 0.0f}, {0.0f, 1.0f}, 3.0f, 1 << kLayerLevelObj, hits, 2), 1)
        << "the fixture must put the nose across the ray";
    InStep([&] { EXPECT_FALSE(NodeOf<GBT::AvoidObstacle>(e, 0).Evaluate()); });
}

TEST_F(AvoidObstacleTest, AtRestItDoesNotProbeAndProbesOnTheFirstMovingStep) {
    Enemy* e = Prober();
    Wall(1.0f);
    Engine::Physics2D::Simulate(kDt);
    auto& avoid = NodeOf<GBT::AvoidObstacle>(e, 0);
    InStep([&] {
        // Fifteen steps are 0.3 s, longer than the 0.2 s between probes, so the refusals come from
        // resting and not from the timer. The first moving evaluation then probes without a
        // further wait.
        for (int i = 0; i < 15; ++i) EXPECT_FALSE(avoid.Evaluate());
        Body(e).SetVelocity({0.0f, 1.0f});
        EXPECT_TRUE(avoid.Evaluate());
    });
}

// ---- appliers ----

TEST_F(MoveNodesTest, ApplyRotationBlendsLinearlyWithoutWrapping) {
    Enemy* e = EnemyWithTree({Record(1, 0, Game("ApplyRotation"))});
    e->RotSpeed = 5.0f;  // x 0.02 s = 0.1
    Wake(e);
    Body(e).SetRotation(170.0f);
    Body(e).SetVelocity({0.0f, -1.0f});  // straight down: target -180
    Step(e);
    // 170 + (-180 - 170) x 0.1 = 135. Turning the shorter way, 10 degrees up to 180, would have
    // given 171.
    EXPECT_NEAR(Body(e).Rotation(), 135.0f, kEps);
}

TEST_F(MoveNodesTest, ApplyMovementAddsTheStoredForceAndCapsTheSpeed) {
    // The body is dynamic because a kinematic one would ignore the force and keep zero velocity in
    // the last check.
    Enemy* e = EnemyWithTree({Record(1, 0, Game("ApplyMovement"))}, {0.0f, 0.0f}, true);
    e->MoveSpeed = 3.0f;
    Wake(e);
    {
        // Before any composite wrote a force: the zero vector, and the blackboard says so.
        Engine::LogCapture log;
        Body(e).SetVelocity({3.0f, 4.0f});
        Step(e);
        EXPECT_TRUE(log.Contains("[DataMap] can't get value of key =1003"));
        EXPECT_TRUE(log.Contains("[DataMap] convert failed"));
    }
    // The speed of (3, 4) is 5, so the cap of 3 scales both parts by 0.6 and keeps the direction.
    EXPECT_NEAR(Body(e).Velocity().x, 1.8f, kEps);
    EXPECT_NEAR(Body(e).Velocity().y, 2.4f, kEps);

    Body(e).SetVelocity({0.0f, 0.0f});
    // Stands in for a composite, as this tree holds only the applier.
    BoardOf(e).SetValueData<glm::vec3>(GameLogic::BTMapKey::MovementForce, glm::vec3(2.0f, 0.0f, 0.0f));
    Step(e);
    EXPECT_VEC_NEAR(NodeOf<GBT::ApplyMovement>(e, 0).LastForce(), glm::vec3(2, 0, 0));
    Engine::Physics2D::Simulate(kDt);  // mass 1: dv = F x dt
    EXPECT_NEAR(Body(e).Velocity().x, 0.04f, 1e-3f);
}

// ---- ChasePlayer ----

std::vector<BT::TreeNodeInfo> ChaseTree() {
    return {Record(1, 0, Game("ChasePlayer"),
                   {FloatField("Distance", 10), FloatField("TurnRate", 90), FloatField("LetGoTime", 3)})};
}

class ChasePlayerTest : public MoveNodesTest {
protected:
    void SetUp() override {
        MoveNodesTest::SetUp();
        // Well past the player's last (unset) bite, so only a bite of the case counts.
        Engine::Time::BeginFrame(10.0f);
    }
    // The enemy is not woken here; a test that steps the tree calls Wake itself, while one that
    // only evaluates the root does without.
    Enemy* Hunter(glm::vec2 pos, int32_t weight = 10) {
        Enemy* e = EnemyWithTree(ChaseTree(), pos);
        e->Weight = weight;
        e->MoveSpeed = 6.0f;
        return e;
    }
    void PlayerAt(glm::vec2 p, int32_t weight) {
        player->GetTransform().SetPosition({p, 0.0f});
        player->CurWeight = weight;
    }
};

TEST_F(ChasePlayerTest, ChasesOnlyANearLighterPlayerNotJustBitten) {
    struct Case {
        const char* Name;
        float Gap;
        int32_t PlayerWeight;  // the hunter weighs 10
        float SinceBite;       // seconds since the player was bitten; < 0: not bitten
        bool Evaluates;
    };
    // The cases share one player and one running clock, so their order matters: a case without a
    // bite placed right after the bite of 1 s ago would still fall within the let-go time of 3 s.
    // The limits are exact: a gap of 10 and a wait of 3 s both allow the chase, an equal weight
    // does not.
    const Case cases[] = {
        {"near and lighter", 6.0f, 4, -1.0f, true},
        {"at the edge of its sight", 10.0f, 4, -1.0f, true},
        {"beyond its sight", 10.5f, 4, -1.0f, false},
        {"the player as heavy: no chase of a mouth that can eat it", 3.0f, 10, -1.0f, false},
        {"the player bitten a moment ago: every hunter lets go", 3.0f, 4, 1.0f, false},
        {"the let-go over", 3.0f, 4, 3.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Enemy* e = Hunter({20.0f, 0.0f});
        PlayerAt({20.0f + c.Gap, 0.0f}, c.PlayerWeight);
        if (c.SinceBite >= 0.0f) {
            Engine::Time::BeginFrame(GameLogic::Const::HurtPlayerCD);  // the player's own cool-down over
            player->Hurt(1);
            // Set again so that the weight of the case decides, whatever the bite did to it.
            player->CurWeight = c.PlayerWeight;
            Engine::Time::BeginFrame(c.SinceBite);
        }
        EXPECT_EQ(TreeOf(e).Root->Evaluate(), c.Evaluates);
    }
}

TEST_F(ChasePlayerTest, SwimsAtItsOwnSpeedTurningTowardThePlayerAtItsRate) {
    Enemy* e = Hunter({20.0f, 0.0f});
    Wake(e);
    Body(e).SetRotation(0.0f);   // facing up
    PlayerAt({28.0f, 0.0f}, 4);  // to its right: a quarter turn away
    auto& chase = NodeOf<GBT::ChasePlayer>(e, 0);

    Step(e);  // one step turns it by at most 90 degrees a second x kDt
    // Heading angles are measured clockwise from up, hence atan2(x, y) instead of (y, x). The
    // body's rotation counts the other way, which is why it is compared with -turned below.
    const float turned = std::atan2(chase.Heading().x, chase.Heading().y) * 57.29578f;
    EXPECT_NEAR(turned, 90.0f * kDt, 1e-3f) << "clockwise, toward the player";
    EXPECT_NEAR(glm::length(Body(e).Velocity()), 6.0f, kEps) << "at the hunter's own speed";
    EXPECT_NEAR(glm::dot(GBT::SafeNormalize(Body(e).Velocity()), chase.Heading()), 1.0f, kEps);
    EXPECT_NEAR(Body(e).Rotation(), -turned, 1e-3f) << "facing along its heading";

    // Some fifty steps at up to 1.8 degrees cover the whole quarter turn, so the heading has
    // settled on the player and no longer swings past it.
    Step(e, static_cast<int>(std::ceil(1.0f / kDt)));  // a second later it heads straight at it
    const glm::vec2 toPlayer = GBT::SafeNormalize(glm::vec2(28.0f, 0.0f) - Body(e).Position());
    EXPECT_NEAR(glm::dot(chase.Heading(), toPlayer), 1.0f, 1e-3f);

    PlayerAt({60.0f, 0.0f}, 4);  // out of reach: the chase ends
    EXPECT_FALSE(TreeOf(e).Root->Evaluate());
}

TEST_F(MoveNodesTest, ChaseTurnsTheShorterWayByAtMostItsLimit) {
    struct Case {
        const char* Name;
        glm::vec2 Heading, Want;
        float MaxDegrees;
        glm::vec2 Result;
    };
    // The angle is 30 degrees in radians, matching the limit used in the cases.
    const float c30 = std::cos(0.5235988f), s30 = std::sin(0.5235988f);
    // Results have length 1 whatever goes in: (0, 3) with no turn allowed comes back as (0, 1). In
    // the counter-clockwise case the wanted direction lies about 179.4 degrees to the left, just
    // under half a turn, which settles the side.
    const Case cases[] = {
        {"within the limit: straight at it", {0, 1}, {2, 0}, 90.0f, {1, 0}},
        {"beyond it: the limit, clockwise", {0, 1}, {1, 0}, 30.0f, {s30, c30}},
        {"counter-clockwise the shorter way", {1, 0}, {-1, 0.01f}, 30.0f, {c30, s30}},
        {"no direction: as it was", {0, 1}, {0, 0}, 30.0f, {0, 1}},
        {"no heading yet: from facing up", {0, 0}, {1, 0}, 90.0f, {1, 0}},
        {"no turn allowed", {0, 3}, {1, 0}, 0.0f, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const glm::vec2 r = GBT::ChasePlayer::TurnToward(c.Heading, c.Want, c.MaxDegrees);
        EXPECT_NEAR(r.x, c.Result.x, 1e-4f);
        EXPECT_NEAR(r.y, c.Result.y, 1e-4f);
    }
}

TEST_F(MoveNodesTest, MissingRigidBodyDisablesTheNodeUntilCleared) {
    // Built by hand because the enemy must start without a body, while the fixture's helper relies
    // on one.
    Engine::SceneObject* o = Engine::SceneObject::Create("NoBody");
    auto* e = o->AddComponent<Enemy>();
    auto asset = std::make_shared<BT::TreeInfo>();
    asset->NodeList = {Record(1, 0, Game("Wander"), {FloatField("Force", 1)})};
    e->Init(asset.get());
    auto& wander = dynamic_cast<GBT::Wander&>(*e->ActionCtrl().tree->Root);
    EXPECT_FALSE(wander.Evaluate());
    EXPECT_EQ(wander.ActionVariable(), GBT::EActionValid::MissingComp);

    // The body now exists, but the node keeps its MissingComp result; only Clear makes it look
    // again.
    e->Rigid2D = o->AddComponent<Engine::RigidBody2D>();
    EXPECT_FALSE(wander.Evaluate()) << "the lookup is cached until Clear";
    wander.Clear();
    EXPECT_TRUE(wander.Evaluate());
    EXPECT_EQ(wander.ActionVariable(), GBT::EActionValid::Valid);
}

}  // namespace
}  // namespace EnemyNodesTest
