#pragma once
// Effect objects by name, pooled for the whole run: the first spawn of a name loads the template
// "Prefabs/Effect/<name>" and makes a pool of it without size limit (Prepare does so ahead of
// play); recycled effects are handed out again. The pools are not cleared between levels.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/core/Singleton.h"
#include "game/level/GameObjPool.h"

namespace Engine {
class SceneObject;
}

class LevelPool : public Singleton<LevelPool> {
public:
    // Creates the empty effect map.
    void Initialize() override;
    // An effect object (a new one when its pool is empty); nullptr, logged, when the template is missing.
    Engine::SceneObject* SpawnEffect(std::string_view name);
    // Loads the effect's template and makes its pool with `count` idle copies (more when the pool
    // already has fewer), so that spawning that many in play builds nothing. False, logged by the
    // loader, when the template is missing.
    bool Prepare(std::string_view name, int count);
    // Back to its pool; an effect without a pool is destroyed.
    void RecycleEffect(std::string_view name, Engine::SceneObject* obj);

    bool HasPool(std::string_view name) const { return _effectPool.find(name) != _effectPool.end(); }

private:
    Extend::Pool::GameObjPool* FindOrMake(std::string_view name);

    std::map<std::string, std::unique_ptr<Extend::Pool::GameObjPool>, std::less<>> _effectPool;
};
