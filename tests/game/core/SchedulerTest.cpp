/*
 * Pins down the timing and ordering rules of the scheduler: frame timers, then time timers, then
 * updators in each Update. Each test builds named probes, registers their callbacks and steps the
 * fixture's own scheduler with Frame, then compares the shared list of calls with the expected
 * order. Several probes add, remove or throw from inside their callback, because the behaviour
 * while a pass is running is the part that is easiest to break. The engine clock is global, so it
 * is reset around each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/core/Scheduler.h"
#include "tests/support/AllocCounter.h"

// Hands out a Scheduler by value, so each test owns a separate one and no timers leak from one
// case into the next.
struct SchedulerTestAccess {
    static Scheduler Make() { return Scheduler(); }
};

namespace {

using Extend::Event::MakeCallback;

// Records the order in which its callbacks run; each Step does the work the test set up.
struct Probe {
    std::vector<std::string>* Calls = nullptr;
    std::string Name;
    std::function<void()> OnFire;
    void Fire() {
        Calls->push_back(Name);
        if (OnFire) OnFire();
    }
    // Binds this probe's address, so the probe must stay in place while it is registered. Two
    // calls on one probe give equal callbacks, which the duplicate and removal tests depend on.
    OnScheduler Cb() { return MakeCallback<&Probe::Fire>(this); }
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Time::Reset(); }
    void TearDown() override { Engine::Time::Reset(); }

    // One frame as Main runs it: the clock advances, then the scheduler steps.
    void Frame(float dt) {
        // The clock has to move first: time timers compare their due time with it, so the other
        // order would fire them a frame late.
        Engine::Time::BeginFrame(dt);
        s.Update();
    }
    Probe MakeProbe(std::string name) { return Probe{&calls, std::move(name), {}}; }

    Scheduler s = SchedulerTestAccess::Make();
    std::vector<std::string> calls;
};

TEST_F(SchedulerTest, TimersDueTogetherFireNewestFirst) {
    Probe a = MakeProbe("a"), b = MakeProbe("b"), c = MakeProbe("c");
    s.AddTimer(0.1f, false, a.Cb());
    s.AddTimer(0.1f, false, b.Cb());
    s.AddFrame(1, false, c.Cb());
    Probe d = MakeProbe("d");
    s.AddFrame(1, false, d.Cb());
    Frame(0.2f);
    // Frame timers run before time timers; inside each pass the newest goes first.
    EXPECT_EQ(calls, (std::vector<std::string>{"d", "c", "b", "a"}));
    EXPECT_TRUE(s.TimeTimers().empty());
    EXPECT_TRUE(s.FrameTimers().empty());
}

TEST_F(SchedulerTest, AddingTheSameTimerTwiceKeepsTheFirstDueTime) {
    Probe a = MakeProbe("a");
    s.AddTimer(1.5f, false, a.Cb());
    Frame(0.5f);
    // The clock stands at 0.5. Had this call restarted the timer, it would be due at 2.0 and the
    // next frame, ending at 1.5, would fire nothing.
    s.AddTimer(1.5f, false, a.Cb());  // pending: ignored
    ASSERT_EQ(s.TimeTimers().size(), 1u);
    Frame(1.0f);  // 1.5 s after the first call
    EXPECT_EQ(calls.size(), 1u);
    // Ends at 2.5, past the 2.0 at which an accepted second timer would have shown itself.
    Frame(1.0f);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SchedulerTest, DifferentIntervalIsASecondTimerAndRemoveTakesOnlyTheFirst) {
    Probe a = MakeProbe("a");
    s.AddTimer(1.5f, false, a.Cb());
    s.AddTimer(2.0f, false, a.Cb());
    s.AddTimer(2.0f, true, a.Cb());  // the loop flag is part of the duplicate test too
    ASSERT_EQ(s.TimeTimers().size(), 3u);
    // Matching goes by callback alone and stops at the oldest entry, so the 1.5 s timer goes and
    // the two 2.0 s ones keep their order, one-shot first.
    s.RemoveTimer(a.Cb());
    ASSERT_EQ(s.TimeTimers().size(), 2u);
    EXPECT_EQ(s.TimeTimers()[0].Time, 2.0f);
    EXPECT_FALSE(s.TimeTimers()[0].IsLoop);

    s.RemoveTimer(OnScheduler());  // absent callback: nothing
    Probe stranger = MakeProbe("x");
    s.RemoveTimer(stranger.Cb());
    EXPECT_EQ(s.TimeTimers().size(), 2u);
}

TEST_F(SchedulerTest, OneShotReAddedFromItsCallbackDoesNotReArm) {
    Probe a = MakeProbe("a");
    a.OnFire = [&] { s.AddTimer(0.1f, false, a.Cb()); };  // still finds the firing timer
    s.AddTimer(0.1f, false, a.Cb());
    // The firing timer is still listed while its callback runs, so the equal AddTimer is dropped
    // as a duplicate; the one-shot is then removed and nothing is left.
    Frame(0.2f);
    EXPECT_TRUE(s.TimeTimers().empty());
    Frame(0.2f);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SchedulerTest, RemoveThenAddFromItsCallbackReArmsForTheNextUpdate) {
    Probe a = MakeProbe("a");
    a.OnFire = [&] {
        // Removing first is what lets the add through, since no equal timer is pending any more.
        s.RemoveTimer(a.Cb());
        s.AddTimer(0.0f, false, a.Cb());  // due at once, yet not visited in this pass
    };
    s.AddTimer(0.0f, false, a.Cb());
    Frame(0.1f);
    EXPECT_EQ(calls.size(), 1u);
    // The entry left is the new one: finishing the fired timer must not delete its replacement.
    ASSERT_EQ(s.TimeTimers().size(), 1u);
    Frame(0.1f);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(SchedulerTest, RepeatingTimerCatchesUpAfterALongFrame) {
    Probe a = MakeProbe("a");
    s.AddTimer(0.1f, true, a.Cb());
    std::vector<size_t> firedPerFrame;
    for (float dt : {0.35f, 0.01f, 0.01f, 0.01f}) {
        const size_t before = calls.size();
        Frame(dt);
        firedPerFrame.push_back(calls.size() - before);
    }
    // Due 0.1; after t=0.35 the due time steps 0.2, 0.3, 0.4: at t=0.36 and 0.37 it fires again, at 0.38
    // it has caught up.
    EXPECT_EQ(firedPerFrame, (std::vector<size_t>{1, 1, 1, 0}));
    // Each firing moves the due time on by one interval from the old due time, not from the
    // current clock: 0.1 plus three firings of 0.1 gives 0.4.
    EXPECT_FLOAT_EQ(s.TimeTimers()[0].RealTime, 0.4f);
}

TEST_F(SchedulerTest, FrameTimerRules) {
    Probe zero = MakeProbe("zero"), one = MakeProbe("one"), two = MakeProbe("two");
    // Registered outside an Update, interval 0 behaves like interval 1 and fires in the next one;
    // interval 2 waits for the second.
    s.AddFrame(0, false, zero.Cb());
    s.AddFrame(1, false, one.Cb());
    s.AddFrame(2, false, two.Cb());
    Frame(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"one", "zero"}));
    Frame(0.016f);
    EXPECT_EQ(calls.back(), "two");

    // Added by a callback during an Update, even interval 0 waits for the next one.
    calls.clear();
    Probe late = MakeProbe("late");
    Probe starter = MakeProbe("starter");
    starter.OnFire = [&] { s.AddFrame(0, false, late.Cb()); };
    s.AddFrame(0, false, starter.Cb());
    Frame(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"starter"}));
    Frame(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"starter", "late"}));
}

TEST_F(SchedulerTest, RepeatingWithIntervalZeroFiresEveryUpdate) {
    Probe f = MakeProbe("f"), t = MakeProbe("t");
    s.AddFrame(0, true, f.Cb());
    s.AddTimer(0.0f, true, t.Cb());
    for (int i = 0; i < 3; ++i) Frame(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"f", "t", "f", "t", "f", "t"}));
    s.RemoveFrame(f.Cb());
    s.RemoveTimer(t.Cb());
    Frame(0.016f);
    EXPECT_EQ(calls.size(), 6u);
}

// The pass walks by index. When a removes itself at index 0, [a, b, c] becomes [b, c]; the walk
// goes on to index 1, which is now c, so b waits until the next frame.
TEST_F(SchedulerTest, UpdatorRemovingItselfMakesTheNextOneMissTheFrame) {
    Probe a = MakeProbe("a"), b = MakeProbe("b"), c = MakeProbe("c");
    bool removeOnce = true;
    a.OnFire = [&] {
        if (removeOnce) s.RemoveUpdator(a.Cb());
        removeOnce = false;
    };
    s.AddUpdator(a.Cb());
    s.AddUpdator(b.Cb());
    s.AddUpdator(c.Cb());
    Frame(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    calls.clear();
    Frame(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "c"}));
}

TEST_F(SchedulerTest, UpdatorAddedDuringThePassRunsInItAndDuplicatesRunTwice) {
    Probe a = MakeProbe("a"), late = MakeProbe("late");
    bool addOnce = true;
    a.OnFire = [&] {
        if (addOnce) s.AddUpdator(late.Cb());
        addOnce = false;
    };
    s.AddUpdator(a.Cb());
    s.AddUpdator(a.Cb());
    Frame(0.016f);
    // The first a appends late while the pass runs, turning [a, a] into [a, a, late], and the walk
    // reaches the new end. The second a adds nothing because addOnce is already false.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "late"}));
    s.RemoveUpdator(a.Cb());  // only the first equal entry
    EXPECT_EQ(s.Updators().size(), 2u);
}

TEST_F(SchedulerTest, FailingCallbackEndsTheStepAndIsRetried) {
    Probe older = MakeProbe("older"), bad = MakeProbe("bad"), upd = MakeProbe("upd");
    int failures = 1;
    // Throws on the first call, when failures is 1, and runs through on the second, when it is 0.
    // Being the newest timer, bad runs before older, so the throw also keeps older and the updator
    // from running.
    bad.OnFire = [&] {
        if (failures-- > 0) throw std::runtime_error("boom");
    };
    s.AddTimer(0.0f, false, older.Cb());
    s.AddTimer(0.0f, false, bad.Cb());
    s.AddUpdator(upd.Cb());
    Engine::Time::BeginFrame(0.016f);
    EXPECT_THROW(s.Update(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"bad"}));  // the rest of the step was skipped
    EXPECT_EQ(s.TimeTimers().size(), 2u);                 // the one-shot stays for another try
    Frame(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"bad", "bad", "older", "upd"}));
    EXPECT_TRUE(s.TimeTimers().empty());
}

TEST_F(SchedulerTest, SteadyUpdatesAllocateNothing) {
    Probe f = MakeProbe("f"), t = MakeProbe("t"), u = MakeProbe("u");
    std::vector<std::string> sink;
    // Room for the 30 names pushed below, so the recording list does not grow and spoil the
    // allocation count.
    sink.reserve(64);
    f.Calls = t.Calls = u.Calls = &sink;
    Frame(0.016f);  // nothing registered
    s.AddFrame(1, true, f.Cb());
    // Shorter than the 0.016 s frame, so the timer is due in each frame; it still fires once per
    // Update, which gives the 10 calls counted below.
    s.AddTimer(0.01f, true, t.Cb());
    s.AddUpdator(u.Cb());
    // Opened after the registrations, whose lists may allocate as they grow; what is measured is
    // stepping alone.
    Gobble::Test::AllocScope scope;
    for (int i = 0; i < 10; ++i) Frame(0.016f);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(sink.size(), 30u);
}

}  // namespace
