/*
 * Exercises single behaviour-tree nodes without a tree: nodes are built on the stack, linked with
 * AddChild, activated on a local blackboard where Evaluate must be able to succeed, and then
 * driven by direct Evaluate, Tick and Clear calls. The recording actions write Enter, Execute and
 * Exit into a shared log, so the tests compare whole call sequences and not just counts. Game time
 * and the random seed are process-wide, so the tests that depend on them set them first.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Random.h"
#include "game/bt/BTDebug.h"
#include "game/bt/blackboard/Blackboard.h"
#include "game/bt/conditions/CheckCD.h"
#include "game/bt/conditions/CheckChance.h"
#include "tests/support/TestNodes.h"

using BT::BTActionStatus;
using BT::BTResult;
using BTTest::CallLog;
using BTTest::RecordingAction;

namespace {

class InitCounter : public RecordingAction {
public:
    int Inits = 0;
    void Init() override { ++Inits; }
};

}  // namespace

TEST(BTNode, ActivationRunsInitOnceAndReachesEveryChild) {
    BT::Blackboard bb;
    BTTest::SwitchCondition root;
    InitCounter child;
    root.AddChild(&child);
    // Pass and the child's precondition are both true by default, so only the missing activation
    // can make this false.
    EXPECT_FALSE(root.Evaluate()) << "a node that was never activated evaluates false";

    root.Activate(bb);
    root.Activate(bb);
    EXPECT_EQ(child.Inits, 1);
    EXPECT_TRUE(child.IsActivated());
    EXPECT_EQ(child.GetBlackboard(), &bb);
    EXPECT_TRUE(root.Evaluate());
}

TEST(BTNode, ChildListIsAbsentUntilFirstAddAndIgnoresNull) {
    BTTest::SwitchCondition node;
    EXPECT_EQ(node.children(), nullptr);
    // Even a null add creates the list, so code that reads children() has to cope with both a null
    // pointer and an empty list.
    node.AddChild(nullptr);
    ASSERT_NE(node.children(), nullptr);
    EXPECT_TRUE(node.children()->empty());

    RecordingAction a, b;
    node.AddChild(&a);
    node.AddChild(&b);
    node.AddChild(&a);
    // The list is {a, b, a} here; dropping the first a leaves {b, a}, while dropping the last
    // would leave {a, b}.
    node.RemoveChild(&a);  // only the first occurrence
    EXPECT_EQ(*node.children(), (std::vector<BT::BTNode*>{&b, &a}));
}

TEST(ActionBase, SuccessOnFirstTickRunsEnterExecuteExitAndIsReadyAgain) {
    CallLog log;
    RecordingAction a("A", &log);
    a.Default = BTResult::Success;

    EXPECT_EQ(a.Tick(), BTResult::Success);
    EXPECT_EQ(log, (CallLog{"A.Enter", "A.Execute", "A.Exit"}));
    EXPECT_EQ(a.Status(), BTActionStatus::Ready);

    log.clear();
    EXPECT_EQ(a.Tick(), BTResult::Success);
    EXPECT_EQ(log, (CallLog{"A.Enter", "A.Execute", "A.Exit"})) << "a finished action enters again";
}

TEST(ActionBase, RunningActionExecutesWithoutEnterUntilItFinishes) {
    CallLog log;
    RecordingAction a("A", &log);
    // Each Execute takes one entry, so three ticks give one Enter, three Executes and one Exit.
    a.Script = {BTResult::Running, BTResult::Running, BTResult::Failure};

    EXPECT_EQ(a.Tick(), BTResult::Running);
    EXPECT_EQ(a.Status(), BTActionStatus::Running);
    EXPECT_EQ(a.Tick(), BTResult::Running);
    EXPECT_EQ(a.Tick(), BTResult::Failure);
    EXPECT_EQ(log, (CallLog{"A.Enter", "A.Execute", "A.Execute", "A.Execute", "A.Exit"}));
    EXPECT_EQ(a.Status(), BTActionStatus::Ready);
}

TEST(ActionBase, ClearExitsOnlyARunningAction) {
    CallLog log;
    RecordingAction a("A", &log);
    a.Clear();
    EXPECT_TRUE(log.empty()) << "Clear on a Ready action calls no Exit";

    // No script is set, so Execute returns the default Running. The first Clear then has something
    // to exit, and the second finds the action Ready and must not log another Exit.
    a.Tick();  // Running
    a.Clear();
    a.Clear();
    EXPECT_EQ(log, (CallLog{"A.Enter", "A.Execute", "A.Exit"}));
    EXPECT_EQ(a.Status(), BTActionStatus::Ready);
}

TEST(ActionBase, AddingOrRemovingChildrenLogsAndChangesNothing) {
    Engine::LogCapture capture;
    RecordingAction a, b;
    a.AddChild(&b);
    a.RemoveChild(&b);
    EXPECT_EQ(a.children(), nullptr);
    EXPECT_EQ(capture.Errors(), (std::vector<std::string>{"[BTAction] Cannot add a node into BTAction.",
                                                          "[BTAction] Cannot remove a node into BTAction."}));
}

TEST(ConditionBase, NeedsExactlyOneChildAndChecksFirst) {
    BT::Blackboard bb;
    BTTest::SwitchCondition none, one, two;
    RecordingAction a, b, c;
    one.AddChild(&a);
    two.AddChild(&b);
    two.AddChild(&c);
    // Without activation all three would evaluate false, and the checks on none and two would hold
    // for the wrong reason.
    for (auto* n : {&none, &one, &two}) n->Activate(bb);

    EXPECT_FALSE(none.Evaluate());
    EXPECT_TRUE(one.Evaluate());
    EXPECT_FALSE(two.Evaluate());
    EXPECT_EQ(none.Checks, 1) << "the check runs even when the child list is wrong";

    one.Pass = false;
    EXPECT_FALSE(one.Evaluate());

    a.Precondition = false;
    one.Pass = true;
    EXPECT_FALSE(one.Evaluate()) << "the child's evaluation decides";

    // Precondition is still false here: Tick does not ask for it, so a caller has to Evaluate
    // before it ticks.
    a.Default = BTResult::Success;
    EXPECT_EQ(one.Tick(), BTResult::Success) << "a condition returns its child's result";
    EXPECT_EQ(none.Tick(), BTResult::Failure);
}

// Drives game time to the given moments and records whether the cool-down passed at each.
TEST(CheckCD, PassesOnlyWhenStrictlyMoreThanIntervalWentBy) {
    Engine::Time::Reset();
    BT::Blackboard bb;
    BT::CheckCD cd;
    cd.Interval = 2.0f;
    RecordingAction child;
    cd.AddChild(&child);
    cd.Activate(bb);

    struct Case {
        float time;
        bool passes;
    };
    // Binary-exact moments, so "exactly 2 s after the last pass" really is exact.
    const Case cases[] = {
        {0.5f, false}, {2.0f, false},                 // the first pass needs game time above the interval
        {2.5f, true},  {3.0f, false}, {4.5f, false},  // exactly 2 s after the pass at 2.5
        {4.75f, true}, {6.0f, false}, {6.75f, false}, {7.0f, true},
    };
    float now = 0.0f;
    // A pass needs time minus last pass > 2, with the last pass starting at 0. So 2.0 fails and
    // 2.5 passes; 4.5 - 2.5 = 2 fails and 4.75 - 2.5 = 2.25 passes. A failed evaluation must not
    // move the mark, or 4.75 would be measured from 4.5 and fail.
    for (const Case& c : cases) {
        // BeginFrame takes a step, not a moment, so the previous moment is subtracted: 0.5, then
        // 1.5, then 0.5.
        Engine::Time::BeginFrame(c.time - now);
        now = c.time;
        ASSERT_EQ(Engine::Time::GameTime(), c.time);
        EXPECT_EQ(cd.Evaluate(), c.passes) << "at t=" << c.time;
    }
    EXPECT_EQ(cd.LastTimeEvaluated(), 7.0f);
    Engine::Time::Reset();
}

TEST(CheckChance, BoundsNeverOrAlwaysPass) {
    // The fixed seed makes the pass count for chance 50 the same on each run.
    Engine::Random::Seed(1234);
    BT::Blackboard bb;
    struct Case {
        int chance;
        BT::CheckChanceParam param;
        int expectedPasses;  // of 500 evaluations; -1: somewhere strictly between
    };
    // The bounds fit a roll from 0 to 99 that is compared as chance > roll or chance < roll: 100
    // is above each roll and 0 above none, while -1 is below each roll and 99 below none. The
    // value 7 is no named comparison and must never pass.
    const Case cases[] = {
        {0, BT::CheckChanceParam::GreaterThan, 0},    {100, BT::CheckChanceParam::GreaterThan, 500},
        {100, BT::CheckChanceParam::LessThan, 0},     {99, BT::CheckChanceParam::LessThan, 0},
        {-1, BT::CheckChanceParam::LessThan, 500},    {50, BT::CheckChanceParam::GreaterThan, -1},
        {0, static_cast<BT::CheckChanceParam>(7), 0},
    };
    for (const Case& c : cases) {
        BT::CheckChance node;
        RecordingAction child;
        node.AddChild(&child);
        node.SetChance(c.chance, c.param);
        node.Activate(bb);
        int passes = 0;
        for (int i = 0; i < 500; ++i) passes += node.Evaluate() ? 1 : 0;
        if (c.expectedPasses >= 0)
            EXPECT_EQ(passes, c.expectedPasses)
                << "chance " << c.chance << " param " << static_cast<int>(c.param);
        else
            EXPECT_TRUE(passes > 150 && passes < 350) << passes;
    }
}

TEST(CheckChance, AsBuiltNeverPasses) {
    BT::Blackboard bb;
    BT::CheckChance node;
    RecordingAction child;
    node.AddChild(&child);
    node.Activate(bb);
    for (int i = 0; i < 200; ++i) ASSERT_FALSE(node.Evaluate());
}

TEST(BTDebug, InformationLinesExistOnlyWithTheSwitch) {
    int built = 0;
    // Without the switch the macro drops its argument, which leaves the lambda unused; the
    // attribute keeps that build free of a warning.
    [[maybe_unused]] auto message = [&] {
        ++built;
        return std::string("visited");
    };
    Engine::LogCapture capture;
    BTDEBUG_LOG(message());
    BT::BTDebug::LogError("always");
    EXPECT_EQ(built, BT::BTDebug::Enabled ? 1 : 0) << "without the switch the argument is not even built";
    EXPECT_EQ(capture.Contains("visited"), BT::BTDebug::Enabled);
    // The information line must not count as an error, so this list is the same with and without
    // the switch.
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"always"});
}
