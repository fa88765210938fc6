#pragma once
// A multicast event: handlers run in subscription order. A handler may subscribe or unsubscribe
// handlers while the event runs; one added then first runs on the next invocation, one removed
// does not run again. Join is Subscribe that hands back the handler's place (an
// Engine::Subscription): the handler is unsubscribed when the place ends, unless the event went first.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Subscription.h"

namespace BT {

template <class... Args>
class BBEvent : private Engine::SubscriptionSource {
public:
    using Handler = std::function<void(Args...)>;

    // The handlers and their bookkeeping: made on the first subscription, in storage lent by the
    // owner of the event when it has some (Lend), else on the heap.
    class Handlers {
    public:
        uint32_t Subscribe(Handler handler) {
            const uint32_t id = ++_lastId;
            // The first place is used only while nothing is queued behind it, so calls stay in
            // subscription order.
            if (!_first.Fn && (!_more || _more->empty())) {
                _first = {id, std::move(handler)};
                return id;
            }
            if (!_more) _more = std::make_unique<std::deque<Entry>>();
            _more->push_back({id, std::move(handler)});
            return id;
        }

        void Unsubscribe(uint32_t id) {
            if (_first.Id == id) _first.Id = 0;  // removed for good at the end of the current invocation
            if (_more)
                for (auto& h : *_more)
                    if (h.Id == id) h.Id = 0;
            if (_depth == 0) Compact();
        }

        void Invoke(Args... args) {
            // Handlers subscribed during the call first run on the next one.
            const bool first = _first.Id != 0;
            const size_t count = _more ? _more->size() : 0;
            if (!first && count == 0) return;
            ++_depth;
            if (first && _first.Id != 0) _first.Fn(args...);
            for (size_t i = 0; i < count; ++i)
                if ((*_more)[i].Id != 0) (*_more)[i].Fn(args...);
            if (--_depth == 0) Compact();
        }

        size_t Count() const {
            size_t n = _first.Id != 0 ? 1 : 0;
            if (_more)
                for (const auto& h : *_more) n += h.Id != 0 ? 1 : 0;
            return n;
        }

    private:
        struct Entry {
            uint32_t Id = 0;
            Handler Fn;
        };
        void Compact() {
            if (_first.Id == 0) _first.Fn = nullptr;
            if (_more) std::erase_if(*_more, [](const Entry& e) { return e.Id == 0; });
        }

        // The first handler is kept in place (a tree's one subscriber costs no allocation); later
        // ones in a deque, which keeps a running handler in place when another one subscribes
        // during the call, made on first need.
        Entry _first;
        std::unique_ptr<std::deque<Entry>> _more;
        uint32_t _lastId = 0;
        int _depth = 0;
    };

    BBEvent() = default;
    BBEvent(const BBEvent&) = delete;
    BBEvent& operator=(const BBEvent&) = delete;
    ~BBEvent() {
        if (_handlers && _handlers == _storage)
            std::destroy_at(_handlers);
        else
            std::default_delete<Handlers>()(_handlers);
    }

    // Storage of sizeof(Handlers) bytes, aligned for it, that the handlers take when they are made;
    // kept alive by the caller for the event's lifetime. Only before the first subscription.
    void Lend(void* storage) {
        if (_handlers) return;
        _storage = storage;
    }
    bool HasHandlers() const { return _handlers != nullptr; }

    // Returns the id that Unsubscribe takes; never 0.
    uint32_t Subscribe(Handler handler) {
        if (!handler) return 0;
        if (!_handlers) {
            if (_storage) {
                _handlers = std::construct_at(static_cast<Handlers*>(_storage));
            } else {
                _handlers = std::make_unique<Handlers>().release();
            }
        }
        return _handlers->Subscribe(std::move(handler));
    }

    void Unsubscribe(uint32_t id) {
        if (_handlers) _handlers->Unsubscribe(id);
    }

    // Subscribe, and the place that unsubscribes the handler when it ends. An empty one joins nothing.
    [[nodiscard]] Engine::Subscription Join(Handler handler) {
        const uint32_t id = Subscribe(std::move(handler));
        if (id == 0) return {};
        return Engine::Subscription::Make(static_cast<Engine::SubscriptionSource*>(this), &Leave, id);
    }

    void Invoke(Args... args) {
        if (_handlers) _handlers->Invoke(args...);
    }

    size_t Count() const { return _handlers ? _handlers->Count() : 0; }

private:
    static void Leave(Engine::SubscriptionSource* source, const void* key) {
        static_cast<BBEvent*>(source)->Unsubscribe(Engine::Subscription::KeyOf<uint32_t>(key));
    }

    Handlers* _handlers = nullptr;  // owned: in the lent storage when it is there, else a heap block
    void* _storage = nullptr;
};

}  // namespace BT
