#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Subscription.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "tests/support/AllocCounter.h"

namespace MsgFixtures {

// A listener that records what reached it; OnHook lets a test act from inside a delivery.
struct Listener {
    // Points at the fixture's list and does not own it. All listeners of a test share it, which is
    // what makes their order visible.
    std::vector<std::string>* Calls = nullptr;
    std::string Name;
    std::function<void()> OnHook;

    void OnNone() { Record("none"); }
    void OnText(const std::string& s) { Record("text:" + s); }
    void OnLevel(uint32_t id) { Record("level:" + std::to_string(id)); }
    void OnProgress(float p) { Record("progress:" + std::to_string(static_cast<int>(p))); }
    void OnTwo(int a, float b) {
        Record("two:" + std::to_string(a) + "," + std::to_string(static_cast<int>(b)));
    }
    void OnFive(int, int, int, int, int) { Record("five"); }
    void Record(const std::string& what) {
        Calls->push_back(Name + " " + what);
        // The hook runs after the call is recorded, so whatever it triggers appears later in the
        // list, and a hook that throws still leaves its own entry.
        if (OnHook) OnHook();
    }
};

}  // namespace MsgFixtures

namespace {

using namespace MsgFixtures;
using Extend::Event::Callback;
using Extend::Event::MakeCallback;
using Extend::Event::MessageCenter;
using Extend::Event::MessageID;

class MessageCenterTest : public ::testing::Test {
protected:
    void SetUp() override { MessageCenter::Clear(); }
    // The listeners are locals of the test body and are gone by now, so callbacks left on the bus
    // would point at dead objects.
    void TearDown() override { MessageCenter::Clear(); }
    Listener Make(std::string name) { return Listener{&calls, std::move(name), {}}; }
    std::vector<std::string> calls;
};

TEST_F(MessageCenterTest, DeliversInRegistrationOrderWithArguments) {
    Listener a = Make("a"), b = Make("b");
    MessageCenter::AddListener(MessageID::UI_LEVEL_CHOOSE_LV, MakeCallback<&Listener::OnLevel>(&a));
    MessageCenter::AddListener(MessageID::UI_LEVEL_CHOOSE_LV, MakeCallback<&Listener::OnLevel>(&b));
    MessageCenter::AddListener(MessageID::UI_TEST_1, MakeCallback<&Listener::OnNone>(&a));
    MessageCenter::AddListener("five", MakeCallback<&Listener::OnFive>(&a));
    // The type is spelled out because a plain 3 would be sent as an int, which does not match a
    // listener of uint32_t.
    MessageCenter::SendMessage<uint32_t>(MessageID::UI_LEVEL_CHOOSE_LV, 3);
    MessageCenter::SendMessage(MessageID::UI_TEST_1);
    MessageCenter::SendMessage<int, int, int, int, int>("five", 1, 2, 3, 4, 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a level:3", "b level:3", "a none", "a five"}));
}

TEST_F(MessageCenterTest, UnknownOrEmptyNameDoesNothingAndLogsNothing) {
    Engine::LogCapture log;
    Listener a = Make("a");
    MessageCenter::SendMessage<std::string>(MessageID::UI_TEST_2, "x");
    MessageCenter::AddListener(MessageID::UI_TEST_2, MakeCallback<&Listener::OnText>(&a));
    MessageCenter::RemoveListener(MessageID::UI_TEST_2, MakeCallback<&Listener::OnText>(&a));
    // The name is now known but has no listeners left, a different case from the first send, where
    // it had never been used.
    MessageCenter::SendMessage<std::string>(MessageID::UI_TEST_2, "x");
    // Removing what was never registered, under a known or an unknown name, is harmless.
    MessageCenter::RemoveListener(MessageID::UI_TEST_2, MakeCallback<&Listener::OnText>(&a));
    MessageCenter::RemoveListener("never", MakeCallback<&Listener::OnText>(&a));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MessageCenterTest, SameMemberFunctionRegisteredTwiceIsCalledOnce) {
    Listener a = Make("a");
    MessageCenter::AddListener(MessageID::UI_GAME_SKILL_ACTIVE, MakeCallback<&Listener::OnLevel>(&a));
    // This callback is made separately but compares equal to the first, and that equality is what
    // the bus uses to drop it.
    MessageCenter::AddListener(MessageID::UI_GAME_SKILL_ACTIVE, MakeCallback<&Listener::OnLevel>(&a));
    EXPECT_EQ(MessageCenter::ListenerCount(MessageID::UI_GAME_SKILL_ACTIVE), 1u);
    MessageCenter::SendMessage<uint32_t>(MessageID::UI_GAME_SKILL_ACTIVE, 1);
    EXPECT_EQ(calls.size(), 1u);
    MessageCenter::AddListener(MessageID::UI_GAME_SKILL_ACTIVE, Callback<uint32_t>());  // empty: ignored
    EXPECT_EQ(MessageCenter::ListenerCount(MessageID::UI_GAME_SKILL_ACTIVE), 1u);
}

TEST_F(MessageCenterTest, MismatchedListenerIsSkippedWithTheErrorLineAndOthersStillRun) {
    Engine::LogCapture log;
    Listener wrong = Make("wrong"), right = Make("right");
    // One name accepts listeners of different signatures. The mismatch shows only when a message
    // is sent, not here.
    MessageCenter::AddListener(MessageID::UI_TEST_2, MakeCallback<&Listener::OnText>(&wrong));
    MessageCenter::AddListener(MessageID::UI_TEST_2, MakeCallback<&Listener::OnTwo>(&right));
    MessageCenter::SendMessage<int, float>(MessageID::UI_TEST_2, 4, 2.0f);
    MessageCenter::SendMessage<int, float>(MessageID::UI_TEST_2, 5, 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"right two:4,2", "right two:5,1"}));
    const std::string line =
        "事件发送参数与接收方法不匹配=>MsgName:UI_TEST_2,TargetName:MsgFixtures.Listener,MethodName:OnText";
    // The line appears once for each send, so a wrong listener stays registered and keeps being
    // reported.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{line, line}));

