#pragma once
// A multicast event: handlers run in subscription order. A handler may subscribe or unsubscribe
// handlers while the event runs; one added then first runs on the next invocation, one removed
// does not run again.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace BT {

template <class... Args>
class BBEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns the id that Unsubscribe takes; never 0.
    uint32_t Subscribe(Handler handler) {
        if (!handler) return 0;
        const uint32_t id = ++_lastId;
        if (!_handlers) _handlers = std::make_unique<std::deque<Entry>>();
        _handlers->push_back({id, std::move(handler)});
        return id;
    }

    void Unsubscribe(uint32_t id) {
        if (!_handlers) return;
        for (auto& h : *_handlers)
            if (h.Id == id) h.Id = 0;  // removed for good at the end of the current invocation
        if (_depth == 0) Compact();
    }

    void Invoke(Args... args) {
        if (!_handlers) return;
        ++_depth;
        const size_t count = _handlers->size();
        for (size_t i = 0; i < count; ++i)
            if ((*_handlers)[i].Id != 0) (*_handlers)[i].Fn(args...);
        if (--_depth == 0) Compact();
    }

    size_t Count() const {
        size_t n = 0;
        if (_handlers)
            for (const auto& h : *_handlers) n += h.Id != 0 ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        uint32_t Id;
        Handler Fn;
    };
    void Compact() {
        std::erase_if(*_handlers, [](const Entry& e) { return e.Id == 0; });
    }

    // A deque keeps a running handler in place when another one subscribes during the call. It is
    // made on the first subscription: most blackboards never get a handler.
    std::unique_ptr<std::deque<Entry>> _handlers;
    uint32_t _lastId = 0;
    int _depth = 0;
};

}  // namespace BT
