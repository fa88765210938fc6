#include "game/core/Singleton.h"

#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace {

struct Registry {
    // The object table is made first so that it outlives this registry at exit: the instances'
    // objects release their slots into it.
    Registry() { (void)Engine::ObjectSlots::LiveCount(); }
    ~Registry() { DestroyAll(); }
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    void DestroyAll() {
        while (!Instances.empty()) {
            // Off the list first, so a destructor that asks for another manager never meets an
            // entry that is already gone.
            std::unique_ptr<SingletonBase> last = std::move(Instances.back());
            Instances.pop_back();
            last.reset();
        }
    }

    std::vector<std::unique_ptr<SingletonBase>> Instances;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void Singletons::DestroyAll() { TheRegistry().DestroyAll(); }

size_t Singletons::Count() { return TheRegistry().Instances.size(); }

void Singletons::Adopt(std::unique_ptr<SingletonBase> instance) {
    TheRegistry().Instances.push_back(std::move(instance));
}