    // Exact types: a listener of uint32_t is not called by a send of int.
    log.Clear();
    MessageCenter::AddListener(MessageID::UI_LEVEL_CHOOSE_LV, MakeCallback<&Listener::OnLevel>(&right));
    MessageCenter::SendMessage<int>(MessageID::UI_LEVEL_CHOOSE_LV, 1);
    EXPECT_EQ(log.Errors().size(), 1u);
    // Still the two calls from before: neither the int send nor the two listeners of the other
    // name added one.
    EXPECT_EQ(calls.size(), 2u);
}

// The walk goes by position over the live list. When view at position 0 removes itself, next moves
// down to 0 while the walk goes on to 1, which is now last. So next misses this message but gets
// the following one.
TEST_F(MessageCenterTest, ListenerRemovedDuringDeliveryMakesTheNextOneMissIt) {
    // Like the level view: its listener closes the view, which removes the listener.
    Listener view = Make("view"), next = Make("next"), last = Make("last");
    view.OnHook = [&] {
        MessageCenter::RemoveListener(MessageID::UI_LEVEL_CHOOSE_LV, MakeCallback<&Listener::OnLevel>(&view));
    };
    for (Listener* l : {&view, &next, &last}) {
        MessageCenter::AddListener(MessageID::UI_LEVEL_CHOOSE_LV, MakeCallback<&Listener::OnLevel>(l));
    }
    MessageCenter::SendMessage<uint32_t>(MessageID::UI_LEVEL_CHOOSE_LV, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"view level:2", "last level:2"}));
    calls.clear();
    MessageCenter::SendMessage<uint32_t>(MessageID::UI_LEVEL_CHOOSE_LV, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"next level:3", "last level:3"}));
}

