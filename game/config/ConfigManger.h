#pragma once
// Holds the level table and the sea table, loaded once at start-up, and fronts the localized text
// and sprite lookups.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "game/config/LevelDataConfig.h"
#include "game/config/SeaData.h"
#include "game/core/Singleton.h"
#include "game/localization/LocalizeManager.h"

class ConfigManger : public Singleton<ConfigManger> {
public:
    std::unique_ptr<Assets::Config::LevelDataConfig> LevelData;
    // Absent without a sea table; a broken one is reported with one error line and left out.
    std::unique_ptr<Assets::Config::SeaDataConfig> SeaData;
    Engine::Handle<LocalizationTool::LocalizeManager> localizeManager;

    // Loads the level table (throws Assets::Config::ConfigLoadError when it is missing or
    // malformed: the game cannot start without it), then sets up localization.
    void Initialize() override;
    void LoadConfig();
    // The sea of that level, or nullptr (no sea table, or the level lies before every sea).
    const Assets::Config::SeaData* SeaOfLevel(uint32_t levelId) const;

    const std::string& GetTextContent(int32_t id) const;
    std::shared_ptr<Engine::Asset> GetSpriteContent(int32_t id) const;
    const std::string& GetSpritePath(int32_t id) const;
};
