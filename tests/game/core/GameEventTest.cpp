#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/GameEvent.h"
#include "tests/support/AllocCounter.h"

namespace Extend::Event {
namespace {

struct Listener {
    std::vector<std::string>* Log = nullptr;
    std::string Name;
    GameEvent<int>* Event = nullptr;
    Listener* Other = nullptr;  // the listener this one removes or adds

    void OnValue(int v) { Log->push_back(Name + std::to_string(v)); }
    void OnValueRemoveOther(int v) {
        Log->push_back(Name + std::to_string(v));
        Event->Remove(Callback<int>::Bind<&Listener::OnValue>(Other));
    }
    void OnValueAddOther(int v) {
        Log->push_back(Name + std::to_string(v));
        Event->Add(Callback<int>::Bind<&Listener::OnValue>(Other));
    }
    void OnValueRaiseAgain(int v) {
        Log->push_back(Name + std::to_string(v));
        if (v == 1) Event->Invoke(2);
    }
    void OnValueThrow(int v) {
        Log->push_back(Name + std::to_string(v));
        throw std::runtime_error("listener failed");
    }
};

TEST(GameEvent, DeliversInJoinOrderAndLeavesByIdentity) {
    std::vector<std::string> log;
    GameEvent<int> ev;
    Listener a{&log, "a"}, b{&log, "b"};
    ev.Add(Callback<int>::Bind<&Listener::OnValue>(&a));
    ev.Add(Callback<int>::Bind<&Listener::OnValue>(&b));
    ev.Invoke(1);
    ev.Remove(Callback<int>::Bind<&Listener::OnValue>(&a));  // made anew: equal to the first
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
}

// The level's teardown on the winning eat removes later weight listeners while the weight is
// being delivered; they must still see that weight, and only that one.
TEST(GameEvent, ListenerRemovedDuringADeliveryStillHearsItButNotTheNext) {
    std::vector<std::string> log;
    GameEvent<int> ev;
    Listener b{&log, "b"};
    Listener a{&log, "a", &ev, &b};
    ev.Add(Callback<int>::Bind<&Listener::OnValueRemoveOther>(&a));
    ev.Add(Callback<int>::Bind<&Listener::OnValue>(&b));
    ev.Invoke(1);
    EXPECT_EQ(ev.Count(), 1u);
    EXPECT_FALSE(ev.Contains(Callback<int>::Bind<&Listener::OnValue>(&b)));
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a2"}));
}

TEST(GameEvent, ListenerAddedDuringADeliveryFirstHearsTheNext) {
    std::vector<std::string> log;
    GameEvent<int> ev;
    Listener b{&log, "b"};
    Listener a{&log, "a", &ev, &b};
    ev.Add(Callback<int>::Bind<&Listener::OnValueAddOther>(&a));
    ev.Invoke(1);
    ev.Remove(Callback<int>::Bind<&Listener::OnValueAddOther>(&a));
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b2"}));
}

TEST(GameEvent, RaiseFromInsideAListenerGoesToTheListenersPresentThen) {
    std::vector<std::string> log;
    GameEvent<int> ev;
    Listener b{&log, "b"};
    Listener a{&log, "a", &ev};
    ev.Add(Callback<int>::Bind<&Listener::OnValueRaiseAgain>(&a));
    ev.Add(Callback<int>::Bind<&Listener::OnValue>(&b));
    ev.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b2", "b1"}));
}

TEST(GameEvent, ThrowingListenerEndsTheDeliveryAndLeavesTheEventUsable) {
    std::vector<std::string> log;
    GameEvent<int> ev;
    Listener a{&log, "a"}, b{&log, "b"};
    ev.Add(Callback<int>::Bind<&Listener::OnValueThrow>(&a));
    ev.Add(Callback<int>::Bind<&Listener::OnValue>(&b));
    EXPECT_THROW(ev.Invoke(1), std::runtime_error);
    // Out of the delivery again: a removal takes effect at once and the next raise is normal.
    ev.Remove(Callback<int>::Bind<&Listener::OnValueThrow>(&a));
    EXPECT_EQ(ev.Count(), 1u);
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b2"}));
}

TEST(GameEvent, RaisingAllocatesNothing) {
    std::vector<std::string> log;
    log.reserve(16);
    GameEvent<int> ev;
    Listener b{&log, "b"};
    Listener a{&log, "a", &ev, &b};
    ev.Add(Callback<int>::Bind<&Listener::OnValueRemoveOther>(&a));
    ev.Add(Callback<int>::Bind<&Listener::OnValue>(&b));
    const Gobble::Test::AllocScope scope;
    ev.Invoke(1);  // with a removal inside
    ev.Invoke(2);
    // Each log line is short enough to stay inside the string; only the event is measured.
    EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
}  // namespace Extend::Event
