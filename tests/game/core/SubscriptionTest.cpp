// The place a listener holds in an event (Engine::Subscription, from GameEvent::Join): each case
// joins two listeners through their places, acts on the places and raises; the table says what the
// listeners heard and how many listeners the event still holds.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"
#include "game/core/GameEvent.h"
#include "tests/support/AllocCounter.h"

namespace Extend::Event {
namespace {

using Engine::Subscription;
using Engine::Subscriptions;

struct Ear {
    std::vector<std::string>* Log = nullptr;
    std::string Name;
    std::function<void()> OnHeard;  // acts from inside the delivery

    void OnValue(int v) {
        Log->push_back(Name + std::to_string(v));
        if (OnHeard) OnHeard();
    }
    Callback<int> Fn() { return MakeCallback<&Ear::OnValue>(this); }
};

struct Scene {
    std::vector<std::string> Log;
    std::optional<GameEvent<int>> Ev{std::in_place};
    Ear A{&Log, "a"};
    Ear B{&Log, "b"};
    Subscription PlaceA;
    Subscription PlaceB;

    Scene() {
        PlaceA = Ev->Join(A.Fn());
        PlaceB = Ev->Join(B.Fn());
    }
    void Raise(int v) {
        if (Ev) Ev->Invoke(v);
    }
};

struct Case {
    const char* Name;
    void (*Act)(Scene&);
    std::vector<std::string> Heard;
    size_t Left;  // listeners the event holds at the end
};

const Case kCases[] = {
    {"an ended place takes its listener out",
     [](Scene& s) {
         s.PlaceA.Reset();
         s.Raise(1);
     },
     {"b1"},
     1},
    {"ending twice takes out one join only",
     [](Scene& s) {
         s.Ev->Add(s.A.Fn());  // a second join, by hand
         s.PlaceA.Reset();
         s.PlaceA.Reset();
         s.Raise(1);
     },
     {"a1", "b1"},
     2},
    {"moved: the new holder ends it, the old one nothing",
     [](Scene& s) {
         Subscription moved = std::move(s.PlaceA);
         s.PlaceA.Reset();
         s.Raise(1);
         moved.Reset();
         s.Raise(2);
     },
     {"a1", "b1", "b2"},
     1},
    {"moved over a live place: that one ends first",
     [](Scene& s) {
         s.PlaceB = std::move(s.PlaceA);
         s.Raise(1);
     },
     {"a1"},
     1},
    {"moved into a vector that grows: each still ends its own",
     [](Scene& s) {
         std::vector<Subscription> held;
         held.push_back(std::move(s.PlaceA));
         held.push_back(std::move(s.PlaceB));  // moves the first one on
         held.front().Reset();
         s.Raise(1);
     },
     {"b1"},
     0},
    {"outlived its event: ending it afterwards touches nothing",
     [](Scene& s) {
         s.Ev.reset();
         EXPECT_FALSE(s.PlaceA.Active());
         s.PlaceA.Reset();
         s.Ev.emplace();  // likely at the same address
         s.Ev->Add(s.A.Fn());
         s.PlaceA = Subscription();
         s.Raise(1);
     },
     {"a1"},
     1},
    {"after Clear the places end nothing",
     [](Scene& s) {
         s.Ev->Clear();
         s.Ev->Add(s.A.Fn());
         s.PlaceA.Reset();
         s.Raise(1);
     },
     {"a1"},
     1},
    {"ended by another listener during a delivery: hears that raise, not the next",
     [](Scene& s) {
         s.A.OnHeard = [&s] { s.PlaceB.Reset(); };
         s.Raise(1);
         s.Raise(2);
     },
     {"a1", "b1", "a2"},
     1},
    {"a listener that ends its own place while it is raised",
     [](Scene& s) {
         s.A.OnHeard = [&s] { s.PlaceA.Reset(); };
         s.Raise(1);
         s.Raise(2);
     },
     {"a1", "b1", "b2"},
     1},
    {"a holder destroyed during a delivery",
     [](Scene& s) {
         auto holder = std::make_unique<Subscriptions>();
         holder->Keep(std::move(s.PlaceA));
         holder->Keep(std::move(s.PlaceB));
         s.A.OnHeard = [&holder] { holder.reset(); };
         s.Raise(1);
         s.Raise(2);
     },
     {"a1", "b1"},
     0},
    {"a holder's Clear ends every place it keeps, past the ones it holds in place",
     [](Scene& s) {
         Subscriptions holder;
         holder.Keep(std::move(s.PlaceA));
         holder.Keep(std::move(s.PlaceB));
         for (int i = 0; i < 6; ++i) holder.Keep(s.Ev->Join(s.A.Fn()));
         EXPECT_EQ(holder.Count(), 8u);
         holder.Clear();
         EXPECT_EQ(holder.Count(), 0u);
         s.Raise(1);
     },
     {},
     0},
    {"an empty callback joins nothing",
     [](Scene& s) {
         s.PlaceA = s.Ev->Join(Callback<int>());
         EXPECT_FALSE(s.PlaceA.Active());
         s.Raise(1);
     },
     {"b1"},
     1},
};

TEST(Subscription, CasesOfThePlaceAListenerHolds) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name);
        Scene s;
        c.Act(s);
        EXPECT_EQ(s.Log, c.Heard);
        if (s.Ev) {
            EXPECT_EQ(s.Ev->Count(), c.Left);
        }
    }
}

// A holder keeps its places where it can: one whose event went is used again, so an object that
// joins anew for each level keeps no more than it holds at once.
TEST(Subscription, JoiningAnewEachLevelReusesTheHoldersPlacesAndAllocatesNothing) {
    std::vector<std::string> log;
    log.reserve(64);
    Ear a{&log, "a"};
    Subscriptions holder;
    size_t allocations = 0;
    for (int level = 0; level < 3; ++level) {
        GameEvent<int> ev;
        ev.Add(a.Fn());  // room for the joins below: the event keeps what its list once held
        for (int i = 0; i < 5; ++i) ev.Add(a.Fn());
        ev.Clear();
        const Gobble::Test::AllocScope scope;
        for (int i = 0; i < 6; ++i) holder.Keep(ev.Join(a.Fn()));
        ev.Invoke(level);
        if (level > 0) allocations += scope.Count();  // the first level gives the holder its room
        EXPECT_EQ(holder.Count(), 6u);
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(holder.Count(), 0u);  // the last level's event went
}

}  // namespace
}  // namespace Extend::Event
