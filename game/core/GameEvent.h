#pragma once
// A multicast event of the game logic (OnLevelStart, OnWeightChange, OnGameLayerChange, the
// pointer events): listeners join and leave in pairs and hear it in join order.
//
// A raise goes to exactly the listeners present when it was raised: one that leaves during the
// delivery still hears it (so on the eat that completes a level, everything that listened to the
// weight sees the final weight even though the level's teardown removes them on the way), and one
// that joins during the delivery first hears the next raise. A raise from inside a listener is
// delivered at once, to the listeners present at that inner raise. Raising allocates nothing; a
// listener that throws ends the delivery and leaves the event usable.
//
// Join is Add that hands back the listener's place (an Engine::Subscription): the listener leaves
// through Remove when the place ends, unless the event went first or dropped it with Clear.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Subscription.h"
#include "game/core/Callback.h"

namespace Extend::Event {

template <class... Args>
class GameEvent : private Engine::SubscriptionSource {
public:
    using Listener = Callback<Args...>;

    // An empty callback is ignored. A listener that joins twice is held twice and hears every
    // raise twice; each Remove takes away one of its joins.
    void Add(const Listener& listener) {
        if (listener) _listeners.push_back(Entry{listener, ++_clock, kPresent});
    }
    // Removes the last joined copy of the listener; no effect when absent. During a delivery the
    // entry stays in place, marked, until the outermost delivery ends.
    void Remove(const Listener& listener) {
        for (size_t i = _listeners.size(); i-- > 0;) {
            Entry& e = _listeners[i];
            if (e.Left != kPresent || !(e.Fn == listener)) continue;
            if (_depth > 0) {
                e.Left = ++_clock;
                _dirty = true;
            } else {
                _listeners.erase(_listeners.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return;
        }
    }
    // Add, and the place that Removes the listener when it ends. An empty callback joins nothing.
    [[nodiscard]] Engine::Subscription Join(const Listener& listener) {
        if (!listener) return {};
        Add(listener);
        return Engine::Subscription::Make(static_cast<Engine::SubscriptionSource*>(this), &Leave, listener);
    }
    bool Contains(const Listener& listener) const {
        return std::any_of(_listeners.begin(), _listeners.end(),
                           [&](const Entry& e) { return e.Left == kPresent && e.Fn == listener; });
    }
    // Every listener leaves; the places handed out by Join end nothing afterwards.
    void Clear() {
        DetachAll();
        if (_depth > 0) {
            for (Entry& e : _listeners)
                if (e.Left == kPresent) e.Left = ++_clock;
            _dirty = true;
        } else {
            _listeners.clear();
        }
    }
    // Room for n listeners in all (present or joining), so that joins up to then allocate nothing.
    void Reserve(size_t n) { _listeners.reserve(n); }
    size_t Count() const {
        return static_cast<size_t>(std::count_if(_listeners.begin(), _listeners.end(),
                                                 [](const Entry& e) { return e.Left == kPresent; }));
    }

    void Invoke(const Args&... args) {
        const uint64_t raised = ++_clock;
        // Restores the depth and compacts on every way out, a throwing listener included.
        const DepthGuard guard(*this);
        // Entries are only appended while a delivery runs, so the ones present at the raise are the
        // first `count`, and an entry's place does not move until the outermost delivery ends.
        const size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i) {
            const Entry& e = _listeners[i];
            if (e.Joined > raised || e.Left < raised) continue;
            const Listener l = e.Fn;  // a copy: the listener may grow the list
            l(args...);
        }
    }

private:
    static void Leave(Engine::SubscriptionSource* source, const void* key) {
        static_cast<GameEvent*>(source)->Remove(Engine::Subscription::KeyOf<Listener>(key));
    }

    static constexpr uint64_t kPresent = std::numeric_limits<uint64_t>::max();

    struct Entry {
        Listener Fn;
        uint64_t Joined = 0;       // clock value when it joined
        uint64_t Left = kPresent;  // clock value when it left during a delivery
    };

    struct DepthGuard {
        explicit DepthGuard(GameEvent& ev) : Ev(ev) { ++Ev._depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
        ~DepthGuard() {
            if (--Ev._depth == 0 && Ev._dirty) {
                std::erase_if(Ev._listeners, [](const Entry& e) { return e.Left != kPresent; });
                Ev._dirty = false;
            }
        }
        GameEvent& Ev;
    };

    std::vector<Entry> _listeners;
    uint64_t _clock = 0;  // orders joins, leaves and raises
    int _depth = 0;
    bool _dirty = false;
};

}  // namespace Extend::Event
