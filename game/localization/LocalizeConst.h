#pragma once
// Resource paths of the run-time tables, and the files of the authoring tool that builds them.

#include <string>
#include <string_view>

#include "game/localization/LocalizeEnums.h"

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

    // Every language the game ships, in the order the options offer them.
    static constexpr EAppLanguage Languages[] = {EAppLanguage::English, EAppLanguage::Chinese};

    // "English", "Chinese": the language's name in the records and in its table folder.
    static std::string_view LanguageName(EAppLanguage language) {
        return language == EAppLanguage::Chinese ? "Chinese" : "English";
    }
    // Each language has its own pair of tables: English at the paths above
    // ("LocalizationTool/text_config"), any other in a folder named after it
    // ("LocalizationTool/Chinese/text_config").
    static std::string TablePath(EAppLanguage language, std::string_view tablePath) {
        if (language == EAppLanguage::English) return std::string(tablePath);
        const size_t slash = tablePath.rfind('/');
        const std::string_view folder = tablePath.substr(0, slash + 1);
        return std::string(folder) + std::string(LanguageName(language)) + "/" +
               std::string(tablePath.substr(slash + 1));
    }
};

}  // namespace LocalizationTool
