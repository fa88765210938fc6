#pragma once
// A multicast event (a button's click, a slider's value change). Listeners are called in the order
// they joined. A listener may join or leave while the event runs: one that leaves is not called
// afterwards, one that joins is called from the next Invoke on. Invoking allocates nothing.
//
//   int id = button->OnClick.AddListener([this] { Start(); });
//   button->OnClick.RemoveListener(id);
//
// Join is AddListener that hands back the listener's place (a Subscription): it leaves when the
// place ends, unless the event went first or dropped it with RemoveAllListeners.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"

namespace Engine {

template <class... Args>
class UIEvent : private SubscriptionSource {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener; ids are never 0 and never reused by one event.
    int AddListener(Listener listener) {
        if (!listener) return 0;
        const int id = ++_lastId;
        _listeners.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    // False when no listener has that id (already removed, say).
    bool RemoveListener(int id) {
        for (auto& l : _listeners) {
            if (l.Id != id || !l.Fn) continue;
            if (_depth > 0) {
                l.Fn = nullptr;  // compacted when the outermost Invoke ends
                _dirty = true;
            } else {
                _listeners.erase(_listeners.begin() + (&l - _listeners.data()));
            }
            return true;
        }
        return false;
    }
    // AddListener, and the place that removes the listener when it ends. An empty one joins nothing.
    [[nodiscard]] Subscription Join(Listener listener) {
        const int id = AddListener(std::move(listener));
        if (id == 0) return {};
        return Subscription::Make(static_cast<SubscriptionSource*>(this), &Leave, id);
    }
    // Every listener leaves; the places handed out by Join end nothing afterwards.
    void RemoveAllListeners() {
        DetachAll();
        if (_depth > 0) {
            for (auto& l : _listeners) l.Fn = nullptr;
            _dirty = true;
        } else {
            _listeners.clear();
        }
    }
    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto& l : _listeners) n += l.Fn ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++_depth;
        const size_t count = _listeners.size();  // joiners wait for the next Invoke
        for (size_t i = 0; i < count; ++i) {
            if (!_listeners[i].Fn) continue;
            // Held while it runs: the listener may remove itself, or add listeners that move the list.
            std::shared_ptr<Listener> fn = _listeners[i].Fn;
            (*fn)(args...);
        }
        if (--_depth == 0 && _dirty) {
            std::erase_if(_listeners, [](const Entry& e) { return !e.Fn; });
            _dirty = false;
        }
    }

private:
    static void Leave(SubscriptionSource* source, const void* key) {
        static_cast<UIEvent*>(source)->RemoveListener(Subscription::KeyOf<int>(key));
    }

    struct Entry {
        int Id;
        std::shared_ptr<Listener> Fn;
    };
    std::vector<Entry> _listeners;
    int _lastId = 0;
    int _depth = 0;
    bool _dirty = false;
};

}  // namespace Engine
