// The creatures' power nodes: the puffer's swell, the eel's dart, the school's split and the
// squid's ink. Each is driven the way an enemy's physics step drives its tree, with the player
// placed where each case wants it; game time moves with the steps.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/behaviours/NodeOwner.h"
#include "game/behaviours/powers/DartAtPlayer.h"
#include "game/behaviours/powers/InkCloud.h"
#include "game/behaviours/powers/SchoolSplit.h"
#include "game/behaviours/powers/Swell.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/units/SightCover.h"
#include "tests/game/behaviours/EnemyNodesFixture.h"

namespace EnemyNodesTest {
namespace {

using GBT::DartAtPlayer;
using GBT::InkCloud;
using GBT::SchoolSplit;
using GBT::Swell;

// Counts the power announcements the views get, by power.
struct PowerLog {
    // Holds the announcements in arrival order, as the plain integers the message carries; Count
    // casts the enum to the same type to compare them.
    std::vector<int32_t> Met;
    void OnMet(int32_t power) { Met.push_back(power); }
    int Count(GameLogic::EPower p) const {
        int n = 0;
        for (int32_t m : Met) n += m == static_cast<int32_t>(p) ? 1 : 0;
        return n;
    }
};

class PowerNodesTest : public EnemyNodesFixture {
protected:
    // The open sight covers are static state that outlives a test, so they are closed before each
    // one and again after it; otherwise a cloud left by one test would still hide points and add
    // to OpenCount in the next.
    void SetUp() override {
        EnemyNodesFixture::SetUp();
        GameLogic::Units::SightCover::CloseAll();
        // The callback points at this fixture's own log, so it must be removed before the fixture
        // is destroyed. TearDown builds it from the same method and object to take it off.
        Extend::Event::MessageCenter::AddListener(Extend::Event::MessageID::UI_GAME_POWER_MET,
                                                  Extend::Event::MakeCallback<&PowerLog::OnMet>(&log));
    }
    void TearDown() override {
        Extend::Event::MessageCenter::RemoveListener(Extend::Event::MessageID::UI_GAME_POWER_MET,
                                                     Extend::Event::MakeCallback<&PowerLog::OnMet>(&log));
        GameLogic::Units::SightCover::CloseAll();
        EnemyNodesFixture::TearDown();
    }

    // Sets the weight on each call as well as the place: a call that leaves it out puts the player
    // back to 1, lighter than the creatures here.
    void PlayerAt(glm::vec2 p, int32_t weight = 1) {
        player->GetTransform().SetPosition({p, 0.0f});
        player->CurWeight = weight;
    }
    // `seconds` of steps of the enemy's tree, game time advancing with them.
    static void Run(Enemy* e, float seconds) {
        // Rounded, not cut off: a quotient that lands just under a whole number, as float division
        // can, would otherwise lose a step and shift the phase a test expects.
        const int steps = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < steps; ++i) {
            // The clock moves before the tree steps, so the nodes see the new time within that
            // same step.
            Engine::Time::BeginFrame(kDt);
            Step(e);
        }
    }

