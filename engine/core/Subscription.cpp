/*
 * Keeps each live subscription in its source's doubly linked list, so either side can go first.
 * Destroying or resetting a subscription unlinks it and calls its end function; when the source
 * goes first, it empties the list and the leftovers end nothing. Moves splice the new object into
 * the old one's place.
 */
#include "engine/core/Subscription.h"

#include <algorithm>
#include <utility>

namespace Engine {

void SubscriptionSource::DetachAll() {
    // `next` is read first because the loop clears each node's links. A null `_end` turns later
    // Reset calls into no-ops.
    for (Subscription* s = _first; s;) {
        Subscription* next = s->_next;
        s->_source = nullptr;
        s->_prev = s->_next = nullptr;
        s->_end = nullptr;
        s = next;
    }
    _first = nullptr;
}

void Subscription::Link(SubscriptionSource& source) {
    _source = &source;
    _prev = nullptr;
    _next = source._first;
    if (_next) _next->_prev = this;
    source._first = this;
}

void Subscription::Unlink() {
    if (!_source) return;
    if (_prev) {
        _prev->_next = _next;
    } else {
        _source->_first = _next;
    }
    if (_next) _next->_prev = _prev;
    _prev = _next = nullptr;
    _source = nullptr;
}

// Expects this object to be in no list; move assignment calls Reset first for that reason.
void Subscription::TakeFrom(Subscription& other) noexcept {
    _end = std::exchange(other._end, nullptr);
    _key = other._key;
    _source = std::exchange(other._source, nullptr);
    _prev = std::exchange(other._prev, nullptr);
    _next = std::exchange(other._next, nullptr);
    // This object takes the other's place in its source's list.
    if (_prev) {
        _prev->_next = this;
    } else if (_source) {
        _source->_first = this;
    }
    if (_next) _next->_prev = this;
}

void Subscription::Reset() noexcept {
    if (!_end) return;
    SubscriptionSource* source = _source;
    // Clearing `_end` and unlinking before the call makes a nested Reset return at once.
    const EndFn end = std::exchange(_end, nullptr);
    Unlink();
    end(source, _key.data());
}

void Subscriptions::Keep(Subscription subscription) {
    if (!subscription) return;
    for (Subscription& s : _inPlace) {
        if (!s) {
            s = std::move(subscription);
            return;
        }
    }
    for (Subscription& s : _more) {
        if (!s) {
            s = std::move(subscription);
            return;
        }
    }
    // Growth moves the elements, and TakeFrom repairs their list links.
    _more.push_back(std::move(subscription));
}

void Subscriptions::Clear() noexcept {
    for (Subscription& s : _more) s.Reset();
    for (Subscription& s : _inPlace) s.Reset();
}

size_t Subscriptions::Count() const {
    const auto active = [](const Subscription& s) { return s.Active(); };
    return static_cast<size_t>(std::count_if(_inPlace.begin(), _inPlace.end(), active) +
                               std::count_if(_more.begin(), _more.end(), active));
}

}  // namespace Engine
