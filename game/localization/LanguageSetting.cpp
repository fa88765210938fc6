/*
 * Picks the language from the stored number or, without one, from the first entry of the system's
 * preference list.
 */
#include "game/localization/LanguageSetting.h"

#include <cctype>

#include "engine/platform/Locale.h"
#include "engine/platform/Settings.h"
#include "game/core/StoredChoice.h"

namespace LocalizationTool {

// Compares two letters, ignoring case, then needs the end or a separator: "zh-Hant" passes at '-',
// "zho" fails at 'o'.
EAppLanguage LanguageSetting::FromLocale(std::string_view locale) {
    // The language part ends where a country, script, encoding or modifier begins.
    const bool zh =
        locale.size() >= 2 && std::tolower(static_cast<unsigned char>(locale[0])) == 'z' &&
        std::tolower(static_cast<unsigned char>(locale[1])) == 'h' &&
        (locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.' || locale[2] == '@');
    return zh ? EAppLanguage::Chinese : EAppLanguage::English;
}

EAppLanguage LanguageSetting::FromSystem() {
    const auto preferred = Engine::Locale::PreferredLanguages();
    // Later preferences are not looked at: "en_US" ahead of "zh_CN" gives English.
    return preferred.empty() ? EAppLanguage::English : FromLocale(preferred.front());
}

EAppLanguage LanguageSetting::Load() {
    // Tested first, so a missing key never reaches Read.
    if (!Engine::Settings::HasKey(Key)) return FromSystem();
    return static_cast<EAppLanguage>(GameLogic::StoredChoice::Read(
        Key, {static_cast<int>(EAppLanguage::English), static_cast<int>(EAppLanguage::Chinese)},
        static_cast<int>(FromSystem())));
}

void LanguageSetting::Store(EAppLanguage language) {
    Engine::Settings::SetInt(Key, static_cast<int>(language));
}

}  // namespace LocalizationTool
