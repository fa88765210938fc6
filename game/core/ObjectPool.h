#pragma once
// Process-wide pools of plain objects keyed by their type. Objects come back as they were left:
// callers set every field they use. Every operation holds the pool's one lock for its whole
// duration. Each Tag names a separate pool with its own spares and lock (the game's pool here,
// the behaviour trees' in game/bt/ObjectPool.h), so clearing one leaves the others alone.

#include <cstddef>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Extend::Pool {

template <class Tag>
class TypeKeyedPool {
public:
    TypeKeyedPool() = delete;

    // A spare T when the pool has one, else a new T. A new T gets its place among the spares at
    // once, so that handing it back later (in play, say) never grows the list.
    template <class T>
    static std::unique_ptr<T> Spawn() {
        {
            std::lock_guard lock(LockObject());
            std::vector<Entry>& spares = PoolDictionary()[std::type_index(typeid(T))];
            if (!spares.empty()) {
                Entry e = std::move(spares.back());
                spares.pop_back();
                return std::unique_ptr<T>(static_cast<T*>(e.release()));
            }
            static size_t made = 0;  // under the lock, as the list
            spares.reserve(++made);
        }
        return std::make_unique<T>();
    }

    // Keeps obj for a later Spawn<T>; a null obj is ignored.
    template <class T>
    static void Recycle(std::unique_ptr<T> obj) {
        if (!obj) return;
        std::lock_guard lock(LockObject());
        PoolDictionary()[std::type_index(typeid(T))].emplace_back(
            obj.release(), [](void* p) { delete static_cast<T*>(p); });  // NOLINT: typed deleter
    }

    // Room for `count` spares of T: handing back up to that many never grows the list.
    template <class T>
    static void Reserve(size_t count) {
        std::lock_guard lock(LockObject());
        PoolDictionary()[std::type_index(typeid(T))].reserve(count);
    }

    // Drops every spare object.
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

struct GamePoolTag;
using ObjectPool = TypeKeyedPool<GamePoolTag>;

}  // namespace Extend::Pool
