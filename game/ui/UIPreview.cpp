/*
 * Brings up the config tables and the view manager in that order, then shows each listed view
 * without arguments.
 */
#include "game/ui/UIPreview.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/config/ConfigManger.h"
#include "game/ui/UIManager.h"

void UIPreview::OnStart() {
    try {
        // A load failure is logged and not passed on, so the views still appear.
        ConfigManger::Instance().Initialize();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("UIPreview: the text tables did not load: ") + e.what());
    }
    UIManager::Instance().Initialize();
    for (const std::string& name : Views) UIManager::Instance().ShowGameUI(name);
}

void UIPreview::RegisterType() {
    Engine::TypeRegistry::Register<UIPreview, Engine::Component>("UIPreview")
        .Field("Views", &UIPreview::Views);
}
