#pragma once
// A tree's store of values under integer keys, shared by its nodes. Two kinds of entries share
// one map:
//   - reference entries, stored by SetData and read by GetReferenceData<T> (the owner creature's
//     handle, a path, a tree asset's initial variables);
//   - value entries, a V2CType<T> wrapper created by the first SetValueData<T> and rewritten in
//     place by every later one, read by GetValueData<T>. Values written on every physics step
//     (the movement force) therefore never allocate.
// Reads never fail loudly: a missing key or an entry of another kind logs and yields a default.
// Types match exactly: an entry written as float is not read as double. A reference entry holding
// an empty pointer or a handle to a destroyed object counts as absent.
// The blackboard also carries two contact events that the agent raises between updates.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/bt/blackboard/BBEvent.h"

namespace Engine {
class Collider2D;
struct Collision2D;
}  // namespace Engine

namespace BT {

// One address per stored C++ type: a cheap exact type test without comparing type names.
template <class T>
struct BBTypeTag {
    static constexpr char Id = 0;
};
template <class T>
constexpr const void* BBTypeId() {
    return &BBTypeTag<T>::Id;
}

// One entry of a blackboard.
class BBValue {
public:
    virtual ~BBValue() = default;
    BBValue(const BBValue&) = delete;
    BBValue& operator=(const BBValue&) = delete;

    const void* TypeId() const { return _typeId; }
    bool IsValueEntry() const { return _isValueEntry; }
    // An empty pointer, an empty handle or a handle to a destroyed object.
    virtual bool IsNull() const { return false; }

protected:
    BBValue(const void* typeId, bool isValueEntry) : _typeId(typeId), _isValueEntry(isValueEntry) {}

private:
    const void* _typeId;
    bool _isValueEntry;
};

// The wrapper of a value entry; its one field is rewritten in place.
template <class T>
class V2CType final : public BBValue {
public:
    explicit V2CType(T value) : BBValue(BBTypeId<V2CType<T>>(), true), Value(std::move(value)) {}
    T Value;
};

// A reference entry: any object stored unchanged.
template <class T>
class BBReference final : public BBValue {
public:
    explicit BBReference(T value) : BBValue(BBTypeId<T>(), false), Value(std::move(value)) {}
    bool IsNull() const override {
        if constexpr (!std::is_arithmetic_v<T> && !std::is_enum_v<T> &&
                      std::is_constructible_v<bool, const T&>)
            return !static_cast<bool>(Value);
        else
            return false;
    }
    T Value;
};

class IBlackboard {
public:
    virtual ~IBlackboard() = default;
    // Stores an entry under key, replacing whatever entry the key had.
    virtual void SetData(int32_t key, std::unique_ptr<BBValue> value) = 0;
    // The entry of the key; logs and returns nullptr when the key has none.
    virtual BBValue* GetData(int32_t key) = 0;
    virtual bool ContainData(int32_t key) const = 0;
};

class Blackboard final : public IBlackboard {
public:
    Blackboard() = default;
    explicit Blackboard(size_t capacity) { Reserve(capacity); }
    Blackboard(const Blackboard&) = delete;
    Blackboard& operator=(const Blackboard&) = delete;
    ~Blackboard() override;

    void SetData(int32_t key, std::unique_ptr<BBValue> value) override { Store(key, value.release()); }
    BBValue* GetData(int32_t key) override { return GetMapValue(key); }
    bool ContainData(int32_t key) const override { return Find(key) != nullptr; }

    // A reference entry. Writing the same type again reuses the entry.
    template <class T>
    void SetData(int32_t key, T&& value) {
        using V = std::decay_t<T>;
        // A key may hold an entry stored empty (a variable without a text form): written anew.
        if (Slot* s = Find(key); s && s->Value && s->Value->TypeId() == BBTypeId<V>()) {
            static_cast<BBReference<V>&>(*s->Value).Value = std::forward<T>(value);
            return;
        }
        Store(key, Make<BBReference<V>>(std::forward<T>(value)));
    }

    // The stored object when the key holds a present T; else logs and returns nullptr (a missing key
    // logs two lines).
    template <class T>
    T* GetReferenceData(int32_t key) {
        BBValue* e = GetMapValue(key);
        if (e && e->TypeId() == BBTypeId<T>() && !e->IsNull()) return &static_cast<BBReference<T>&>(*e).Value;
        LogConvertFailed();
        return nullptr;
    }

