#pragma once
// The all-language sprite records the authoring tool builds the run-time sprite table from. The running game
// does not read them.

#include <cstdint>
#include <string>
#include <vector>

#include "game/localization/LocalizeEnums.h"

namespace LocalizationTool {
struct ConfigItemInfo_Sprite {
    EAppLanguage Language = EAppLanguage::English;
    std::string Content;  // sprite resource path
};

struct ConfigItem_Sprite {
    int32_t ID = 0;
    std::string Description;
    std::vector<ConfigItemInfo_Sprite> Infos;
};

struct SpriteConfigAssetForEditor {
    std::vector<ConfigItem_Sprite> SpriteList;
};

}  // namespace LocalizationTool