    PowerLog log;
};

// ---- Swell ----

struct SwellCase {
    // One moment in a swell, reached by running a new enemy for Seconds. Weight and Scale are what
    // the creature should show then, and Announced counts the swells begun so far.
    const char* Name;
    float Gap;      // player's distance
    float Seconds;  // of tree steps
    Swell::EPhase Phase;
    int32_t Weight;  // base 10
    float Scale;     // base 1
    int Announced;
};

// With the periods run one after another, the grow ends at 0.5 s and the hold at 1.5 s. The shrink
// may last 0.7 s at most, for the creature must be resting at 2.2 s, and a 1 s rest and a second
// 0.5 s grow must be over at 3.7 s.
TEST_F(PowerNodesTest, SwellGrowsHoldsShrinksAndRestsWhenThePlayerComesClose) {
    // Distance 3, 2 x weight and 1.5 x size over 0.5 s, held 1 s, rest 1 s.
    const SwellCase cases[] = {
        {"player beyond its distance: calm", 3.5f, 1.0f, Swell::EPhase::Calm, 10, 1.0f, 0},
        {"half-way through the grow (eased: half)", 2.0f, 0.27f, Swell::EPhase::Growing, 15, 1.25f, 1},
        {"full", 2.0f, 0.8f, Swell::EPhase::Full, 20, 1.5f, 1},
        {"shrunk back and resting", 2.0f, 2.2f, Swell::EPhase::Resting, 10, 1.0f, 1},
        {"after the rest it swells again", 2.0f, 3.7f, Swell::EPhase::Full, 20, 1.5f, 2},
    };
    for (const SwellCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // All cases share one fixture and so one log; without this the announcements of earlier
        // cases would be counted again.
        log.Met.clear();
        Enemy* e = EnemyWithTree(
            {Record(1, 0, Game("Swell"),
                    {FloatField("Distance", 3), FloatField("SwellWeight", 2), FloatField("SwellScale", 1.5f),
                     FloatField("GrowTime", 0.5f), FloatField("HoldTime", 1), FloatField("RestTime", 1)})},
            {20.0f, 0.0f});
        // Both weights start equal because the swell is expected to move them together, which the
        // CurWeight check below relies on.
        e->Weight = e->CurWeight = 10;
        PlayerAt({20.0f - c.Gap, 0.0f});
        Wake(e);
        Run(e, c.Seconds);
        const auto& swell = NodeOf<Swell>(e, 0);
        EXPECT_EQ(swell.Phase(), c.Phase);
        // The margins are for the half-way case: 0.27 s is slightly past the middle of a 0.5 s
        // grow, so weight and scale are near 15 and 1.25, not exactly on them.
        EXPECT_NEAR(e->Weight, c.Weight, 1);
        EXPECT_EQ(e->CurWeight, e->Weight);
        EXPECT_NEAR(e->Trans().LocalScale().x, c.Scale, 0.03f);
        // One announcement for each swell, not for each step: the count is still 1 at rest and
        // becomes 2 when the second swell begins.
        EXPECT_EQ(log.Count(GameLogic::EPower::Swell), c.Announced);
    }
}

TEST_F(PowerNodesTest, SwellClearedPartWayGivesTheCreatureItsOwnSizeAndWeightBack) {
    Enemy* e = EnemyWithTree(
        {Record(1, 0, Game("Swell"),
                {FloatField("Distance", 3), FloatField("SwellWeight", 3), FloatField("SwellScale", 2),
                 FloatField("GrowTime", 0.2f), FloatField("HoldTime", 5), FloatField("RestTime", 1)})},
        {20.0f, 0.0f});
    // A weight of 8 and a size of 0.7 differ from the usual base, so a node that put back fixed
    // values instead of the creature's own would fail. Full is 8 x 3 = 24 and 0.7 x 2 = 1.4.
    e->Weight = 8;
    e->GetTransform().SetLocalScale({0.7f, 0.7f, 1.0f});
    PlayerAt({19.0f, 0.0f});
    Wake(e);
    // Past the 0.2 s grow and well inside the 5 s hold, so the clear below meets a creature at its
    // largest.
    Run(e, 0.5f);
    ASSERT_EQ(NodeOf<Swell>(e, 0).Phase(), Swell::EPhase::Full);
    EXPECT_EQ(e->Weight, 24);
    EXPECT_NEAR(e->Trans().LocalScale().x, 1.4f, 1e-4f);

    e->SetDead();  // a creature leaving play clears its tree
    // No step runs between SetDead and these checks: the clear itself must restore weight, size
    // and phase, since a dead creature's tree may not tick again.
    EXPECT_EQ(e->Weight, 8);
    EXPECT_NEAR(e->Trans().LocalScale().x, 0.7f, 1e-4f);
    EXPECT_EQ(NodeOf<Swell>(e, 0).Phase(), Swell::EPhase::Calm);
}

// ---- DartAtPlayer ----

std::vector<BT::TreeNodeInfo> DartTree() {
    // The times set the phases the dart tests walk through: wind-up to 0.5 s, dart to 0.9 s, then
    // 2 s of rest.
    return {Record(1, 0, Game("DartAtPlayer"),
                   {FloatField("Distance", 6),
                    FloatField("WindUpTime", 0.5f),
                    FloatField("DartSpeed", 8),
                    FloatField("DartTime", 0.4f),
                    FloatField("RestTime", 2),
                    {"WarnColor", "RGBA(1.000, 0.000, 0.000, 1.000)", "Engine.Color"}})};
}

TEST_F(PowerNodesTest, DartStartsOnlyForANearLighterPlayerOnceRested) {
    struct Case {
        const char* Name;
        float Gap;
        int32_t PlayerWeight;  // the eel weighs 10
        bool Evaluates;
    };
    // The eel must be strictly heavier: at 10 against 10 it stays put even with the player at 3,
    // well within its distance of 6.
    const Case cases[] = {
        {"near and lighter", 5.0f, 4, true},
        {"beyond its sight", 6.5f, 4, false},
        {"the player as heavy: no lunge at a mouth that can eat it", 3.0f, 10, false},
        {"the player heavier", 3.0f, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Enemy* e = EnemyWithTree(DartTree(), {20.0f, 0.0f});
        e->Weight = 10;
        PlayerAt({20.0f, c.Gap}, c.PlayerWeight);
        // The root is asked directly, with no step run before, so a node that has never darted has
        // to count as rested.
        EXPECT_EQ(TreeOf(e).Root->Evaluate(), c.Evaluates);
    }
}

// Follows one dart through its phases: 0.2 s is in the wind-up, 0.5 s starts the dart, 0.6 s is
// inside it and 1.0 s is past its end at 0.9 s. The Run calls add up, so changing one moves all
// the later checks.
TEST_F(PowerNodesTest, DartWindsUpVisiblyThenSwimsAFixedLineAndRests) {
    Enemy* e = EnemyWithTree(DartTree(), {20.0f, 0.0f});
    e->Weight = 10;
    Engine::SpriteRenderer* sprite = e->Renderer.Get()->SpriteArr[0].Get();
    sprite->Color = {0.2f, 0.6f, 1.0f, 0.8f};
    PlayerAt({20.0f, 4.0f}, 3);  // straight above: the line is +y
    Wake(e);
    auto& dart = NodeOf<DartAtPlayer>(e, 0);

    Run(e, 0.2f);  // into the wind-up
    EXPECT_EQ(dart.Phase(), DartAtPlayer::EPhase::WindUp);
    EXPECT_EQ(log.Count(GameLogic::EPower::Dart), 1);
    // The player is straight above, so backing off shows as a negative y velocity.
    EXPECT_LT(Body(e).Velocity().y, 0.0f) << "it backs off while winding up";
    EXPECT_GT(sprite->Color.R, 0.2f) << "and flashes toward the warning colour";
    EXPECT_FLOAT_EQ(sprite->Color.A, 0.8f) << "the opacity is the layer rule's";

    // This place is also beyond the eel's sight: from (20, 0) it is sqrt(25 + 16) = 6.4 away, over
    // the distance of 6. A wind-up once begun goes on to the dart all the same.
    PlayerAt({25.0f, 4.0f}, 3);  // the player moves during the warning: the line follows it
    Run(e, 0.3f);
    ASSERT_EQ(dart.Phase(), DartAtPlayer::EPhase::Dart);
    const glm::vec2 line = dart.DartDirection();
    // Toward (25, 4) the line's x is about 5 / 6.4 = 0.78, while the first aim, straight up, would
    // have left it at 0.
    EXPECT_GT(line.x, 0.5f);
    PlayerAt({10.0f, -4.0f}, 3);  // after the warning it does not: the line is fixed
    Run(e, 0.1f);
    EXPECT_NEAR(glm::length(Body(e).Velocity()), 8.0f, 1e-3f);
    // The dot product of two unit vectors is 1 when they point the same way, so the velocity still
    // lies on the fixed line although the player is now on the other side.
    EXPECT_NEAR(glm::dot(GBT::SafeNormalize(Body(e).Velocity()), line), 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(sprite->Color.R, 0.2f) << "the colour is back for the dart";

    Run(e, 0.4f);  // the dart ends
    EXPECT_EQ(dart.Phase(), DartAtPlayer::EPhase::Cruise);
    EXPECT_LT(glm::length(Body(e).Velocity()), 8.0f);
    // Near and lighter again, so the rest is what makes the root refuse here; after 2.1 s more the
    // same player is accepted.
    PlayerAt({20.0f, 3.0f}, 3);
    EXPECT_FALSE(TreeOf(e).Root->Evaluate()) << "resting";
    Run(e, 2.1f);
    EXPECT_TRUE(TreeOf(e).Root->Evaluate()) << "rested";
}

TEST_F(PowerNodesTest, DartWarningFlashQuickensFromNothing) {
    EXPECT_FLOAT_EQ(DartAtPlayer::WarnShare(0.0f, 1.0f), 0.0f);
    // A warning of no length gives no flash, so the share never comes from a division by zero.
    EXPECT_FLOAT_EQ(DartAtPlayer::WarnShare(0.3f, 0.0f), 0.0f);
    // Flash peaks (share 1) at half cycles: 2u + 2u^2 = 0.5 → u ≈ 0.207, then 1.5 → u ≈ 0.5.
    EXPECT_NEAR(DartAtPlayer::WarnShare(0.2071f, 1.0f), 1.0f, 1e-3f);
    EXPECT_NEAR(DartAtPlayer::WarnShare(0.5f, 1.0f), 1.0f, 1e-3f);
    // At u = 0.366 the sum 2u + 2u^2 is 1, a whole cycle, hence dark. The next whole cycle comes
    // at u = 0.618, so the first flash lasts 0.366 of the warning and the second 0.252.
    EXPECT_NEAR(DartAtPlayer::WarnShare(0.366f, 1.0f), 0.0f, 1e-2f);  // between them, dark
}

// ---- SchoolSplit ----

TEST_F(PowerNodesTest, SchoolSplitPushesEachFishToItsOwnSideOfThePlayersCourse) {
    struct Case {
        const char* Name;
        glm::vec2 FromPlayer;
        glm::vec2 Heading;
        glm::vec2 Side;  // the expected sideways direction (its sign is what matters)
        // The force falls in a line from the full value beside the player to 0.4 of it at
        // Distance: 10 x (0.4 + 0.6 x (1 - d / 4)) gives 7 at d = 2 and 4 at d = 4.
        float Length;    // of Force 10 within Distance 4
    };
    const Case cases[] = {
        {"ahead and to the left of a player swimming up",
         {-1, 2},
         {0, 3},
         {-1, 0},
         10 * (0.4f + 0.6f * (1 - std::sqrt(5.0f) / 4))},
        {"ahead and to the right", {1, 2}, {0, 3}, {1, 0}, 10 * (0.4f + 0.6f * (1 - std::sqrt(5.0f) / 4))},
        {"dead ahead goes left", {0, 2}, {0, 3}, {-1, 0}, 10 * (0.4f + 0.6f * 0.5f)},
        {"at the edge of its distance: 0.4 of the force", {4, 0}, {0, 3}, {1, 0}, 4.0f},
        {"a player at rest: square to the line between them", {0, 2}, {0, 0}, {-1, 0}, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const glm::vec2 f = SchoolSplit::SplitForce(c.FromPlayer, c.Heading, 4.0f, 10.0f);
        EXPECT_NEAR(glm::length(f), c.Length, 1e-3f);
        // A dot product above 0.8 of the length keeps the force within about 37 degrees of the
        // expected side, leaving room for a part that points away from the player.
        EXPECT_GT(glm::dot(f, c.Side), 0.8f * glm::length(f)) << "mostly sideways, to its side";
        EXPECT_GE(glm::dot(f, c.FromPlayer), 0.0f) << "never toward the player";
    }
}

TEST_F(PowerNodesTest, SchoolSplitsWhileThePlayerIsNearThenRegroupsWhereItWas) {
    Enemy* e = EnemyWithTree({Record(1, 0, Game("SchoolSplit"),
                                     {FloatField("Force", 10), FloatField("Distance", 3),
                                      FloatField("RegroupForce", 4), FloatField("RegroupRadius", 0.5f)})},
                             {20.0f, 0.0f});
    auto& school = NodeOf<SchoolSplit>(e, 0);
    PlayerAt({10.0f, 0.0f});
    EXPECT_FALSE(TreeOf(e).Root->Evaluate()) << "nobody near: nothing to do";

    // The gap is sqrt(0.25 + 4) = 2.06, inside the distance of 3.
    PlayerAt({20.5f, -2.0f});
    Wake(e);
    Run(e, 0.1f);
    EXPECT_TRUE(school.IsSplitting());
    // Compared exactly: home is the place held when the split starts, before the push has moved
    // the fish.
    EXPECT_EQ(school.Home(), glm::vec2(20.0f, 0.0f));
    EXPECT_EQ(log.Count(GameLogic::EPower::School), 1);
    EXPECT_GT(glm::length(school.GetForce()), 0.0f);

    // The fish was pushed aside; the player swims off: back to where the split began.
    Body(e).SetPosition({23.0f, 1.0f});
    PlayerAt({10.0f, 0.0f});
    Run(e, 0.02f);
    EXPECT_TRUE(school.IsRegrouping());
    const glm::vec3 back = school.GetForce();
    // From (23, 1) home lies at (-3, -1), sqrt(10) long; scaled to the regroup force of 4 that is
    // about (-3.79, -1.26).
    EXPECT_NEAR(back.x, -4.0f * 3.0f / std::sqrt(10.0f), 1e-3f);
    EXPECT_NEAR(back.y, -4.0f * 1.0f / std::sqrt(10.0f), 1e-3f);

    Body(e).SetPosition({20.3f, 0.0f});  // within RegroupRadius
    Run(e, 0.02f);
    EXPECT_FALSE(school.IsRegrouping());
    EXPECT_FALSE(TreeOf(e).Root->Evaluate()) << "back in the school";
    // Regrouping is part of the same split and is not announced again.
    EXPECT_EQ(log.Count(GameLogic::EPower::School), 1);
}

// ---- InkCloud ----

class InkCloudTest : public PowerNodesTest {
protected:
    // Builds a squid at (20, 0). The cloud is a child object with a sprite, added before the tree
    // is first asked; without it the node has nothing to show and reports a missing component.
    Enemy* Squid(bool withInk = true) {
        Enemy* e = EnemyWithTree(
            {Record(1, 0, Game("InkCloud"),
                    {FloatField("Distance", 4), FloatField("Force", 5), FloatField("EscapeTime", 0.5f),
                     FloatField("CloudTime", 2), FloatField("CloudSize", 3), FloatField("RestTime", 3)})},
            {20.0f, 0.0f});
        if (withInk) {
            Engine::SceneObject* ink = Engine::SceneObject::Create("Ink", &e->GetTransform());
            cloud = ink->AddComponent<Engine::SpriteRenderer>();
            // Starts hidden, so a visible cloud later on is the node's doing.
            cloud->SetEnabled(false);
        }
        return e;
    }
    // The sprite of the last squid built with ink; Squid(false) leaves it as it was.
    Engine::SpriteRenderer* cloud = nullptr;
};

TEST_F(InkCloudTest, InkLeavesACloudThatStaysHidesAndFadesWhileTheSquidFlees) {
    Enemy* e = Squid();
    auto& ink = NodeOf<InkCloud>(e, 0);
    PlayerAt({20.0f, -6.0f});
    EXPECT_FALSE(TreeOf(e).Root->Evaluate()) << "player too far";
    EXPECT_FALSE(cloud->Enabled());

    PlayerAt({20.0f, -3.0f});
    Wake(e);
    Run(e, 0.1f);
    EXPECT_TRUE(ink.IsCloudUp());
    EXPECT_TRUE(cloud->Enabled());
    EXPECT_EQ(log.Count(GameLogic::EPower::Ink), 1);
    EXPECT_NEAR(ink.GetForce().y, 5.0f, 1e-4f) << "straight away from the player";
    // The cover lies round (20, 0), where the ink was left: a point 0.36 away is hidden, one 5
    // away is not.
    EXPECT_TRUE(GameLogic::Units::SightCover::Hides({20.3f, 0.2f})) << "what is behind it is hidden";
    EXPECT_FALSE(GameLogic::Units::SightCover::Hides({25.0f, 0.0f}));

    // The squid swims on; the cloud stays where it was left, upright.
    Body(e).SetPosition({22.0f, 3.0f});
    // The transform moves along with the body because the cloud is its child: a cloud that merely
    // followed its parent would now be at (22, 3).
    e->GetTransform().SetPosition({22.0f, 3.0f, 0.0f});
    Run(e, 0.5f);
    EXPECT_NEAR(cloud->GetTransform().Position().x, 20.0f, 1e-3f);
    EXPECT_NEAR(cloud->GetTransform().Position().y, 0.0f, 1e-3f);
    EXPECT_FALSE(TreeOf(e).Root->Evaluate()) << "the escape is over and it rests";
    EXPECT_TRUE(ink.IsCloudUp()) << "the cloud outlasts the escape";

    Run(e, 1.6f);  // 2 s after it was left
    EXPECT_FALSE(ink.IsCloudUp());
    EXPECT_FALSE(cloud->Enabled());
    // The cover must close together with the sprite, or an unseen cloud would go on hiding what is
    // behind it.
    EXPECT_EQ(GameLogic::Units::SightCover::OpenCount(), 0);
}

TEST_F(InkCloudTest, InkWithoutItsCloudChildNeverRunsAndAClearTakesTheCloudAway) {
    Enemy* bare = Squid(false);
    // Well within the distance of 4, so the missing child is the reason for the refusal.
    PlayerAt({20.0f, -1.0f});
    EXPECT_FALSE(TreeOf(bare).Root->Evaluate());
    EXPECT_EQ(NodeOf<InkCloud>(bare, 0).ActionVariable(), GBT::EActionValid::MissingComp);

    Enemy* e = Squid();
    Wake(e);
    Run(e, 0.1f);
    ASSERT_TRUE(cloud->Enabled());
    // The cloud is 0.1 s old and has most of its 2 s left; the clear has to hide it and close its
    // cover at once.
    e->SetDead();
    EXPECT_FALSE(cloud->Enabled());
    EXPECT_EQ(GameLogic::Units::SightCover::OpenCount(), 0);
}

TEST_F(InkCloudTest, CloudFadesInHoldsAndFadesOut) {
    struct Case {
        float Age;
        float Alpha;
    };
    // With a life of 2 s the half values at 0.075 and 1.6 are the middles of a fade-in over 0.15 s
    // and a fade-out from 1.2 to 2 s. Ages outside the life, negative ones too, give 0.
    const Case cases[] = {{-0.1f, 0}, {0, 0},       {0.075f, 0.5f}, {0.5f, 1},
                          {1.2f, 1},  {1.6f, 0.5f}, {2, 0},         {3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Age);
        EXPECT_NEAR(InkCloud::CloudAlpha(c.Age, 2.0f), c.Alpha, 1e-4f);
    }
}

}  // namespace
}  // namespace EnemyNodesTest
