#pragma once
// A list of enabled components in the order they were enabled, where joining and leaving cost
// O(1): a component keeps its slot (its `_registrySlot`, -1 while not listed; the class befriends
// its registry), leaving empties it, and the list closes its gaps, keeping the order, the next time
// it is read whole or before it would grow. A scene of 100,000 sprites loads and clears in linear
// time, and steady play, where as many join as leave, never grows it.

#include <cstdint>
#include <vector>

namespace Engine::Detail {

template <class T>
class StableRegistry {
public:
    // `room`: listed at once before the list first grows.
    explicit StableRegistry(size_t room = 0) { _items.reserve(room); }
    void Add(T* item) {
        if (item->_registrySlot >= 0) return;
        if (_holes > 0 && _items.size() == _items.capacity()) Compact();
        item->_registrySlot = static_cast<int32_t>(_items.size());
        _items.push_back(item);
    }
    void Remove(T* item) {
        if (item->_registrySlot < 0) return;
        _items[static_cast<size_t>(item->_registrySlot)] = nullptr;
        item->_registrySlot = -1;
        ++_holes;
    }
    // Every listed item in order, gaps closed. Items that leave while the caller walks the list
    // turn into nullptr there.
    const std::vector<T*>& Items() {
        if (_holes > 0) Compact();
        return _items;
    }

private:
    void Compact() {
        size_t kept = 0;
        for (T* item : _items) {
            if (!item) continue;
            item->_registrySlot = static_cast<int32_t>(kept);
            _items[kept++] = item;
        }
        _items.resize(kept);
        _holes = 0;
    }

    std::vector<T*> _items;
    size_t _holes = 0;
};

}  // namespace Engine::Detail
