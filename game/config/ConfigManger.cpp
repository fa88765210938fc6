/*
 * Loads the level and sea tables, then starts localization, and passes text and sprite lookups on
 * to the localization manager. The level table is required and its load errors reach the caller,
 * while a sea table that fails to load leaves SeaData null. Lookups go through localizeManager,
 * which Initialize sets.
 */
#include "game/config/ConfigManger.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/config/ConfigLoadTool.h"
#include "game/localization/LanguageSetting.h"
#include "game/localization/LocalizeLog.h"

namespace {

using LocalizationTool::LocalizeManager;

// The lookups return this by reference, so it has to outlive their calls; a local string would
// dangle.
const std::string kEmpty;

}  // namespace

void ConfigManger::Initialize() {
    // Comes first: if the level table throws, localization is left untouched.
    LoadConfig();
    LocalizeManager* localization = LocalizeManager::Instance();
    localizeManager = localization;
    // The player's language, or on a first start the system's.
    localization->SelectLanguage(LocalizationTool::LanguageSetting::Load());
    localization->Initialize();
}

void ConfigManger::LoadConfig() {
    using Assets::Config::ConfigLoadTool;
    LevelData = ConfigLoadTool::LoadConfig<Assets::Config::LevelDataConfig, Assets::Config::LevelData>();
    // On a repeated load this drops the old seas, so that both the early return and a caught error
    // end with no sea table.
    SeaData.reset();
    // The seas only dress the levels up: the game plays on without them.
    if (!Engine::Resources::Resolve(ConfigLoadTool::ResourcePath<Assets::Config::SeaData>(), {".json"}))
        return;
    try {
        // The assignment happens only after a complete load; exceptions other than ConfigLoadError
        // pass through to the caller.
        SeaData = ConfigLoadTool::LoadConfig<Assets::Config::SeaDataConfig, Assets::Config::SeaData>();
    } catch (const Assets::Config::ConfigLoadError& e) {
        Engine::Log::Error(std::string("ConfigManger: ") + e.what() + "; the levels play without seas");
    }
}

const Assets::Config::SeaData* ConfigManger::SeaOfLevel(uint32_t levelId) const {
    return SeaData ? SeaData->SeaOfLevel(levelId) : nullptr;
}

// Before Initialize every lookup fails the way an unknown id does.
const std::string& ConfigManger::GetTextContent(int32_t id) const {
    if (const LocalizeManager* l = localizeManager.Get()) return l->GetTextContent(id);
    LocalizationTool::LocalizeLog::LogError("GetTextContent Error:No Such Item " + std::to_string(id));
    return kEmpty;
}

std::shared_ptr<Engine::Asset> ConfigManger::GetSpriteContent(int32_t id) const {
    if (const LocalizeManager* l = localizeManager.Get()) return l->GetSpriteContent(id);
    LocalizationTool::LocalizeLog::LogError("GetSpriteContent Error:No Such Item " + std::to_string(id));
    return nullptr;
}

const std::string& ConfigManger::GetSpritePath(int32_t id) const {
    if (const LocalizeManager* l = localizeManager.Get()) return l->GetSpritePath(id);
    LocalizationTool::LocalizeLog::LogError("GetSpriteContent Error:No Such Item " + std::to_string(id));
    return kEmpty;
}
