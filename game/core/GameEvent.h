#pragma once
// A multicast event of the game logic (OnLevelStart, OnWeightChange, OnGameLayerChange, the
// pointer events): listeners join and leave in pairs and hear it in join order. A listener that
// leaves during a delivery is not called afterwards; one that joins during a delivery is first
// called on the next one. Raising allocates nothing.

#include <algorithm>
#include <vector>

#include "game/core/Callback.h"

namespace Extend::Event {

template <class... Args>
class GameEvent {
public:
    using Listener = Callback<Args...>;

    // An empty callback is ignored. Joining twice means hearing it twice, as with multicast delegates.
    void Add(const Listener& listener) {
        if (listener) _listeners.push_back(listener);
    }
    // Removes the last joined copy of the listener; no effect when absent.
    void Remove(const Listener& listener) {
        for (size_t i = _listeners.size(); i-- > 0;) {
            if (_listeners[i] == listener) {
                if (_depth > 0) {
                    _listeners[i] = Listener();
                    _dirty = true;
                } else {
                    _listeners.erase(_listeners.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return;
            }
        }
    }
    bool Contains(const Listener& listener) const {
        return std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end();
    }
    void Clear() {
        if (_depth > 0) {
            for (auto& l : _listeners) l = Listener();
            _dirty = true;
        } else {
            _listeners.clear();
        }
    }
    size_t Count() const {
        return static_cast<size_t>(std::count_if(_listeners.begin(), _listeners.end(), [](const Listener& l) { return static_cast<bool>(l); }));
    }

    void Invoke(const Args&... args) {
        ++_depth;
        const size_t n = _listeners.size();
        for (size_t i = 0; i < n && i < _listeners.size(); ++i) {
            Listener l = _listeners[i];
            if (l) l(args...);
        }
        if (--_depth == 0 && _dirty) {
            std::erase_if(_listeners, [](const Listener& l) { return !l; });
            _dirty = false;
        }
    }

private:
    std::vector<Listener> _listeners;
    int _depth = 0;
    bool _dirty = false;
};

}  // namespace Extend::Event
