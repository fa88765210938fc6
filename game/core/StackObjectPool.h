#pragma once
// A last-in first-out pool of reusable objects. The pool owns every object it creates; Get hands out
// a pointer that stays valid for the pool's lifetime, and Release gives it back for reuse.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace Extend::Pool {

template <class T>
class StackObjectPool {
public:
    using Action = std::function<void(T&)>;

    explicit StackObjectPool(Action actionOnGet = {}, Action actionOnRelease = {})
        : _actionOnGet(std::move(actionOnGet)), _actionOnRelease(std::move(actionOnRelease)) {}

    StackObjectPool(const StackObjectPool&) = delete;
    StackObjectPool& operator=(const StackObjectPool&) = delete;

    // A free object, or a new default-constructed one when none is free.
    T* Get() {
        T* element = nullptr;
        if (_stack.empty()) {
            _owned.push_back(std::make_unique<T>());
            element = _owned.back().get();
            ++_countAll;
        } else {
            element = _stack.back();
            _stack.pop_back();
        }
        if (_actionOnGet) _actionOnGet(*element);
        return element;
    }

    // `element` must come from this pool's Get. Giving back an object that is already free is refused:
    // it would otherwise be handed out twice.
    void Release(T* element) {
        if (!element) return;
        if (std::find(_stack.begin(), _stack.end(), element) != _stack.end()) {
            Engine::Log::Error("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (_actionOnRelease) _actionOnRelease(*element);
        _stack.push_back(element);
    }

    int CountAll() const { return _countAll; }
    int CountInactive() const { return static_cast<int>(_stack.size()); }
    int CountActive() const { return _countAll - CountInactive(); }

private:
    std::vector<std::unique_ptr<T>> _owned;
    std::vector<T*> _stack;  // the free objects; the top is handed out next
    Action _actionOnGet;
    Action _actionOnRelease;
    int _countAll = 0;
};

}  // namespace Extend::Pool
