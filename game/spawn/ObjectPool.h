#pragma once
// A process-wide pool of plain objects keyed by their type. Objects come back as they were
// left: callers set every field they use. Every operation holds the pool's one lock.

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Extend::Pool {

class ObjectPool {
public:
    template <class T>
    static std::unique_ptr<T> Spawn() {
        std::lock_guard lock(LockObject());
        auto& map = PoolDictionary();
        if (auto it = map.find(std::type_index(typeid(T))); it != map.end() && !it->second.empty()) {
            Entry e = std::move(it->second.back());
            it->second.pop_back();
            return std::unique_ptr<T>(static_cast<T*>(e.release()));
        }
        return std::make_unique<T>();
    }

    // A null object is ignored.
    template <class T>
    static void Recycle(std::unique_ptr<T> obj) {
        if (!obj) return;
        std::lock_guard lock(LockObject());
        auto& stack = PoolDictionary()[std::type_index(typeid(T))];
        stack.emplace_back(obj.release(),
                           [](void* p) { delete static_cast<T*>(p); });  // NOLINT: typed deleter
    }

    static void Clear() {
        std::lock_guard lock(LockObject());
        PoolDictionary().clear();
    }

    template <class T>
    static size_t IdleCount() {
        std::lock_guard lock(LockObject());
        auto& map = PoolDictionary();
        auto it = map.find(std::type_index(typeid(T)));
        return it == map.end() ? 0 : it->second.size();
    }

private:
    using Entry = std::unique_ptr<void, void (*)(void*)>;
    static std::mutex& LockObject() {
        static std::mutex m;
        return m;
    }
    static std::unordered_map<std::type_index, std::vector<Entry>>& PoolDictionary() {
        static std::unordered_map<std::type_index, std::vector<Entry>> map;
        return map;
    }
};

}  // namespace Extend::Pool
