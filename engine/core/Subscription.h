#pragma once
// A listener's place in one event, held as an object: when the holder destroys it (or calls
// Reset), the listener leaves the event again. A class that joins events keeps what they hand back
// in one member, a Subscription or a Subscriptions, and its joins end with it whichever way it goes;
// no flag remembers whether it joined and no leave is written beside each join.
//
//   _joins.Keep(player->OnWeightChange.Join(MakeCallback<&LevelGoal::OnWeightChange>(this)));
//   _joins.Clear();  // or nothing: the member's end leaves them
//
// Move-only: a place has one holder. The event keeps the live subscriptions it handed out
// (SubscriptionSource) and lets them go when it ends first, so a subscription that outlives its
// event ends nothing. Leaving goes through the event's own remove, with its rules: one that leaves
// while the event is being raised is treated as that event treats a removal then. Making, moving and
// ending one allocate nothing. Main thread only, like the events that hand them out.

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

namespace Engine {

class Subscription;

// Kept by an event that hands out subscriptions (as a base): its live subscriptions, so that they
// end nothing once the event is gone, or once it dropped all its listeners by other means.
// Neither copied nor moved with the event: a place belongs to the one event it was made by.
class SubscriptionSource {
public:
    SubscriptionSource() = default;
    SubscriptionSource(const SubscriptionSource&) = delete;
    SubscriptionSource& operator=(const SubscriptionSource&) = delete;
    ~SubscriptionSource() { DetachAll(); }

protected:
    // The listeners left by other means (the event was cleared): the live subscriptions stop
    // standing for them and end nothing.
    void DetachAll();

private:
    friend class Subscription;
    Subscription* _first = nullptr;
};

class Subscription {
public:
    // How an event takes a listener out again: `source` is the event's SubscriptionSource (nullptr
    // for an untracked one), `key` the bytes of what it was given at the join.
    using EndFn = void (*)(SubscriptionSource* source, const void* key);
    static constexpr size_t kKeySize = 48;

    Subscription() = default;
    Subscription(Subscription&& other) noexcept { TakeFrom(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // The listener leaves now; nothing when it already left, was moved away or its event is gone.
    void Reset() noexcept;
    // Still standing for a listener in its event.
    bool Active() const { return _end != nullptr; }
    explicit operator bool() const { return Active(); }

    // For events: a place that ends by calling end(source, &key). With a source, the place is one
    // of its live subscriptions and ends nothing once the source lets it go; without one (an event
    // that lives for the program), `end` must cope with a listener that is no longer there.
    template <class Key>
    static Subscription Make(SubscriptionSource* source, EndFn end, const Key& key) {
        static_assert(std::is_trivially_copyable_v<Key>, "a key is copied as bytes");
        static_assert(sizeof(Key) <= kKeySize && alignof(Key) <= alignof(std::max_align_t),
                      "a key fits in place");
        Subscription s;
        s._end = end;
        std::memcpy(s._key.data(), &key, sizeof(Key));
        if (source) s.Link(*source);
        return s;
    }
    // The key given to Make, for an EndFn.
    template <class Key>
    static Key KeyOf(const void* key) {
        Key k;
        std::memcpy(&k, key, sizeof(Key));
        return k;
    }

private:
    friend class SubscriptionSource;

    void Link(SubscriptionSource& source);
    void Unlink();
    void TakeFrom(Subscription& other) noexcept;

    SubscriptionSource* _source = nullptr;
    Subscription* _prev = nullptr;  // the source's list of live ones
    Subscription* _next = nullptr;
    EndFn _end = nullptr;  // nullptr: stands for nothing
    // As aligned as any key: a 64-bit count beside pointers is wider than a pointer on 32-bit targets.
    alignas(std::max_align_t) std::array<unsigned char, kKeySize> _key{};
};

// The subscriptions one object holds, ended together by Clear or by its own end. A few fit in place; more go
// to a list on the heap. The places of ones that ended on their own (their event went) are used again, so
// joining anew each level does not grow it.
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions() { Clear(); }

    // An ended subscription is dropped.
    void Keep(Subscription subscription);
    void Clear() noexcept;
    // The ones still standing for a listener.
    size_t Count() const;
    bool Empty() const { return Count() == 0; }

private:
    static constexpr size_t kInPlace = 4;
    std::array<Subscription, kInPlace> _inPlace;
    std::vector<Subscription> _more;
};

}  // namespace Engine
