#pragma once
// A small pool of spare objects by type. Every operation holds the pool's one lock for its whole
// duration. Recycled objects are not reset: whoever spawns one clears it before use.

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace BT {

class ObjectPool {
public:
    ObjectPool() = delete;

    // A spare T when the pool has one, else a new T.
    template <class T>
    static std::unique_ptr<T> Spawn() {
        {
            std::lock_guard lock(Mutex());
            auto it = Map().find(std::type_index(typeid(T)));
            if (it != Map().end() && !it->second.empty()) {
                Spare spare = std::move(it->second.back());
                it->second.pop_back();
                return std::unique_ptr<T>(static_cast<T*>(spare.release()));
            }
        }
        return std::make_unique<T>();
    }

    // Keeps obj for a later Spawn<T>; a null obj is ignored.
    template <class T>
    static void Recycle(std::unique_ptr<T> obj) {
        if (!obj) return;
        std::lock_guard lock(Mutex());
        Map()[std::type_index(typeid(T))].push_back(
            Spare(obj.release(), [](void* p) { delete static_cast<T*>(p); }));
    }

    // Drops every spare object.
    static void Clear() {
        std::lock_guard lock(Mutex());
        Map().clear();
    }

private:
    using Spare = std::unique_ptr<void, void (*)(void*)>;
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::unordered_map<std::type_index, std::vector<Spare>>& Map() {
        static std::unordered_map<std::type_index, std::vector<Spare>> map;
        return map;
    }
};

}  // namespace BT
