/*
 * Resolves a view name to a new logic object through a map that is built once from the engine's
 * type registry.
 */
#include "game/ui/UIManager_GetUIClass.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "game/core/MDebug.h"
#include "game/ui/UIBase.h"

namespace UIFramework::Internal {

void UIManager_GetUIClass::Init() {
    if (_inited) return;
    // The flag is set before the lookup, so there is no second attempt: UIBase and the view
    // classes must be registered before the first Init.
    _inited = true;
    const Engine::TypeInfo* base = Engine::TypeRegistry::Find<UIBase>();
    if (!base) return;
    for (const Engine::TypeInfo* type : Engine::TypeRegistry::SubclassesOf(*base)) {
        // The binding bases derive straight from UIBase; only the views built on them count.
        if (type == base || type->Base == base) continue;
        UITypes.emplace(type->FullName, type);
    }
}

std::unique_ptr<UIBase> UIManager_GetUIClass::GetUIClass(std::string_view name) {
    Init();
    auto it = UITypes.find(name);
    if (it != UITypes.end()) {
        std::unique_ptr<Engine::Object> created = it->second->Create();
        // If the created object is not a UIBase, `created` frees it and the call ends in the same
        // error as an unknown name.
        if (auto* ui = dynamic_cast<UIBase*>(created.get())) {
            (void)created.release();  // ownership moves to the typed pointer
            return std::unique_ptr<UIBase>(ui);
        }
    }
    GameLogic::MDebug::LogError(std::string("Can't find ui type with name :") + std::string(name));
    return nullptr;
}

}  // namespace UIFramework::Internal
