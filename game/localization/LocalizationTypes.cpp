/*
 * Registers the manager and the localizer as plain components under their namespaced names, and
 * leaves LocalizeText to register itself through its own static method.
 */
#include "game/localization/LocalizationTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/localization/LocalizeManager.h"
#include "game/localization/LocalizeText.h"
#include "game/localization/Localizer.h"

namespace LocalizationTool {

void RegisterLocalizationTypes() {
    Engine::TypeRegistry::Register<LocalizeManager, Engine::Component>("LocalizationTool.LocalizeManager");
    Engine::TypeRegistry::Register<Localizer, Engine::Component>("LocalizationTool.Localizer");
    LocalizeText::RegisterType();
}

}  // namespace LocalizationTool