TEST_F(MessageCenterTest, ListenerMayAddSendAndClearDuringDelivery) {
    Listener a = Make("a"), late = Make("late"), inner = Make("inner");
    MessageCenter::AddListener(MessageID::UI_TEST_1, MakeCallback<&Listener::OnNone>(&inner));
    // Listener a is registered under a second name later on, and this flag keeps its hook from
    // acting again there.
    bool once = true;
    a.OnHook = [&] {
        if (!once) return;
        once = false;
        MessageCenter::AddListener(MessageID::UI_LOAD_PROGRESS, MakeCallback<&Listener::OnProgress>(&late));
        MessageCenter::SendMessage(MessageID::UI_TEST_1);  // the lock is re-entrant
    };
    MessageCenter::AddListener(MessageID::UI_LOAD_PROGRESS, MakeCallback<&Listener::OnProgress>(&a));
    MessageCenter::SendMessage<float>(MessageID::UI_LOAD_PROGRESS, 1.0f);
    // The nested message is delivered in full before the outer walk goes on. The walk then reaches
    // late, because it was added to the end of the same list.
    EXPECT_EQ(calls, (std::vector<std::string>{"a progress:1", "inner none", "late progress:1"}));

    // Clearing the bus from inside a delivery must not pull the list from under the walk.
    calls.clear();
    late.OnHook = [] { MessageCenter::Clear(); };
    MessageCenter::AddListener(MessageID::UI_TEST_1, MakeCallback<&Listener::OnNone>(&late));
    MessageCenter::AddListener(MessageID::UI_TEST_1, MakeCallback<&Listener::OnNone>(&a));
    MessageCenter::SendMessage(MessageID::UI_TEST_1);
    // Unlike a single removal, clearing does not cut the running delivery short: a comes after the
    // listener that cleared the bus and is still called. The count of zero below shows that the
    // bus itself is empty.
    EXPECT_EQ(calls, (std::vector<std::string>{"inner none", "late none", "a none"}));
    EXPECT_EQ(MessageCenter::ListenerCount(MessageID::UI_TEST_1), 0u);
}

// A place from Join removes its listener when it ends; one handed out before a Clear stands for a
// list that is gone and must not take out the same listener registered again afterwards.
TEST_F(MessageCenterTest, JoinedListenerLeavesWithItsPlaceAndAPlaceFromBeforeAClearEndsNothing) {
    Listener a = Make("a"), b = Make("b");
    {
        const Engine::Subscription place =
            MessageCenter::Join(MessageID::UI_LEVEL_CHOOSE_LV, MakeCallback<&Listener::OnLevel>(&a));
        MessageCenter::AddListener(MessageID::UI_LEVEL_CHOOSE_LV, MakeCallback<&Listener::OnLevel>(&b));
        MessageCenter::SendMessage<uint32_t>(MessageID::UI_LEVEL_CHOOSE_LV, 1);
    }
    MessageCenter::SendMessage<uint32_t>(MessageID::UI_LEVEL_CHOOSE_LV, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a level:1", "b level:1", "b level:2"}));

    Engine::Subscription stale =
        MessageCenter::Join(MessageID::UI_TEST_1, MakeCallback<&Listener::OnNone>(&a));
    MessageCenter::Clear();
    MessageCenter::AddListener(MessageID::UI_TEST_1, MakeCallback<&Listener::OnNone>(&a));
    stale.Reset();
    EXPECT_EQ(MessageCenter::ListenerCount(MessageID::UI_TEST_1), 1u);
    EXPECT_FALSE(MessageCenter::Join(MessageID::UI_TEST_1, Callback<>()).Active());
}

TEST_F(MessageCenterTest, ListenerErrorEndsAnImmediateDelivery) {
    Listener bad = Make("bad"), after = Make("after");
    bad.OnHook = [] { throw std::runtime_error("boom"); };
    MessageCenter::AddListener(MessageID::UI_TEST_1, MakeCallback<&Listener::OnNone>(&bad));
    MessageCenter::AddListener(MessageID::UI_TEST_1, MakeCallback<&Listener::OnNone>(&after));
    // The error reaches the sender, and the listeners after the failing one are not called.
    EXPECT_THROW(MessageCenter::SendMessage(MessageID::UI_TEST_1), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"bad none"}));
    bad.OnHook = nullptr;
    MessageCenter::SendMessage(MessageID::UI_TEST_1);  // the lock was released
    // One call from the failed send plus two from this one, since both listeners are still
    // registered.
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(MessageCenterTest, QueuedDeliveryRunsOverTheListAsItIsWhenDrained) {
    Listener a = Make("a"), b = Make("b");
    // The check for listeners is made when the message is queued, so one that joins later can't
    // receive this text.
    MessageCenter::Brocast<std::string>(MessageID::UI_TEST_2, "lost");  // nobody listens yet: not queued
    EXPECT_EQ(MessageCenter::QueuedCount(), 0u);

    MessageCenter::AddListener(MessageID::UI_TEST_2, MakeCallback<&Listener::OnText>(&a));
    MessageCenter::Brocast<std::string>(MessageID::UI_TEST_2, "one");
    MessageCenter::Brocast<std::string>(MessageID::UI_TEST_2, "two");
    // Joins after both messages were queued and still gets both, because the list is read when the
    // queue is drained.
    MessageCenter::AddListener(MessageID::UI_TEST_2, MakeCallback<&Listener::OnText>(&b));
    EXPECT_TRUE(calls.empty());
    MessageCenter::ExecuteCallBack();
    // Messages run in the order they were queued, and each goes to all its listeners before the
    // next one starts.
    EXPECT_EQ(calls, (std::vector<std::string>{"a text:one", "b text:one", "a text:two", "b text:two"}));
    EXPECT_EQ(MessageCenter::QueuedCount(), 0u);
}

