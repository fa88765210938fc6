#pragma once
// Texts and sprites by id, from the two run-time tables of one language
// ("LocalizationTool/text_config", "LocalizationTool/sprite_config" for English; each other
// language's pair in a folder of its name, see LocalizeConst::TablePath). A missing table stays
// empty without a message; a missing id logs an error and answers an empty text or no sprite, so
// views show nothing instead of failing.
//
// The language can change while the game runs (the options' language row): SetLanguage loads the
// other pair of tables, sets every LocalizeText anew, then raises OnLanguageChange for the code
// that writes texts and sprites of its own (views, cards), all before the next frame is drawn.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GameEvent.h"
#include "game/localization/LocalizeEnums.h"

namespace LocalizationTool {

class LocalizeManager : public Engine::Component {
public:
    // The registered instance; without a live one, a new root object "LocalizeManager" carrying it,
    // kept across scene loads.
    static LocalizeManager* Instance();

    // (Re)loads the text table, then the sprite table, of the current language.
    void Initialize();

    EAppLanguage CurLanguage() const { return _language; }
    // The language the next Initialize loads (start-up picks it before the first load).
    void SelectLanguage(EAppLanguage language) { _language = language; }
    // Shows `language` from now on: its tables replace the current ones, every LocalizeText takes
    // its new text and OnLanguageChange is raised. Nothing happens for the language already shown.
    void SetLanguage(EAppLanguage language);
    // After SetLanguage changed the tables and the localized texts.
    Extend::Event::GameEvent<> OnLanguageChange;

    // The text, or an empty text (logged) for an unknown id.
    const std::string& GetTextContent(int32_t id) const;
    // The sprite's resource path, or an empty path (logged) for an unknown id.
    const std::string& GetSpritePath(int32_t id) const;
    // The sprite loaded through Resources (kind "Sprite"), or nullptr (logged) for an unknown id.
    std::shared_ptr<Engine::Asset> GetSpriteContent(int32_t id) const;

    // Whether the current tables have the id (no log line either way).
    bool HasText(int32_t id) const { return _textConfig.count(id) != 0; }
    bool HasSprite(int32_t id) const { return _spriteConfig.count(id) != 0; }
    size_t TextCount() const { return _textConfig.size(); }
    size_t SpriteCount() const { return _spriteConfig.size(); }

    void OnCreated() override;

private:
    void LoadTextConfig();
    void LoadSpriteConfig();

    static inline Engine::Handle<LocalizeManager> _instance;
    EAppLanguage _language = EAppLanguage::English;
    std::unordered_map<int32_t, std::string> _textConfig;
    std::unordered_map<int32_t, std::string> _spriteConfig;  // sprite resource paths
};

}  // namespace LocalizationTool
