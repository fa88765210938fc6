#pragma once
// Which language the game speaks: the player's choice in the options, kept in the stored settings
// under "key_language" (the EAppLanguage number). Until the player chooses, the system's language
// decides at each start: Chinese for a Chinese locale, English for any other.

#include <string_view>

#include "game/localization/LocalizeEnums.h"

namespace LocalizationTool {

class LanguageSetting {
public:
    static constexpr std::string_view Key = "key_language";

    // The language for a system locale: "zh", "zh_CN", "zh-Hant", "ZH_tw.UTF-8" are Chinese;
    // anything else ("en_US", "C", "", "zu") is English.
    static EAppLanguage FromLocale(std::string_view locale);
    // The language for the system's most preferred one.
    static EAppLanguage FromSystem();
    // The stored choice, or the system's language when none is stored. A stored number that is no
    // language is replaced by the system's language, with one error line.
    static EAppLanguage Load();
    static void Store(EAppLanguage language);
};

}  // namespace LocalizationTool
