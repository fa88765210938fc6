#include "game/core/GameEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Extend::Event {
namespace {

struct Listener {
    std::vector<std::string>* Log = nullptr;
    std::string Name;
    GameEvent<int>* Event = nullptr;
    void OnValue(int v) { Log->push_back(Name + std::to_string(v)); }
    void OnValueLeave(int v) {
        Log->push_back(Name + std::to_string(v));
        Event->Remove(Callback<int>::Bind<&Listener::OnValueLeave>(this));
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

TEST(GameEvent, ListenerLeavingDuringDeliveryIsNotCalledAgain) {
    std::vector<std::string> log;
    GameEvent<int> ev;
    Listener a{&log, "a", &ev}, b{&log, "b"};
    ev.Add(Callback<int>::Bind<&Listener::OnValueLeave>(&a));
    ev.Add(Callback<int>::Bind<&Listener::OnValue>(&b));
    ev.Invoke(1);
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(ev.Count(), 1u);
}

}  // namespace
}  // namespace Extend::Event
