#include "engine/core/Object.h"

#include <typeindex>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace Engine {
namespace {

struct Slot {
    Object* Ptr = nullptr;
    // Advanced when an object is allocated in this slot, so stale handles never match.
    uint32_t Generation = 0;
};

struct SlotTable {
    std::vector<Slot> Slots{Slot{}};  // slot 0 is never used
    std::vector<uint32_t> Free;
    size_t Live = 0;
    uint64_t Ends = 0;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    SlotTable& t = Table();
    if (!t.Free.empty()) {
        _slot = t.Free.back();
        t.Free.pop_back();
    } else {
        _slot = static_cast<uint32_t>(t.Slots.size());
        t.Slots.emplace_back();
        // Every slot may come back to the free list: it gets room for all of them here, while
        // objects are being made, so that removing objects never grows it.
        if (t.Free.capacity() < t.Slots.capacity()) t.Free.reserve(t.Slots.capacity());
    }
    Slot& s = t.Slots[_slot];
    if (++s.Generation == 0) s.Generation = 1;
    s.Ptr = this;
    _generation = s.Generation;
    ++t.Live;
}

Object::~Object() {
    SlotTable& t = Table();
    Slot& s = t.Slots[_slot];
    s.Ptr = nullptr;
    if (++s.Generation == 0) s.Generation = 1;
    t.Free.push_back(_slot);
    --t.Live;
    ++t.Ends;
}

void Object::MarkDestroyed() {
    _destroyed = true;
    ++Table().Ends;
}

const TypeInfo* Object::GetTypeInfo() const { return TypeRegistry::Find(std::type_index(typeid(*this))); }

Object* ObjectSlots::Resolve(uint32_t index, uint32_t generation) {
    SlotTable& t = Table();
    if (index >= t.Slots.size()) return nullptr;
    const Slot& s = t.Slots[index];
    return s.Generation == generation ? s.Ptr : nullptr;
}

size_t ObjectSlots::LiveCount() { return Table().Live; }

uint64_t ObjectSlots::EndCount() { return Table().Ends; }

}  // namespace Engine
