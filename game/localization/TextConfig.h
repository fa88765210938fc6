#pragma once
// The all-language text records the authoring tool builds the run-time text table from. The running game
// does not read them.

#include <cstdint>
#include <string>
#include <vector>

#include "game/localization/LocalizeEnums.h"

namespace LocalizationTool {

struct ConfigItemInfo_Text {
    EAppLanguage Language = EAppLanguage::English;
    std::string Content;
};

struct ConfigItem_Text {
    int32_t ID = 0;
    std::vector<ConfigItemInfo_Text> Infos;
};

struct TextConfig {
    std::vector<ConfigItem_Text> TextList;
};

}  // namespace LocalizationTool
