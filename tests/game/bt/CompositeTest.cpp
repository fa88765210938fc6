/*
 * Runs composite nodes over scripted children and checks the result of each update, the active
 * child and the order of enter, execute and exit calls. A helper performs an update as evaluate,
 * then tick if allowed; tests that need the two steps apart call them directly. The fixture owns
 * the blackboard, the shared call log, the composite and its children, and activates the root once
 * the children are in. The parallel variants are driven by tables of strings with one letter per
 * child, which are turned into child settings and compared with a string of who was ticked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "game/bt/blackboard/Blackboard.h"
#include "game/bt/composites/Parallel.h"
#include "game/bt/composites/PrioritySelector.h"
#include "game/bt/composites/Sequence.h"
#include "tests/support/TestNodes.h"

using BT::BTResult;
using BTTest::CallLog;
using BTTest::RecordingAction;

namespace {

// One update as the tree runs it: evaluate, and tick only when evaluation said yes.
std::optional<BTResult> Update(BT::BTNode& root) {
    // An empty result means the root was not ticked at all, which keeps a refused evaluation
    // distinct from a tick that returned Failure.
    if (!root.Evaluate()) return std::nullopt;
    return root.Tick();
}

// A composite with named recording children, activated on its own blackboard.
template <class Composite>
struct Fixture {
    explicit Fixture(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            // Children are held by pointer because the composite keeps their addresses; growing
            // the vector moves the pointers, not the nodes.
            children.push_back(std::make_unique<RecordingAction>(n, &log));
            root.AddChild(children.back().get());
        }
        // Comes after the loop so that the children are already attached when the root is
        // activated.
        root.Activate(bb);
    }
    RecordingAction& operator[](size_t i) { return *children[i]; }

    BT::Blackboard bb;
    // Declared before the children, which write to it through a pointer, so it is destroyed after
    // them.
    CallLog log;
    Composite root;
    std::vector<std::unique_ptr<RecordingAction>> children;
};

}  // namespace

TEST(Sequence, ThreeInstantSuccessesNeedThreeUpdates) {
    Fixture<BT::Sequence> f({"A", "B", "C"});
    for (auto& c : f.children) c->Default = BTResult::Success;

    // A's success yields Running because B and C are still to come. Each update handles one child,
    // and only the success of the last one becomes the sequence's own.
    EXPECT_EQ(Update(f.root), BTResult::Running);
    EXPECT_EQ(f.root.ActiveChild(), &f[1]) << "the next child is not ticked in the same update";
    EXPECT_EQ(Update(f.root), BTResult::Running);
    EXPECT_EQ(Update(f.root), BTResult::Success);
    EXPECT_EQ(f.log, (CallLog{"A.Enter", "A.Execute", "A.Exit", "B.Enter", "B.Execute", "B.Exit", "C.Enter",
                              "C.Execute", "C.Exit"}));
    // Finishing resets the position, so another update would begin at A again.
    EXPECT_EQ(f.root.ActiveChild(), nullptr);
    EXPECT_EQ(f.root.ActiveIndex(), -1);
}

TEST(Sequence, FailingSecondChildRestartsAtTheFirst) {
    Fixture<BT::Sequence> f({"A", "B", "C"});
    f[0].Default = BTResult::Success;
    // The script gives one result per tick: B runs on its first tick and fails on its second. A
    // child with neither script nor default set keeps running.
    f[1].Script = {BTResult::Running, BTResult::Failure};

    EXPECT_EQ(Update(f.root), BTResult::Running);  // A done
    EXPECT_EQ(Update(f.root), BTResult::Running);  // B running
    EXPECT_EQ(Update(f.root), BTResult::Failure);  // B failed
    EXPECT_EQ(f[1].Status(), BT::BTActionStatus::Ready);
    f.log.clear();
    // A is entered again although it succeeded before: a failure throws away all progress. C never
    // executes because B never succeeded.
    EXPECT_EQ(Update(f.root), BTResult::Running);
    EXPECT_EQ(f.log, (CallLog{"A.Enter", "A.Execute", "A.Exit"}));
    EXPECT_EQ(f[2].Executes, 0);
}

TEST(Sequence, ActiveChildThatStopsEvaluatingIsClearedAndSequenceFails) {
    Fixture<BT::Sequence> f({"A", "B"});
    f[0].Default = BTResult::Success;
    Update(f.root);
    Update(f.root);  // B entered and running
    ASSERT_EQ(f[1].Status(), BT::BTActionStatus::Running);

    f[1].Precondition = false;
    // Evaluation alone has a side effect here: with no tick in between, B is exited and the active
    // child is dropped.
    EXPECT_FALSE(f.root.Evaluate());
    EXPECT_EQ(f[1].Exits, 1);
    EXPECT_EQ(f.root.ActiveChild(), nullptr);

    f[1].Precondition = true;
    f.log.clear();
    Update(f.root);
    EXPECT_EQ(f.log.front(), "A.Enter") << "it starts again at the first child";
}

TEST(Sequence, EmptyEvaluatesFalse) {
    Fixture<BT::Sequence> f({});
    EXPECT_FALSE(f.root.Evaluate());
    // Calling Tick without a successful evaluation must still give an answer when there is no
    // child to run.
    EXPECT_EQ(f.root.Tick(), BTResult::Failure);
}

TEST(Sequence, ClearForgetsActiveChildAndClearsEveryChild) {
    Fixture<BT::Sequence> f({"A", "B"});
    Update(f.root);  // A running
    f.root.Clear();
    // Only A was entered, so its exit shows that Clear ends a running child properly instead of
    // just forgetting it.
    EXPECT_EQ(f[0].Exits, 1);
    EXPECT_EQ(f.root.ActiveIndex(), -1);
}

TEST(PrioritySelector, HigherChildPreemptsRunningChildBeforeItTicks) {
    Fixture<BT::PrioritySelector> f({"A", "B"});
    f[0].Precondition = false;
    EXPECT_EQ(Update(f.root), BTResult::Running);
    EXPECT_EQ(f.root.ActiveChild(), &f[1]);

    f[0].Precondition = true;
    f.log.clear();
    EXPECT_EQ(Update(f.root), BTResult::Running);
    // B leaves before A enters, so the two are never active together, and B gets no last Execute
    // in the update that replaces it.
    EXPECT_EQ(f.log, (CallLog{"B.Exit", "A.Enter", "A.Execute"}));
    EXPECT_EQ(f.root.ActiveChildIndex(), 0);
}

TEST(PrioritySelector, WinnerThatIsAlreadyActiveKeepsRunning) {
    Fixture<BT::PrioritySelector> f({"A", "B"});
    Update(f.root);
    Update(f.root);
    // A wins both evaluations. A single Enter over two updates shows that winning again continues
    // the child rather than restarting it.
    EXPECT_EQ(f[0].Enters, 1);
    EXPECT_EQ(f[0].Exits, 0);
    EXPECT_EQ(f[1].Executes, 0) << "children after the winner are not evaluated or ticked";
}

TEST(PrioritySelector, FailureOfNonLastChildIsRunningOfLastIsFailure) {
    Fixture<BT::PrioritySelector> f({"A", "B"});
    f[0].Default = BTResult::Failure;
    // A's failure is reported as Running because B, further down, may still be chosen. Once B is
    // the active last child, its failure has no fallback and is returned as it is.
    EXPECT_EQ(Update(f.root), BTResult::Running);
    EXPECT_EQ(f.root.ActiveChild(), &f[0]) << "the failed child stays active until the next evaluation";

    f[0].Precondition = false;
    f[1].Default = BTResult::Failure;
    EXPECT_EQ(Update(f.root), BTResult::Failure);
    EXPECT_EQ(f.root.ActiveChildIndex(), 1);

    f[1].Default = BTResult::Success;
    EXPECT_EQ(Update(f.root), BTResult::Success);
}

TEST(PrioritySelector, NoWinnerClearsActiveChildAndEvaluatesFalse) {
    Fixture<BT::PrioritySelector> f({"A", "B"});
    f[0].Precondition = false;
    Update(f.root);  // B running
    f[1].Precondition = false;
    EXPECT_FALSE(f.root.Evaluate());
    EXPECT_EQ(f[1].Exits, 1);
    EXPECT_EQ(f.root.ActiveChild(), nullptr);
    // The index falls back to 0, not to -1 as in the sequence, so only the null active child says
    // that nothing is active.
    EXPECT_EQ(f.root.ActiveChildIndex(), 0);
}

TEST(PrioritySelector, EmptyEvaluatesFalseAndTicksFailure) {
    Fixture<BT::PrioritySelector> f({});
    EXPECT_FALSE(f.root.Evaluate());
    EXPECT_EQ(f.root.Tick(), BTResult::Failure);
}

TEST(PrioritySelector, ClearTouchesOnlyTheActiveChild) {
    Fixture<BT::PrioritySelector> f({"A", "B"});
    // B is now entered without the selector having chosen it. Clear exits A, the active child, and
    // leaves B running.
    f[1].Tick();  // running behind the selector's back
    Update(f.root);
    f.root.Clear();
    EXPECT_EQ(f[0].Exits, 1);
    EXPECT_EQ(f[1].Exits, 0);
    EXPECT_EQ(f.root.ActiveChild(), nullptr);
}

// Each row: the children's evaluation and tick results, what the parallel returns, and which
// children were ticked. 'R' Running, 'S' Success, 'F' Failure, '-' does not evaluate true.
struct ParallelCase {
    const char* name;
    // Read up to the terminating zero; its length sets the number of children and must equal that
    // of the ticked string.
    const char* children;
    BTResult expected;
    const char* ticked;  // one char per child: 'x' ticked, '.' not
};

template <class P>
void RunParallelTable(std::initializer_list<ParallelCase> cases) {
    for (const ParallelCase& c : cases) {
        // Adds the row's name to failure messages, which would otherwise all point to the same
        // lines.
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        for (size_t i = 0; c.children[i]; ++i) names.push_back(std::string(1, static_cast<char>('A' + i)));
        // Starts without children because the constructor takes a fixed list. Those added below
        // miss the root's activation and are activated one by one.
        Fixture<P> f({});
        for (size_t i = 0; c.children[i]; ++i) {
            f.children.push_back(std::make_unique<RecordingAction>(names[i], &f.log));
            RecordingAction& a = *f.children.back();
            a.Precondition = c.children[i] != '-';
            a.Default = c.children[i] == 'S'   ? BTResult::Success
                        : c.children[i] == 'F' ? BTResult::Failure
                                               : BTResult::Running;
            f.root.AddChild(&a);
            a.Activate(f.bb);
        }
        // The result is ignored because rows such as "--" evaluate to false and are still ticked,
        // to pin down what a tick without flags returns.
        f.root.Evaluate();
        EXPECT_EQ(f.root.Tick(), c.expected);
        std::string ticked;
        for (auto& a : f.children) ticked += a->Executes ? 'x' : '.';
        EXPECT_EQ(ticked, c.ticked);
    }
}

TEST(Parallel, EndlessTicksEveryFlaggedChildAndRuns) {
    // Child results do not matter here: with "SF-R" the success and the failure neither stop the
    // pass nor change the answer.
    RunParallelTable<BT::Parallel_Endless>({
        {"mixed", "SF-R", BTResult::Running, "xx.x"},
        {"all finished", "SS", BTResult::Running, "xx"},
        {"none flagged", "--", BTResult::Running, ".."},
    });
}

TEST(Parallel, UntilOneFailedTable) {
    // In "RFS" the failure of B ends the pass before C is ticked. A running child does not end it,
    // as "SRS" shows; Success needs a pass with neither a failure nor a running child.
    RunParallelTable<BT::Parallel_UntilOneFailed>({
        {"failure stops", "RFS", BTResult::Failure, "xx."},
        {"one running", "SRS", BTResult::Running, "xxx"},
        {"all succeed", "SS", BTResult::Success, "xx"},
        {"none flagged", "--", BTResult::Success, ".."},
        {"unflagged failure is skipped", "-S", BTResult::Success, ".x"},
    });
}

TEST(Parallel, UntilOneFinishTable) {
    // The first child to finish, in child order, decides: "RSF" gives Success and "RFS" gives
    // Failure, and the third child is not reached either way.
    RunParallelTable<BT::Parallel_UntilOneFinish>({
        {"first success", "RSF", BTResult::Success, "xx."},
        {"first failure", "RFS", BTResult::Failure, "xx."},
        {"all running", "RR", BTResult::Running, "xx"},
        {"none flagged", "--", BTResult::Running, ".."},
    });
}

TEST(Parallel, UntilOneSuccessTable) {
    // Only a running child keeps this one going. When none runs, the result is Success, even if
    // every ticked child failed.
    RunParallelTable<BT::Parallel_UntilOneSuccess>({
        {"success stops", "FSR", BTResult::Success, "xx."},
        {"one running", "FR", BTResult::Running, "xx"},
        {"only child fails", "F", BTResult::Success, "x"},
        {"all fail", "FF", BTResult::Success, "xx"},
        {"none flagged", "--", BTResult::Success, ".."},
    });
}

TEST(Parallel, EvaluatesEveryChildWithoutShortCut) {
    Fixture<BT::Parallel_UntilOneFinish> f({"A", "B", "C"});
    f[1].Precondition = false;
    EXPECT_TRUE(f.root.Evaluate());
    // One flag per child, in child order. C's 1 after B's 0 shows that a refusal does not stop the
    // pass, and one set flag is enough for the whole node to evaluate true.
    EXPECT_EQ(f.root.ActiveList(), (std::vector<uint8_t>{1, 0, 1}));
    for (auto& c : f.children) c->Precondition = false;
    EXPECT_FALSE(f.root.Evaluate());
}

TEST(Parallel, FlagsFollowChildrenThroughRemove) {
    Fixture<BT::Parallel_Endless> f({"A", "B", "C"});
    f[0].Precondition = false;
    // Adding null must not take a slot: three children minus one leaves the count of 2 checked
    // below.
    f.root.AddChild(nullptr);
    f.root.Evaluate();
    // The flags are 0, 1, 1 at this point; B's flag has to leave with B so that later flags stay
    // in step with their children.
    f.root.RemoveChild(&f[1]);
    EXPECT_EQ(f.root.ChildCount(), 2u);
    EXPECT_EQ(f.root.ActiveList(), (std::vector<uint8_t>{0, 1})) << "A's flag and C's flag remain";
}

TEST(Parallel, DoesNotClearChildrenWhenItFinishesButClearDoes) {
    Fixture<BT::Parallel_UntilOneFinish> f({"A", "B"});
    f[0].Default = BTResult::Success;
    f[1].Default = BTResult::Running;
    // Ticked by hand because A's success ends the parallel's pass before B is reached. B is then
    // left in the middle of its run until Clear exits it.
    f[1].Tick();  // B running before A
    Update(f.root);
    EXPECT_EQ(f[1].Exits, 0);
    f.root.Clear();
    EXPECT_EQ(f[1].Exits, 1);
}
