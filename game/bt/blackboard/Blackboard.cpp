/*
 * Keeps slots sorted by key, each owning one polymorphic entry. Store binary-searches for the key,
 * then swaps the entry in place or shifts the tail to insert. The slot array and the entries may
 * each sit in lent storage or on the heap, so releasing either first settles where it came from.
 */
#include "game/bt/blackboard/Blackboard.h"

#include <memory>
#include <string>

#include "game/bt/BTDebug.h"

namespace BT {

Blackboard::~Blackboard() {
    for (uint32_t i = 0; i < _count; ++i) Destroy(_slots[i].Value);
    if (_slotsOwned) std::allocator<Slot>().deallocate(_slots, _capacity);
}

void Blackboard::Destroy(BBValue* value) {
    if (!value) return;
    const auto* at = reinterpret_cast<const std::byte*>(value);
    // The address decides: an entry inside the lent room only has its destructor run, because the
    // lender owns that memory, and its bytes are not used again.
    if (_room && at >= _room && at < _room + _roomSize)
        std::destroy_at(value);
    else
        std::default_delete<BBValue>()(value);
}

void Blackboard::Reserve(size_t capacity) {
    if (capacity <= _capacity) return;
    Slot* grown = std::allocator<Slot>().allocate(capacity);
    std::copy(_slots, _slots + _count, grown);
    if (_slotsOwned) std::allocator<Slot>().deallocate(_slots, _capacity);
    _slots = grown;
    _capacity = static_cast<uint32_t>(capacity);
    _slotsOwned = true;
}

void Blackboard::Store(int32_t key, BBValue* value) {
    Slot* end = _slots + _count;
    Slot* it = std::lower_bound(_slots, end, key, [](const Slot& s, int32_t k) { return s.Key < k; });
    if (it != end && it->Key == key) {
        BBValue* old = it->Value;
        it->Value = value;
        Destroy(old);
        return;
    }
    if (_count == _capacity) {
        // Reserve replaces the array, so the position is kept as an index and both pointers are
        // rebuilt from it.
        const auto index = it - _slots;
        Reserve(std::max<size_t>(4, size_t{_capacity} * 2));
        it = _slots + index;
        end = _slots + _count;
    }
    std::copy_backward(it, end, end + 1);
    *it = Slot{key, value};
    ++_count;
}

const BBValue* Blackboard::GetReferenceObject(int32_t key) {
    BBValue* e = GetMapValue(key);
    if (e && !e->IsNull()) return e;
    LogConvertFailed();
    return nullptr;
}

void Blackboard::LogMissingKey(int32_t key) {
    BTDebug::LogError("[DataMap] can't get value of key =" + std::to_string(key));
}

void Blackboard::LogConvertFailed() { BTDebug::LogError("[DataMap] convert failed"); }

}  // namespace BT
