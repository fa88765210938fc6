/*
 * Keeps one object pool per effect name, made on first use by SpawnEffect or Prepare through
 * FindOrMake. RecycleEffect only looks a pool up, so the name must be the one the object was
 * spawned under.
 */
#include "game/flow/LevelPool.h"

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "game/core/Const.h"

namespace {
// The path constant must contain "{0}"; without it find returns npos and replace throws
// std::out_of_range.
std::string EffectPath(std::string_view name) {
    std::string path(GameLogic::Const::Path::Effect);
    path.replace(path.find("{0}"), 3, name);
    return path;
}
}  // namespace

void LevelPool::Initialize() { _effectPool.clear(); }

Extend::Pool::GameObjPool* LevelPool::FindOrMake(std::string_view name) {
    // The map's transparent comparison looks the view up directly; a string is built only when a
    // new pool is stored.
    auto it = _effectPool.find(name);
    if (it == _effectPool.end()) {
        auto temp = Engine::Resources::Load<Engine::TemplateAsset>(EffectPath(name));
        // A missing template is logged by the loader; no pool is kept, so a later call tries again.
        if (!temp) return nullptr;
        it = _effectPool
                 .emplace(std::string(name),
                          Extend::Pool::GameObjPool::CreateFromResourceObj(std::move(temp), 0))
                 .first;
    }
    return it->second.get();
}

Engine::SceneObject* LevelPool::SpawnEffect(std::string_view name) {
    Extend::Pool::GameObjPool* pool = FindOrMake(name);
    return pool ? pool->Spawn(true) : nullptr;
}

bool LevelPool::Prepare(std::string_view name, int count) {
    Extend::Pool::GameObjPool* pool = FindOrMake(name);
    if (!pool) return false;
    pool->Reserve(count);
    return true;
}

void LevelPool::RecycleEffect(std::string_view name, Engine::SceneObject* obj) {
    if (!obj) return;
    const auto it = _effectPool.find(name);
    if (it != _effectPool.end())
        it->second->Recycle(obj);
    else
        Engine::SceneObject::Destroy(obj);
}
