/*
 * Loads the text and sprite tables of the current language from JSON into two maps keyed by id,
 * and answers lookups from them. Initialize empties and refills both maps. SetLanguage goes
 * through it, then re-applies the text components and raises the change event last, so listeners
 * already find the new tables. Callers share one instance, made on first request or adopted from a
 * component created earlier.
 */
#include "game/localization/LocalizeManager.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "engine/core/JsonDepth.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/localization/LocalizeConst.h"
#include "game/localization/LocalizeLog.h"
#include "game/localization/LocalizeText.h"
#include "game/localization/SpriteConfigAsset.h"
#include "game/localization/TextConfigAsset.h"

namespace LocalizationTool {
namespace {

// Lookups return references, so a miss needs a string that outlives the call.
const std::string kEmpty;

// Refuses a number outside the int32_t range instead of wrapping it, and refuses 1.0 too, as it is
// a floating-point cell. `out` changes only on success.
bool ReadInt32(const nlohmann::json& cell, int32_t& out) {
    if (!cell.is_number_integer()) return false;
    // Large unsigned cells are compared as unsigned: 18446744073709551615 read as int64_t would
    // become -1 and pass the range test.
    if (cell.is_number_unsigned()) {
        if (cell.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    } else {
        const auto v = cell.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    }
    out = static_cast<int32_t>(cell.get<int64_t>());
    return true;
}

// Reads {"<arrayKey>": [{"ID": int, "Content": text}, ...]}. A missing file gives nothing and no
// message; a malformed one is logged and gives the items that were readable.
template <class Item>
std::optional<std::vector<Item>> ReadItems(std::string_view resourcePath, const char* arrayKey) {
    auto text = Engine::Resources::LoadText(resourcePath, {".json"});
    if (!text) return std::nullopt;
    const std::string file = std::string(resourcePath) + ".json";
    // Checked on the raw text, before the parser builds any nested values from it.
    if (!Engine::JsonDepth::Within(*text, Engine::JsonDepth::kMaxContentDepth)) {
        LocalizeLog::LogError(file + ": not valid JSON (" + Engine::JsonDepth::TooDeep() + ")");
        return std::nullopt;
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {  // parse errors and numbers out of range
        LocalizeLog::LogError(file + ": not valid JSON (" + e.what() + ")");
        return std::nullopt;
    }
    if (!document.is_object() || !document.contains(arrayKey) || !document[arrayKey].is_array()) {
        LocalizeLog::LogError(file + ": expected an object with the array \"" + arrayKey + "\"");
        return std::nullopt;
    }
    std::vector<Item> items;
    size_t index = 0;
    for (const auto& record : document[arrayKey]) {
        // Counted before the checks and from 1, so a bad first record is logged as item 1 and
        // skipped records still count.
        ++index;
        int32_t id = 0;
        if (record.is_object() && record.contains("ID") && ReadInt32(record["ID"], id) &&
            record.contains("Content") && record["Content"].is_string()) {
            items.push_back(Item{id, record["Content"].get<std::string>()});
            continue;
        }
        LocalizeLog::LogError(file + ": item " + std::to_string(index) +
                              " skipped: it needs a 32-bit integer \"ID\" and a text \"Content\"");
    }
    return items;
}

// The first item of an id wins; later duplicates are ignored silently.
template <class Item>
void Fill(std::unordered_map<int32_t, std::string>& map, std::vector<Item>& items) {
    for (auto& item : items) map.try_emplace(item.ID, std::move(item.Content));
}

}  // namespace

LocalizeManager* LocalizeManager::Instance() {
    if (_instance.IsAlive()) return _instance.Get();
    Engine::SceneObject* holder = Engine::SceneObject::Create("LocalizeManager");
    // The tables are loaded once for the whole run; a level load must not take them away.
    Engine::SceneObject::DontDestroyOnLoad(holder);
    auto* created = holder->AddComponent<LocalizeManager>();
    // Sets the handle whether or not OnCreated has already done so.
    _instance = created;
    return created;
}

void LocalizeManager::OnCreated() {
    // A further manager does not displace a live one; Instance keeps returning the first.
    if (!_instance.IsAlive()) _instance = this;
}

void LocalizeManager::Initialize() {
    LoadTextConfig();
    LoadSpriteConfig();
}

void LocalizeManager::SetLanguage(EAppLanguage language) {
    // Compares with the selected language, not with what is loaded: after SelectLanguage, the same
    // value here loads nothing, so the first load needs Initialize.
    if (language == _language) return;
    _language = language;
    Initialize();
    // Every text node that names its text by id, shown or not: a view shown later must not come
    // up in the language it was made in.
    for (Engine::Component* c : Engine::World::Components())
        if (auto* text = dynamic_cast<LocalizeText*>(c); text && !text->IsDestroyed()) text->Apply();
    OnLanguageChange.Invoke();
}

void LocalizeManager::LoadTextConfig() {
    // Emptied before reading, so a missing or unreadable table leaves no texts of the previous
    // language behind.
    _textConfig.clear();
    auto asset = ReadItems<TextConfigAssetItem>(
        LocalizeConst::TablePath(_language, LocalizeConst::TextConfigPath), "textConfigAssetItems");
    if (!asset) return;
    TextConfigAsset table{std::move(*asset)};
    Fill(_textConfig, table.textConfigAssetItems);
}

void LocalizeManager::LoadSpriteConfig() {
    _spriteConfig.clear();
    auto asset = ReadItems<SpriteConfigAssetItem>(
        LocalizeConst::TablePath(_language, LocalizeConst::SpriteConfigPath), "spriteConfigAssetItems");
    if (!asset) return;
    SpriteConfigAsset table{std::move(*asset)};
    Fill(_spriteConfig, table.spriteConfigAssetItems);
}

const std::string& LocalizeManager::GetTextContent(int32_t id) const {
    const auto it = _textConfig.find(id);
    // The reference points into the map and ends with the next load, which clears it; copy the
    // text to keep it across a language change.
    if (it != _textConfig.end()) return it->second;
    LocalizeLog::LogError("GetTextContent Error:No Such Item " + std::to_string(id));
    return kEmpty;
}

const std::string& LocalizeManager::GetSpritePath(int32_t id) const {
    const auto it = _spriteConfig.find(id);
    if (it != _spriteConfig.end()) return it->second;
    LocalizeLog::LogError("GetSpriteContent Error:No Such Item " + std::to_string(id));
    return kEmpty;
}

std::shared_ptr<Engine::Asset> LocalizeManager::GetSpriteContent(int32_t id) const {
    const std::string& path = GetSpritePath(id);
    // Covers an unknown id, already logged by GetSpritePath, and a record whose Content is empty,
    // which gives nullptr without a log line.
    if (path.empty()) return nullptr;
    return Engine::Resources::LoadByKind("Sprite", path);
}

}  // namespace LocalizationTool
