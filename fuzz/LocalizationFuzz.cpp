// Fuzzes the localization tables: the input holds the text table, a NUL byte, then the sprite
// table (either may be absent: no NUL, no sprite table; an empty part, no text table). Both are
// loaded the way the game loads them, then looked up.
//
// Promises checked: nothing crashes; a missing table is silent; every readable item is found by
// its id, the first item of an id winning; an unknown id answers empty and logs its one line;
// every other line names its table.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "fuzz/FuzzSupport.h"
#include "game/localization/LocalizeManager.h"

namespace {

using LocalizationTool::LocalizeManager;

// The items a correct loader keeps, by an independent reading of the table.
std::unordered_map<int32_t, std::string> Expected(std::string_view text, const char* arrayKey) {
    std::unordered_map<int32_t, std::string> items;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains(arrayKey) || !doc[arrayKey].is_array()) return items;
    for (const auto& item : doc[arrayKey]) {
        if (!item.is_object() || !item.contains("ID") || !item.contains("Content") ||
            !item["Content"].is_string())
            continue;
        const auto& id = item["ID"];
        if (!id.is_number_integer()) continue;
        const bool fits =
            id.is_number_unsigned()
                ? id.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                : id.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                      id.get<int64_t>() <= std::numeric_limits<int32_t>::max();
        if (fits)
            items.try_emplace(static_cast<int32_t>(id.get<int64_t>()), item["Content"].get<std::string>());
    }
    return items;
}

// An id that is in neither table, for the unknown-id check.
int32_t UnknownId(const std::unordered_map<int32_t, std::string>& a,
                  const std::unordered_map<int32_t, std::string>& b) {
    int32_t id = std::numeric_limits<int32_t>::min();
    while (a.contains(id) || b.contains(id)) ++id;
    return id;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path root = [] {
        Gobble::Fuzz::Init();
        return Gobble::Fuzz::UseScratchAssets();
    }();
    const std::string_view input = Gobble::Fuzz::AsText(data, size);
    const size_t nul = input.find('\0');
    const std::string_view textTable = input.substr(0, nul);
    const bool hasSprites = nul != std::string_view::npos;
    const std::string_view spriteTable = hasSprites ? input.substr(nul + 1) : std::string_view();

    const std::filesystem::path dir = root / "LocalizationTool";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (!textTable.empty()) Gobble::Fuzz::WriteFile(dir / "text_config.json", textTable);
    if (hasSprites) Gobble::Fuzz::WriteFile(dir / "sprite_config.json", spriteTable);

    LocalizeManager* manager = LocalizeManager::Instance();
    Engine::LogCapture log;
    manager->Initialize();
    for (const std::string& e : log.Errors()) {
        const bool named = e.find("text_config.json") != std::string::npos ||
                           e.find("sprite_config.json") != std::string::npos;
        GOBBLE_FUZZ_CHECK(named, e);
    }
    if (textTable.empty() && !hasSprites)
        GOBBLE_FUZZ_CHECK(log.Errors().empty(), "a missing table is not silent");

    const auto texts = Expected(textTable, "textConfigAssetItems");
    const auto sprites = Expected(spriteTable, "spriteConfigAssetItems");
    GOBBLE_FUZZ_CHECK(manager->TextCount() == texts.size(), "text items kept");
    GOBBLE_FUZZ_CHECK(manager->SpriteCount() == sprites.size(), "sprite items kept");
    log.Clear();
    for (const auto& [id, content] : texts)
        GOBBLE_FUZZ_CHECK(manager->GetTextContent(id) == content, content);
    for (const auto& [id, path] : sprites) {
        GOBBLE_FUZZ_CHECK(manager->GetSpritePath(id) == path, path);
        // No sprite kind is registered here, so this only walks the path checks of Resources.
        (void)manager->GetSpriteContent(id);
    }
    log.Clear();
    const int32_t unknown = UnknownId(texts, sprites);
    GOBBLE_FUZZ_CHECK(manager->GetTextContent(unknown).empty(), "unknown text id");
    GOBBLE_FUZZ_CHECK(manager->GetSpritePath(unknown).empty(), "unknown sprite id");
    GOBBLE_FUZZ_CHECK(
        log.Count("[LocalizationTool] GetTextContent Error:No Such Item " + std::to_string(unknown)) == 1,
        "unknown text id line");
    Engine::Resources::ReleaseAll();
    return 0;
}
