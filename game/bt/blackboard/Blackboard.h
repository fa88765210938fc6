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
    explicit Blackboard(size_t capacity) { _dataMap.reserve(capacity); }
    Blackboard(const Blackboard&) = delete;
    Blackboard& operator=(const Blackboard&) = delete;

    BBEvent<Engine::Collider2D&> OnTriggerBegin;
    BBEvent<const Engine::Collision2D&> OnCollisionBegin;

    void SetData(int32_t key, std::unique_ptr<BBValue> value) override;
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
        SetData(key, std::unique_ptr<BBValue>(std::make_unique<BBReference<V>>(std::forward<T>(value))));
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
        SetData(key, std::unique_ptr<BBValue>(std::make_unique<V2CType<T>>(std::move(value))));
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

    size_t Count() const { return _dataMap.size(); }

private:
    struct Slot {
        int32_t Key;
        std::unique_ptr<BBValue> Value;
    };

    // Kept sorted by key: a binary search per read, no hashing, no allocation.
    Slot* Find(int32_t key) {
        auto it = std::lower_bound(_dataMap.begin(), _dataMap.end(), key,
                                   [](const Slot& s, int32_t k) { return s.Key < k; });
        return it != _dataMap.end() && it->Key == key ? &*it : nullptr;
    }
    const Slot* Find(int32_t key) const { return const_cast<Blackboard*>(this)->Find(key); }

    // The key's entry; logs "[DataMap] can't get value of key =<key>" when there is none.
    BBValue* GetMapValue(int32_t key);
    static void LogConvertFailed();

    std::vector<Slot> _dataMap;
};

}  // namespace BT
