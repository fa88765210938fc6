#pragma once
// Registers the localization components with the engine's type registry.

namespace LocalizationTool {
void RegisterLocalizationTypes();
}
