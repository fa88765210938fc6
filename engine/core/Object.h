#pragma once
// Base of everything the engine can hand out weak handles to. Each object owns a slot in one
// table; the slot's generation is advanced when the object dies, so a handle taken earlier
// resolves to nothing instead of to freed memory or to the slot's next occupant.

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "engine/core/Assert.h"

namespace Engine {

class TypeInfo;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The registered type of the most-derived class, or nullptr when it was never registered.
    const TypeInfo* GetTypeInfo() const;

    uint32_t SlotIndex() const { return _slot; }
    uint32_t SlotGeneration() const { return _generation; }

    // Destroy() was called: the object still exists until the end of the frame.
    bool IsDestroyed() const { return _destroyed; }

private:
    friend class World;
    // Sets the destroyed flag (World only) and advances ObjectSlots::EndCount.
    void MarkDestroyed();
    uint32_t _slot = 0;
    uint32_t _generation = 0;
    bool _destroyed = false;
};

namespace ObjectSlots {
// Main thread only. Returns nullptr for a slot that was released or re-used since.
Object* Resolve(uint32_t index, uint32_t generation);
size_t LiveCount();
// Advances whenever an object is marked for removal or goes away. While it stands still, every
// handle that was alive is still alive: a list of handles needs no new look.
uint64_t EndCount();
}  // namespace ObjectSlots

// A weak, generation-checked reference. Copyable and cheap; asks the slot table on every Get().
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Handle(T* object) {        // NOLINT(google-explicit-constructor)
        if (object) {
            const Object* base = object;
            _index = base->SlotIndex();
            _generation = base->SlotGeneration();
        }
    }
    // Only towards a base: a handle to a derived class may stand in for one to its base, never the
    // other way round (that would be an unchecked downcast).
    template <class U>
    requires std::derived_from<U, T> Handle(const Handle<U>& other)
        : Handle(static_cast<T*>(other.Get())) {}  // NOLINT

    // nullptr once the object was removed.
    T* Get() const {
        if (_generation == 0) return nullptr;
        return static_cast<T*>(ObjectSlots::Resolve(_index, _generation));
    }
    // Dereferencing asks for the object to be there: test it (or use Get()) where it may be gone.
    T* operator->() const {
        T* p = Get();
        GOBBLE_ASSERT(p, "a handle was dereferenced after its object was removed");
        return p;
    }
    T& operator*() const {
        T* p = Get();
        GOBBLE_ASSERT(p, "a handle was dereferenced after its object was removed");
        return *p;
    }
    explicit operator bool() const { return Get() != nullptr; }
    // Present and not marked for destruction.
    bool IsAlive() const {
        T* p = Get();
        return p && !static_cast<const Object*>(p)->IsDestroyed();
    }
    void Reset() { _index = _generation = 0; }

    friend bool operator==(const Handle& a, const Handle& b) {
        return a._index == b._index && a._generation == b._generation;
    }

private:
    uint32_t _index = 0;
    uint32_t _generation = 0;  // 0 is never a live generation: the empty handle.
};

}  // namespace Engine