TEST_F(MessageCenterTest, DrainLogsAFailingDeliveryAndGoesOn) {
    Engine::LogCapture log;
    Listener a = Make("a");
    // The first call sees 1, lowers it to 0 and throws. The second lowers it to -1 and queues
    // "again". The third lowers it to -2 and does nothing, so the drain comes to an end.
    int failures = 1;
    a.OnHook = [&] {
        if (failures-- > 0) throw std::runtime_error("boom");
        // Queued while draining: runs in the same drain.
        if (failures == -1) MessageCenter::Brocast<std::string>(MessageID::UI_TEST_2, "again");
    };
    MessageCenter::AddListener(MessageID::UI_TEST_2, MakeCallback<&Listener::OnText>(&a));
    MessageCenter::Brocast<std::string>(MessageID::UI_TEST_2, "first");
    MessageCenter::Brocast<std::string>(MessageID::UI_TEST_2, "second");
    MessageCenter::ExecuteCallBack();
    EXPECT_EQ(calls, (std::vector<std::string>{"a text:first", "a text:second", "a text:again"}));
    // Only the first message failed. The logged line holds the message name, the exception's type
    // and its text.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Msg:UI_TEST_2,Error:std::runtime_error: boom"}));
}

TEST_F(MessageCenterTest, ImmediateDeliveryAllocatesNothing) {
    // Used instead of Listener, whose recorded texts could allocate memory and spoil the count.
    struct Counter {
        int Sum = 0;
        void Add(int v) { Sum += v; }
    } c1, c2;
    MessageCenter::AddListener(MessageID::UI_GAME_SKILL_CD, MakeCallback<&Counter::Add>(&c1));
    MessageCenter::AddListener(MessageID::UI_GAME_SKILL_CD, MakeCallback<&Counter::Add>(&c2));
    // Starts after the listeners are registered, so only the sends are measured.
    Gobble::Test::AllocScope scope;
    for (int i = 1; i <= 10; ++i) MessageCenter::SendMessage<int>(MessageID::UI_GAME_SKILL_CD, i);
    EXPECT_EQ(scope.Count(), 0u);
    // The sum of 1 to 10 is 55, which shows that each counter got each message once.
    EXPECT_EQ(c1.Sum, 55);
    EXPECT_EQ(c2.Sum, 55);
}

}  // namespace