    // Any present entry, of any kind (a value entry included); else logs and returns nullptr.
    const BBValue* GetReferenceObject(int32_t key);

    // Writes into the key's V2CType<T>, creating it on first use. A key that held anything else
    // (a reference entry, a wrapper of another type) is given a fresh wrapper: the last write wins.
    template <class T>
    void SetValueData(int32_t key, std::type_identity_t<T> value) {
        if (Slot* s = Find(key); s && s->Value && s->Value->TypeId() == BBTypeId<V2CType<T>>()) {
            static_cast<V2CType<T>&>(*s->Value).Value = std::move(value);
            return;
        }
        Store(key, Make<V2CType<T>>(std::move(value)));
    }

    // The wrapped value of the key's V2CType<T>; else logs and returns T's default.
    template <class T>
    T GetValueData(int32_t key) {
        BBValue* e = GetMapValue(key);
        if (e && e->TypeId() == BBTypeId<V2CType<T>>()) return static_cast<V2CType<T>&>(*e).Value;
        LogConvertFailed();
        return T{};
    }

    void DoTriggerBegin(Engine::Collider2D& other) { OnTriggerBegin.Invoke(other); }
    void DoCollisionBegin(const Engine::Collision2D& collision) { OnCollisionBegin.Invoke(collision); }

    size_t Count() const { return _count; }

    // One entry of the key list; its size, for whoever lends a blackboard storage.
    struct Slot {
        int32_t Key;
        BBValue* Value;  // owned: in the lent room, or a heap block
    };
    // Bytes of lent room the entries made so far took (entries that did not fit included).
    size_t EntryBytes() const { return _entryBytes; }

    // Lends the blackboard storage kept alive by the caller (a tree's block): room for `slots` keys
    // and `roomBytes` bytes of entries. Beyond it, entries and the key list go to the heap. Only on a
    // blackboard that holds nothing yet.
    void UseStorage(Slot* slots, uint32_t slotCount, std::byte* room, uint32_t roomBytes) {
        _slots = slots;
        _capacity = slotCount;
        _slotsOwned = false;
        _room = room;
        _roomSize = roomBytes;
    }

private:
    // An entry in the lent room when it fits, else on the heap.
    template <class E, class... A>
    BBValue* Make(A&&... args) {
        static_assert(alignof(E) <= alignof(std::max_align_t));
        constexpr size_t kSize = (sizeof(E) + alignof(E) - 1) / alignof(E) * alignof(E);
        _entryBytes += static_cast<uint32_t>(kSize);
        const size_t at = (_roomUsed + alignof(E) - 1) / alignof(E) * alignof(E);
        if (at + kSize <= _roomSize) {
            E* e = std::construct_at(reinterpret_cast<E*>(_room + at), std::forward<A>(args)...);
            _roomUsed = static_cast<uint32_t>(at + kSize);
            return e;
        }
        return std::make_unique<E>(std::forward<A>(args)...).release();
    }
    // Puts the entry under the key, destroying what the key held.
    void Store(int32_t key, BBValue* value);
    void Destroy(BBValue* value);
    void Reserve(size_t capacity);

    // Kept sorted by key: a binary search per read, no hashing, no allocation.
    Slot* Find(int32_t key) {
        Slot* end = _slots + _count;
        Slot* it = std::lower_bound(_slots, end, key, [](const Slot& s, int32_t k) { return s.Key < k; });
        return it != end && it->Key == key ? it : nullptr;
    }
    const Slot* Find(int32_t key) const { return const_cast<Blackboard*>(this)->Find(key); }

    // The key's entry; logs "[DataMap] can't get value of key =<key>" when there is none.
    BBValue* GetMapValue(int32_t key) {
        if (Slot* s = Find(key)) return s->Value;  // may be an entry stored empty
        LogMissingKey(key);
        return nullptr;
    }
    static void LogMissingKey(int32_t key);
    static void LogConvertFailed();

    // Read on every update: first, on the blackboard's first cache line.
    Slot* _slots = nullptr;
    uint32_t _count = 0;
    uint32_t _capacity = 0;
    std::byte* _room = nullptr;
    uint32_t _roomUsed = 0;
    uint32_t _roomSize = 0;
    uint32_t _entryBytes = 0;
    bool _slotsOwned = false;

public:
    // Raised between updates only; after the fields every update reads.
    BBEvent<Engine::Collider2D&> OnTriggerBegin;
    BBEvent<const Engine::Collision2D&> OnCollisionBegin;
};

}  // namespace BT
