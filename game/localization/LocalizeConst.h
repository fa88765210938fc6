#pragma once
// Resource paths of the run-time tables, and the files of the authoring tool that builds them.

#include <string_view>

namespace LocalizationTool {

struct LocalizeConst {
    static constexpr std::string_view TextConfigPath = "LocalizationTool/text_config";
    static constexpr std::string_view SpriteConfigPath = "LocalizationTool/sprite_config";

    // Authoring tool only, all in ConfigFolder.
    static constexpr std::string_view ConfigFolder = "LocalizationTool/Config/";
    static constexpr std::string_view AllLanguageTextFile = "text_config.txt";
    static constexpr std::string_view AllLanguageSpriteFile = "sprite_config_all.json";
    static constexpr std::string_view CurLanguageFile = "CurLanguage.txt";
    static constexpr std::string_view ViewTemplateFolder = "Prefabs/UI/";
};

}  // namespace LocalizationTool
