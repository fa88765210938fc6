#pragma once
// Texts and sprites by id, from the two run-time tables of one language
// ("LocalizationTool/text_config", "LocalizationTool/sprite_config"). A missing table stays empty
// without a message; a missing id logs an error and answers an empty text or no sprite, so views
// show nothing instead of failing.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace LocalizationTool {

class LocalizeManager : public Engine::Component {
public:
    // The registered instance; without a live one, a new root object "LocalizeManager" carrying it,
    // kept across scene loads.
    static LocalizeManager* Instance();

    // (Re)loads the text table, then the sprite table.
    void Initialize();

    // The text, or an empty text (logged) for an unknown id.
    const std::string& GetTextContent(int32_t id) const;
    // The sprite's resource path, or an empty path (logged) for an unknown id.
    const std::string& GetSpritePath(int32_t id) const;
    // The sprite loaded through Resources (kind "Sprite"), or nullptr (logged) for an unknown id.
    std::shared_ptr<Engine::Asset> GetSpriteContent(int32_t id) const;

    size_t TextCount() const { return _textConfig.size(); }
    size_t SpriteCount() const { return _spriteConfig.size(); }

    void OnCreated() override;

private:
    void LoadTextConfig();
    void LoadSpriteConfig();

    static inline Engine::Handle<LocalizeManager> _instance;
    std::unordered_map<int32_t, std::string> _textConfig;
    std::unordered_map<int32_t, std::string> _spriteConfig;  // sprite resource paths
};

}  // namespace LocalizationTool
