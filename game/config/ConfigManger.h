#pragma once
// Holds the level table, loaded once at start-up, and fronts the localized text and sprite
// lookups.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "game/config/LevelDataConfig.h"
#include "game/core/Singleton.h"
#include "game/localization/LocalizeManager.h"

class ConfigManger : public Singleton<ConfigManger> {
public:
    std::unique_ptr<Assets::Config::LevelDataConfig> LevelData;
    Engine::Handle<LocalizationTool::LocalizeManager> localizeManager;

    // Loads the level table (throws Assets::Config::ConfigLoadError when it is missing or
    // malformed: the game cannot start without it), then sets up localization.
    void Initialize() override;
    void LoadConfig();

    const std::string& GetTextContent(int32_t id) const;
    std::shared_ptr<Engine::Asset> GetSpriteContent(int32_t id) const;
    const std::string& GetSpritePath(int32_t id) const;
};
