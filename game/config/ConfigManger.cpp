/*
 * Loads the level table, then sets up localization, and passes text and sprite lookups on to the
 * localization manager. Until Initialize has stored that manager, a lookup logs the id and returns
 * an empty string or a null asset.
 */
#include "game/config/ConfigManger.h"

#include "game/config/ConfigLoadTool.h"
#include "game/localization/LocalizeLog.h"

namespace {

using LocalizationTool::LocalizeManager;

// Handed out by reference from the lookups, so it has to outlive the call.
const std::string kEmpty;

}  // namespace

void ConfigManger::Initialize() {
    LoadConfig();
    LocalizeManager* localization = LocalizeManager::Instance();
    // Stored before its own Initialize runs, so a lookup made meanwhile already reaches the
    // manager.
    localizeManager = localization;
    localization->Initialize();
}

void ConfigManger::LoadConfig() {
    // The old table is replaced, and its rows freed, only once the new one is complete; a throw
    // leaves it in place.
    LevelData = Assets::Config::ConfigLoadTool::LoadConfig<Assets::Config::LevelDataConfig,
                                                           Assets::Config::LevelData>();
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
