#include "game/flow/LevelPool.h"

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "game/core/Const.h"

namespace {
std::string EffectPath(std::string_view name) {
    std::string path(GameLogic::Const::Path::Effect);
    path.replace(path.find("{0}"), 3, name);
    return path;
}
}  // namespace

void LevelPool::Initialize() { _effectPool.clear(); }

Engine::SceneObject* LevelPool::SpawnEffect(std::string_view name) {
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
    return it->second->Spawn(true);
}

void LevelPool::RecycleEffect(std::string_view name, Engine::SceneObject* obj) {
    if (!obj) return;
    const auto it = _effectPool.find(name);
    if (it != _effectPool.end())
        it->second->Recycle(obj);
    else
        Engine::SceneObject::Destroy(obj);
}
