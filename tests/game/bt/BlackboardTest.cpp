/*
 * Checks the store a behaviour tree's nodes share, and the conditions that read it. An entry is
 * kept either as a reference or as a value, and a read succeeds when both the kind and the exact
 * type fit; otherwise it logs errors and returns a default, so tests capture the log and compare
 * whole lists of lines. The store also carries contact events, whose handlers may leave or join
 * while an event runs. The condition tests at the end put a value under key 7 and ask the
 * condition to evaluate, with a child that never refuses.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Subscription.h"
#include "game/bt/blackboard/BBCheckVector3.h"
#include "game/bt/blackboard/Blackboard.h"
#include "game/bt/blackboard/ConditionUseBlackboard.h"
#include "tests/support/TestNodes.h"

using BT::Blackboard;

namespace {

// The key is part of the text, so a test comparing with this list must ask for key 7. The second
// line follows because a missing entry also fails to convert.
const std::vector<std::string> kMissingKey7 = {"[DataMap] can't get value of key =7",
                                               "[DataMap] convert failed"};
const std::vector<std::string> kConvertFailed = {"[DataMap] convert failed"};

}  // namespace

// SetData makes a reference entry, SetValueData a value entry, and each has its own getter.
// Reading through the wrong one fails even when the type is right.
TEST(Blackboard, ReferenceEntryIsNotReadAsValue) {
    Blackboard bb;
    bb.SetData(7, 2.5f);  // as a tree asset's float variable is stored
    Engine::LogCapture capture;
    EXPECT_EQ(bb.GetValueData<float>(7), 0.0f);
    EXPECT_EQ(capture.Errors(), kConvertFailed);

    // Emptied so that the list below holds lines from the reads that follow. Two of them succeed
    // silently, and the single line comes from asking for an int.
    capture.Clear();
    ASSERT_NE(bb.GetReferenceData<float>(7), nullptr);
    EXPECT_EQ(*bb.GetReferenceData<float>(7), 2.5f);
    EXPECT_EQ(bb.GetReferenceData<int>(7), nullptr) << "types match exactly";
    EXPECT_EQ(capture.Errors(), kConvertFailed);
}

TEST(Blackboard, MissingKeyLogsBothLinesAndYieldsDefaults) {
    Blackboard bb;
    Engine::LogCapture capture;
    // A failed value read gives the type's zero, a failed reference read gives null. Zero may also
    // be a stored value, so the log or ContainData is what tells the two apart.
    EXPECT_EQ(bb.GetValueData<glm::vec3>(7), glm::vec3(0.0f));
    EXPECT_EQ(capture.Errors(), kMissingKey7);
    capture.Clear();
    EXPECT_EQ(bb.GetReferenceData<std::string>(7), nullptr);
    EXPECT_EQ(capture.Errors(), kMissingKey7);
    capture.Clear();
    EXPECT_FALSE(bb.ContainData(7));
    EXPECT_TRUE(capture.Errors().empty()) << "ContainData is a quiet test";
}

TEST(Blackboard, ValueWritesKeepOneWrapperAndTheLastValue) {
    Blackboard bb;
    bb.SetValueData<glm::vec3>(3, glm::vec3(1, 2, 3));
    // The address is kept to show that a second write of the same type fills the existing wrapper
    // instead of making a new one; repeated writes therefore need no new entry.
    const BT::BBValue* first = bb.GetData(3);
    bb.SetValueData<glm::vec3>(3, glm::vec3(4, 5, 6));
    EXPECT_EQ(bb.GetData(3), first);
    EXPECT_EQ(bb.GetValueData<glm::vec3>(3), glm::vec3(4, 5, 6));
    EXPECT_EQ(bb.Count(), 1u);
}

TEST(Blackboard, ValueWriteOverAnotherKindReplacesTheEntry) {
    Blackboard bb;
    bb.SetData(3, 1.0f);
    // The entry changes from reference to value here, and from float to int two lines on. The last
    // write decides both kind and type, and nothing of the earlier entry can be read.
    bb.SetValueData<float>(3, 2.0f);
    EXPECT_EQ(bb.GetValueData<float>(3), 2.0f);
    bb.SetValueData<int>(3, 5);
    EXPECT_EQ(bb.GetValueData<int>(3), 5);
    Engine::LogCapture capture;
    EXPECT_EQ(bb.GetValueData<float>(3), 0.0f) << "a wrapper of another type is not converted";
    EXPECT_EQ(capture.Errors(), kConvertFailed);
}

TEST(Blackboard, KeysStayApartInAnyWriteOrder) {
    Blackboard bb(4);
    // Negative, zero and large keys in no order, so neither the sign nor the order of writing may
    // matter to a lookup.
    const int keys[] = {1006, -3, 1001, 0, 1004, 55};
    for (int k : keys) bb.SetValueData<int>(k, k * 2);
    for (int k : keys) EXPECT_EQ(bb.GetValueData<int>(k), k * 2) << k;
    bb.SetData(1004, std::string("owner"));
    EXPECT_EQ(*bb.GetReferenceData<std::string>(1004), "owner");
    // Still six: writing key 1004 again as a string replaced its entry and did not add one.
    EXPECT_EQ(bb.Count(), 6u);
}

TEST(Blackboard, EmptyPointerCountsAsAbsent) {
    Blackboard bb;
    // An empty pointer reads as null, but its key is there: each read logs the convert line alone,
    // without the line for a missing key.
    bb.SetData(1, std::shared_ptr<int>());
    bb.SetData(2, std::make_shared<int>(4));
    Engine::LogCapture capture;
    EXPECT_EQ(bb.GetReferenceObject(1), nullptr);
    EXPECT_EQ(bb.GetReferenceData<std::shared_ptr<int>>(1), nullptr);
    EXPECT_EQ(capture.Errors(),
              (std::vector<std::string>{"[DataMap] convert failed", "[DataMap] convert failed"}));
    EXPECT_NE(bb.GetReferenceObject(2), nullptr);
}

TEST(Blackboard, ContactEventsRunHandlersInSubscriptionOrder) {
    Blackboard bb;
    std::vector<int> calls;
    const uint32_t a = bb.OnCollisionBegin.Subscribe([&](const Engine::Collision2D&) { calls.push_back(1); });
    // The second handler removes the first while the event is running. The first call gives 1, 2
    // and the next one just 2, so removal in the middle of a call must not upsets the rest of it.
    bb.OnCollisionBegin.Subscribe([&](const Engine::Collision2D&) {
        calls.push_back(2);
        bb.OnCollisionBegin.Unsubscribe(a);
    });
    const auto* contact = reinterpret_cast<const Engine::Collision2D*>(&calls);  // never dereferenced
    bb.DoCollisionBegin(*contact);
    bb.DoCollisionBegin(*contact);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    bb.DoTriggerBegin(*reinterpret_cast<Engine::Collider2D*>(&calls));  // no handler: nothing
}

// The first handler has a place of its own; later ones queue behind it. Whatever leaves or joins,
// handlers run in the order they subscribed, and one that joins during a call runs from the next.
TEST(Blackboard, ContactEventsKeepSubscriptionOrderAsHandlersLeaveAndJoin) {
    Blackboard bb;
    std::vector<char> calls;
    // The name is captured by value because the parameter is gone once the factory returns; calls
    // outlives the handlers and is captured by reference.
    auto handler = [&](char name) {
        return [&calls, name](const Engine::Collision2D&) { calls.push_back(name); };
    };
    const auto* contact = reinterpret_cast<const Engine::Collision2D*>(&calls);  // never dereferenced
    const uint32_t a = bb.OnCollisionBegin.Subscribe(handler('A'));
    bb.OnCollisionBegin.Subscribe(handler('B'));
    bb.OnCollisionBegin.Unsubscribe(a);
    bb.OnCollisionBegin.Subscribe(handler('C'));
    bb.DoCollisionBegin(*contact);
    EXPECT_EQ(calls, (std::vector<char>{'B', 'C'})) << "C joined behind B, not in A's old place";

    calls.clear();
    Blackboard solo;
    // Declared before the handler that captures it. The id is assigned when Subscribe returns,
    // which is before the first event, so the handler reads the real one.
    uint32_t self = 0;
    self = solo.OnCollisionBegin.Subscribe([&](const Engine::Collision2D&) {
        calls.push_back('S');
        solo.OnCollisionBegin.Unsubscribe(self);
        solo.OnCollisionBegin.Subscribe(handler('D'));
    });
    solo.DoCollisionBegin(*contact);
    // The first call runs S, which leaves and adds D; D waits for this second call, giving S, D.
    // One handler is left, since S is gone for good.
    solo.DoCollisionBegin(*contact);
    EXPECT_EQ(calls, (std::vector<char>{'S', 'D'}));
    EXPECT_EQ(solo.OnCollisionBegin.Count(), 1u);
}

// A condition's place in its blackboard's contact event: it unsubscribes when it ends, and ends
// nothing when the blackboard went first (a tree torn down before its nodes).
TEST(Blackboard, JoinedHandlerLeavesWithItsPlaceAndAPlaceMayOutliveTheBlackboard) {
    std::vector<char> calls;
    const auto* contact = reinterpret_cast<const Engine::Collision2D*>(&calls);  // never dereferenced
    // Lives outside the block so that it is still held after the blackboard has been destroyed.
    Engine::Subscription outlived;
    {
        Blackboard bb;
        Engine::Subscription place =
            bb.OnCollisionBegin.Join([&](const Engine::Collision2D&) { calls.push_back('A'); });
        outlived = bb.OnCollisionBegin.Join([&](const Engine::Collision2D&) { calls.push_back('B'); });
        bb.DoCollisionBegin(*contact);
        // Gives up A's place alone, so the second event reaches just B.
        place.Reset();
        bb.DoCollisionBegin(*contact);
        EXPECT_EQ(bb.OnCollisionBegin.Count(), 1u);
    }
    EXPECT_FALSE(outlived.Active());
    // Resetting a place whose event is gone must do nothing, and in particular not reach into the
    // destroyed blackboard.
    outlived.Reset();
    EXPECT_EQ(calls, (std::vector<char>{'A', 'B', 'B'}));
}

namespace {

// A blackboard condition over one key with a child that always runs.
template <class Check>
struct CheckFixture {
    // The key and the child are set before the condition is attached to the blackboard. The
    // child's precondition is true by default, so the result of Evaluate depends on the check.
    CheckFixture() {
        check.AddChild(&child);
        check.SetDataToCheck(7);
        check.Activate(bb);
    }
    // Declared first and so destroyed last: the condition attached to it goes before it does.
    Blackboard bb;
    Check check;
    BTTest::RecordingAction child;
};

}  // namespace

TEST(BBCheckBool, MissingKeyComparesFalse) {
    CheckFixture<BT::BBCheckBool> f;
    Engine::LogCapture capture;
    // The missing bool reads as false, which equals RightValue, so the condition passes though
    // nothing was stored. The log is the one sign of it.
    EXPECT_TRUE(f.check.Evaluate()) << "RightValue false matches the default";
    EXPECT_EQ(capture.Errors(), kMissingKey7);
    f.check.RightValue = true;
    EXPECT_FALSE(f.check.Evaluate());
    f.bb.SetValueData<bool>(7, true);
    EXPECT_TRUE(f.check.Evaluate());
}

TEST(BBCheckNull, MissingKeyIsNull) {
    CheckFixture<BT::BBCheckNull> f;
    f.check.SetFunc(BT::NullFunction::NotNull);
    Engine::LogCapture capture;
    EXPECT_FALSE(f.check.Evaluate());
    // Asking whether an entry is null counts as a read, so a missing key is logged here as well.
    EXPECT_EQ(capture.Errors(), kMissingKey7);
    f.check.SetFunc(BT::NullFunction::Null);
    EXPECT_TRUE(f.check.Evaluate());

    // Null is about the entry and not its content: a stored 0.0f is not null.
    f.bb.SetValueData<float>(7, 0.0f);  // any entry is present, a value entry too
    EXPECT_FALSE(f.check.Evaluate());
    f.check.SetFunc(BT::NullFunction::NotNull);
    EXPECT_TRUE(f.check.Evaluate());
}

TEST(BBCheckCompare, FloatAndIntTable) {
    using F = BT::ECompareFunction;
    struct Case {
        F func;
        float value, right;
        bool passes;
    };
    // Equal values fail both strict comparisons. A function number of 0 names no comparison and
    // passes nothing, whatever the values are.
    const Case cases[] = {
        {F::LessThan, 1, 2, true},        {F::LessThan, 2, 2, false},       {F::GreaterThan, 3, 2, true},
        {F::GreaterThan, 2, 2, false},    {F::EqualTo, 2, 2, true},         {F::EqualTo, 2.5f, 2, false},
        {static_cast<F>(0), 1, 2, false}, {static_cast<F>(0), 2, 2, false},
    };
    for (const Case& c : cases) {
        CheckFixture<BT::BBCheckFloat> ff;
        ff.check.SetFunc(c.func);
        ff.check.RightValue = c.right;
        ff.bb.SetValueData<float>(7, c.value);
        EXPECT_EQ(ff.check.Evaluate(), c.passes) << "float " << static_cast<int>(c.func) << " " << c.value;

        CheckFixture<BT::BBCheckInt> fi;
        fi.check.SetFunc(c.func);
        fi.check.RightValue = static_cast<int>(c.right);
        fi.bb.SetValueData<int>(7, static_cast<int>(c.value));
        // For the row 2.5 against 2 the float check sees two different numbers and fails, while
        // the int check compares 2 with 2 and passes.
        const bool intPasses = c.value == 2.5f ? true : c.passes;  // 2.5 truncates to 2
        EXPECT_EQ(fi.check.Evaluate(), intPasses) << "int " << static_cast<int>(c.func) << " " << c.value;
    }
}

TEST(BBCheckVector3, FunctionTable) {
    using Fn = BT::BT::Ex::BBCheckVector3::Function;
    // Small enough to count as zero by length, yet its x is not exactly 0, so the same vector
    // separates the length tests from the component tests.
    const glm::vec3 tiny(1e-6f, 0, 0);
    const std::vector<glm::vec3> targets = {{1, 2, 3}, {0, -1, 0}};
    struct Case {
        Fn fn;
        glm::vec3 v;
        bool passes;
    };
    // A length of 1e-4 squares to 1e-8, above the 1e-10 limit, and is not zero. Matching a target
    // allows for a tiny difference too: 3.000001 still matches 3, so MatchNone fails there.
    const Case cases[] = {
        {Fn::Zero, tiny, true},  // squared length 1e-12 is below 1e-10
        {Fn::NotZero, tiny, false},
        {Fn::Zero, glm::vec3(1e-4f, 0, 0), false},
        {Fn::XZero, tiny, false},  // component tests are exact
        {Fn::XNotZero, tiny, true},
        {Fn::XPositive, tiny, true},
        {Fn::XNegative, tiny, false},
        {Fn::XNotPositive, glm::vec3(0), true},
        {Fn::XNotNegative, glm::vec3(0), true},
        {Fn::YNegative, glm::vec3(0, -1, 0), true},
        {Fn::YNotNegative, glm::vec3(0, -1, 0), false},
        {Fn::ZPositive, glm::vec3(0, 0, 2), true},
        {Fn::ZNotPositive, glm::vec3(0, 0, 2), false},
        {Fn::ZZero, glm::vec3(5, 5, 0), true},
        {Fn::ZNotZero, glm::vec3(5, 5, 0), false},
        {Fn::MatchAny, glm::vec3(0, -1, 0), true},
        {Fn::MatchAny, glm::vec3(0, 1, 0), false},
        {Fn::MatchNone, glm::vec3(1, 2, 3.000001f), false},
        {Fn::MatchNone, glm::vec3(0), true},
        {static_cast<Fn>(22), glm::vec3(0), false},
    };
    for (const Case& c : cases) {
        CheckFixture<BT::BT::Ex::BBCheckVector3> f;
        f.check.SetFunction(c.fn);
        f.check.SetTargets(targets);
        f.bb.SetValueData<glm::vec3>(7, c.v);
        EXPECT_EQ(f.check.Evaluate(), c.passes) << "function " << static_cast<int>(c.fn) << " on (" << c.v.x
                                                << ", " << c.v.y << ", " << c.v.z << ")";
    }
}
