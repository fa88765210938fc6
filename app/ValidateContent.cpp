#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/ValidateChecks.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SafeFile.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteLoader.h"
#include "game/formatter/FormatErrors.h"
#include "game/formatter/TextFormatter.h"
#include "game/level/LevelGoal.h"
#include "game/localization/LocalizeConst.h"
#include "game/spawn/UnitSpawnerBase.h"
#include "game/ui/Utf16.h"
#include "game/units/Enemy.h"
#include "game/units/GameLayerControl.h"

namespace Gobble::ValidateChecks {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kLevelTable = "Config/LevelData.json";
constexpr const char* kTextTable = "LocalizationTool/text_config.json";
constexpr const char* kSeaTable = "Config/SeaData.json";

// Boot::Validate counts distinct error lines, so two faults with the same wording count as one;
// the text has to name the row, ID or field to stay separate.
void Fault(const std::string& file, const std::string& what) {
    Engine::Log::Error("validate: " + file + ": " + what);
}

// The file as JSON; discarded (already reported by the game's own loader) when unreadable.
json ReadJson(const std::string& resourceFile) {
    std::string text;
    std::string error;
    if (!Engine::SafeFile::ReadAll(Engine::Resources::Root() / resourceFile, text, error,
                                   Engine::SafeFile::kMaxContentBytes))
        return json(json::value_t::discarded);
    return json::parse(text, nullptr, false);
}

// One playable row of the level table. InitWeight stays 0 when the table gives no whole number;
// CheckLevelScene then starts from the first layer's weight if that is higher.
struct LevelRow {
    int64_t Id = 0;
    std::string Scene;
    int64_t InitWeight = 0;
};

// The rows whose ID and SceneName are usable, in table order.
std::vector<LevelRow> ReadLevelRows(bool report) {
    std::vector<LevelRow> rows;
    const json table = ReadJson(kLevelTable);
    if (table.is_discarded() || !table.is_object() || !table.contains("rows") || !table["rows"].is_array())
        return rows;
    const json& list = table["rows"];
    if (list.empty() && report) Fault(kLevelTable, "the level table has no levels: there is nothing to play");
    std::map<int64_t, size_t> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        const json& r = list[i];
        const std::string where = "row " + std::to_string(i + 1);
        if (!r.is_object() || !r.contains("ID") || !r["ID"].is_number_integer() || !r.contains("SceneName") ||
            !r["SceneName"].is_string())
            continue;  // the table loader names these
        LevelRow row{r["ID"].get<int64_t>(), r["SceneName"].get<std::string>(), 0};
        if (r.contains("PlayerInitWeight") && r["PlayerInitWeight"].is_number_integer())
            row.InitWeight = r["PlayerInitWeight"].get<int64_t>();
        if (report && r.contains("ParTime") && r["ParTime"].is_number_integer() &&
            r["ParTime"].get<int64_t>() < 0)
            Fault(kLevelTable, where + " field 'ParTime': a par time of " +
                                   std::to_string(r["ParTime"].get<int64_t>()) +
                                   " s is below 0 (leave the field out for a level without one)");
        if (auto [it, fresh] = seen.emplace(row.Id, i + 1); !fresh) {
            if (report)
                Fault(kLevelTable, where + " field 'ID': level ID " + std::to_string(row.Id) +
                                       " is also the ID of row " + std::to_string(it->second) +
                                       "; only the first is played");
            continue;
        }
        const fs::path scene = Engine::Resources::Root() / "Scenes" / (row.Scene + ".scene.json");
        std::error_code ec;
        if (!fs::is_regular_file(scene, ec)) {
            if (report)
                Fault(kLevelTable, where + " field 'SceneName': no scene '" + row.Scene + "' (Scenes/" +
                                       row.Scene + ".scene.json)");
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Whether the player can grow from `start` to `goal` by eating what the level offers: creatures
// placed once, and spawners that keep sending theirs while the player's layer is in their range.
// A creature can be eaten from its own weight on, while the player's layer is in its range.
struct Food {
    int64_t Weight = 0;
    int64_t Gain = 0;
    int32_t FirstLayer = 0;
    int32_t LastLayer = 0;
    bool Endless = false;
    int64_t Stock = 1;  // a spawner's most live units at a time
};

// Index of the last layer whose PlayerWeight is not above the weight. With layers at 0, 100 and
// 300, a weight of 150 gives 1. Layer 0 needs no test: it is the answer below every other
// threshold, and for an empty list.
int32_t LayerOf(const std::vector<GameLogic::GameLayerInfo>& layers, int64_t weight) {
    int32_t layer = 0;
    for (size_t i = 1; i < layers.size(); ++i)
        if (weight >= layers[i].PlayerWeight) layer = static_cast<int32_t>(i);  // never lowered
    return layer;
}

// The weight the player gets stuck at (>= goal when the goal can be reached).
int64_t ReachableWeight(const std::vector<GameLogic::GameLayerInfo>& layers, std::vector<Food> food,
                        int64_t start, int64_t goal) {
    int64_t w = start;
    std::vector<bool> eaten(food.size(), false);
    // One pass is not enough, since food skipped as too heavy may be edible after later food. Take
    // layers at 0, 100 and 300, start 10, goal 200, a placed creature of weight 80 and gain 50 for
    // layers 0 to 1, then a spawner of weight 5 for layer 0. Pass one skips the creature and the
    // spawner lifts the player to 100; pass two eats the creature for 150; pass three finds
    // nothing, so 150 is returned.
    for (bool grew = true; grew && w < goal;) {
        grew = false;
        for (size_t i = 0; i < food.size() && w < goal; ++i) {
            const Food& f = food[i];
            const int32_t layer = LayerOf(layers, w);
            // Skipping food without a positive gain also lets the loop end: a pass repeats only
            // after the weight has risen.
            if (eaten[i] || f.Gain <= 0 || f.Weight > w || layer < f.FirstLayer || layer > f.LastLayer)
                continue;
            if (!f.Endless) {
                eaten[i] = true;
                w += f.Gain;
            } else {
                // Eaten again and again until the goal, or until the player's layer leaves its range.
                int64_t until = goal;
                // The layer after LastLayer sets the limit. When LastLayer is the final layer or
                // beyond, no growth can leave the range and only the goal limits it.
                if (static_cast<size_t>(f.LastLayer) + 1 < layers.size())
                    until =
                        std::min<int64_t>(goal, layers[static_cast<size_t>(f.LastLayer) + 1].PlayerWeight);
                if (until <= w) continue;
                // Jumps straight to the limit instead of adding Gain step by step, so the size of
                // an endless food's gain does not affect the result.
                w = until;
            }
            grew = true;
        }
    }
    return w;
}

// A bite never takes the player below its layer's threshold, nor below the level's start weight.
// The level stays winnable only while there is something to eat at that floor on every layer, and
// while a player who has just reached a layer (at its threshold) finds something to eat there: one
// line for the first layer where either fails.
bool CheckBitesLeaveFood(const std::string& file, const LevelRow& row,
                         const std::vector<GameLogic::GameLayerInfo>& layers, const std::vector<Food>& food) {
    const std::string level = "level " + std::to_string(row.Id) + " (" + row.Scene + ")";
    for (size_t i = 0; i < layers.size(); ++i) {
        const auto layer = static_cast<int32_t>(i);
        const int64_t threshold = layers[i].PlayerWeight;
        const int64_t floor = std::max<int64_t>(threshold, row.InitWeight);
        int64_t lightest = INT64_MAX;
        for (const Food& f : food)
            if (f.Gain > 0 && layer >= f.FirstLayer && layer <= f.LastLayer)
                lightest = std::min(lightest, f.Weight);
        if (lightest == INT64_MAX) continue;  // nothing lives there: the reach check speaks for it
        const std::string where = "GameLogic.GameLayerControl field '_gameLayers': " + level +
                                  ", growth layer " + std::to_string(i) + ": ";
        if (floor < lightest) {
            Fault(file, where + "a bite can leave the player at weight " + std::to_string(floor) +
                            ", below the lightest creature there (weight " + std::to_string(lightest) +
                            "): the level can no longer be won");
            return false;
        }
        if (threshold < lightest) {
            Fault(file, where + "the threshold weight " + std::to_string(threshold) +
                            " is below the lightest creature there (weight " + std::to_string(lightest) +
                            "): a player at the threshold has nothing to eat");
            return false;
        }
    }
    return true;
}

// The sea must not run dry before the goal. In every growth layer the player gains what the layer
// asks (from its threshold to the next one's, or to the goal in the last), and once it has, a third
// of what the layer offered must still be there. What a layer offers is what can be eaten in it:
// the placed creatures not yet eaten in the layers before, in range of the layer and lighter than
// its top weight, and each such spawner's standing stock (its most live units), which comes back as
// it is eaten. The player is taken to eat placed creatures only, those that leave soonest first:
// the spawners' stock is what is left for certain.
struct SeaStock {
    int32_t Layer = -1;  // the thinnest layer; -1: no layer asks for anything
    int64_t Need = 0;
    int64_t Offered = 0;
    int64_t Restocked = 0;
    int64_t Left = 0;
    // Whether a third is left: Left / Offered >= 1/3, in whole numbers.
    bool Holds() const { return Layer < 0 || Left * 3 >= Offered; }
    int Percent() const { return Offered > 0 ? static_cast<int>(Left * 100 / Offered) : 100; }
};

SeaStock ThinnestLayer(const std::vector<GameLogic::GameLayerInfo>& layers, const std::vector<Food>& food,
                       int64_t start, int64_t goal) {
    SeaStock thinnest;
    std::vector<size_t> order(food.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&food](size_t a, size_t b) {
        return food[a].LastLayer != food[b].LastLayer ? food[a].LastLayer < food[b].LastLayer
                                                      : food[a].Weight < food[b].Weight;
    });
    std::vector<bool> eaten(food.size(), false);
    for (size_t i = 0; i < layers.size(); ++i) {
        const auto layer = static_cast<int32_t>(i);
        const int64_t from = std::max<int64_t>(start, layers[i].PlayerWeight);
        const int64_t to = i + 1 < layers.size() ? std::min<int64_t>(goal, layers[i + 1].PlayerWeight) : goal;
        if (to <= from) continue;
        const auto here = [&](const Food& f) {
            return f.Gain > 0 && f.Weight < to && layer >= f.FirstLayer && layer <= f.LastLayer;
        };
        int64_t placed = 0;
        int64_t stock = 0;
        for (size_t k = 0; k < food.size(); ++k) {
            if (!here(food[k]) || eaten[k]) continue;
            if (food[k].Endless)
                stock += food[k].Gain * std::max<int64_t>(food[k].Stock, 1);
            else
                placed += food[k].Gain;
        }
        if (placed + stock == 0) continue;  // nothing to eat at all: the reach check speaks for it
        SeaStock s{layer, to - from, placed + stock, stock,
                   stock + std::max<int64_t>(0, placed - (to - from))};
        if (thinnest.Layer < 0 || s.Left * thinnest.Offered < thinnest.Left * s.Offered) thinnest = s;
        int64_t gained = 0;
        for (size_t k : order) {
            if (gained >= to - from) break;
            if (food[k].Endless || eaten[k] || !here(food[k])) continue;
            eaten[k] = true;
            gained += food[k].Gain;
        }
    }
    return thinnest;
}

// What the checks of a level's rows need from its scene, read once for every row that plays it.
struct SceneFacts {
    bool Usable = false;
    std::vector<GameLogic::GameLayerInfo> Layers;
    int64_t Goal = 0;
    std::vector<Food> Meals;
};

SceneFacts ReadSceneFacts(const std::string& scene) {
    SceneFacts facts;
    const std::string file = "Scenes/" + scene + ".scene.json";
    Engine::SceneManager::LoadScene(scene);
    std::vector<GameLogic::GameLayerControl*> controls;
    std::vector<GameLogic::LevelGoal*> goals;
    Engine::SceneObject::FindObjectsOfType(controls);
    Engine::SceneObject::FindObjectsOfType(goals);
    if (controls.empty() || goals.empty()) {
        Fault(file, std::string("the level has no ") +
                        (controls.empty() ? "GameLogic.GameLayerControl" : "GameLogic.LevelGoal") +
                        ": it can never be won");
        return facts;
    }
    facts.Layers = controls.front()->GameLayers();
    if (facts.Layers.empty()) {
        Fault(file,
              "GameLogic.GameLayerControl field '_gameLayers': the level has no growth layers: it can never "
              "be won");
        return facts;
    }
    facts.Goal = goals.front()->GoalWeight;
    std::vector<GameLogic::Units::Enemy*> placed;
    Engine::SceneObject::FindObjectsOfType(placed);
    for (const auto* e : placed)
        facts.Meals.push_back({e->Weight, e->EatWeight, e->ActiveLayer.x, e->ActiveLayer.y, false});
    std::vector<GameLogic::UnitSpawnerBase*> spawners;
    Engine::SceneObject::FindObjectsOfType(spawners);
    for (const auto* s : spawners)
        facts.Meals.push_back(
            {s->UnitWeight, s->UnitEatWeight, s->ActiveLayer.x, s->ActiveLayer.y, true, s->MaxUnitCount});
    facts.Usable = true;
    return facts;
}

void CheckLevelRow(const LevelRow& row, const SceneFacts& facts) {
    if (!facts.Usable) return;  // said once for the scene
    const std::string file = "Scenes/" + row.Scene + ".scene.json";
    const bool fed = CheckBitesLeaveFood(file, row, facts.Layers, facts.Meals);
    const int64_t start = std::max<int64_t>(row.InitWeight, facts.Layers.front().PlayerWeight);
    const int64_t reached = ReachableWeight(facts.Layers, facts.Meals, start, facts.Goal);
    if (reached < facts.Goal) {
        Fault(file, "GameLogic.LevelGoal field 'GoalWeight': the goal weight " + std::to_string(facts.Goal) +
                        " cannot be reached: from weight " + std::to_string(start) + " the player grows to " +
                        std::to_string(reached) + " at most with what the level places and spawns");
        return;
    }
    const std::string level = "level " + std::to_string(row.Id) + " (" + row.Scene + ")";
    const SeaStock sea = ThinnestLayer(facts.Layers, facts.Meals, start, facts.Goal);
    if (!sea.Holds()) {
        Fault(file, "GameLogic.LevelGoal field 'GoalWeight': " + level + ", growth layer " +
                        std::to_string(sea.Layer) + ": the sea runs dry before the goal: the player gains " +
                        std::to_string(sea.Need) + " there from " + std::to_string(sea.Offered) +
                        " on offer, of which spawners restock " + std::to_string(sea.Restocked) + ": " +
                        std::to_string(sea.Percent()) + "% is left, under a third");
        return;
    }
    if (!fed) return;
    Engine::Log::Info("validate: " + level + ": food at every growth layer's threshold and floor; " +
                      (sea.Layer < 0 ? std::string("no layer asks for anything")
                                     : "the thinnest layer (" + std::to_string(sea.Layer) + ") keeps " +
                                           std::to_string(sea.Percent()) + "% of its food to the goal"));
}

// Resource paths of the files under `folder` with one of `extensions`, extension dropped.
std::vector<fs::path> FilesUnder(const std::string& folder, std::initializer_list<const char*> extensions) {
    // The paths keep the root folder and the extension; MediaFiles cuts both off for sounds.
    std::vector<fs::path> out;
    std::error_code ec;
    // A missing folder sets the error code, so the loop does not run and the list comes back
    // empty.
    for (auto it = fs::recursive_directory_iterator(Engine::Resources::Root() / folder, ec);
         !ec && it != fs::end(it); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string ext = it->path().extension().string();
        if (std::find_if(extensions.begin(), extensions.end(), [&](const char* e) { return ext == e; }) !=
            extensions.end())
            out.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes loads and their error lines come in the same
    // order on each run.
    std::sort(out.begin(), out.end());
    return out;
}

bool IsHexColour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return false;
    return std::all_of(text.begin() + 1, text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

int Seas() {
    const json table = ReadJson(kSeaTable);
    // No sea table is no fault; an unreadable one the table loader has named.
    if (table.is_discarded() || !table.is_object() || !table.contains("rows") || !table["rows"].is_array())
        return 1;
    const std::vector<LevelRow> levels = ReadLevelRows(false);
    std::set<int64_t> levelIds;
    for (const LevelRow& l : levels) levelIds.insert(l.Id);
    std::set<int64_t> textIds;
    const json texts = ReadJson(kTextTable);
    if (texts.is_object() && texts.contains("textConfigAssetItems") &&
        texts["textConfigAssetItems"].is_array())
        for (const json& item : texts["textConfigAssetItems"])
            if (item.is_object() && item.contains("ID") && item["ID"].is_number_integer())
                textIds.insert(item["ID"].get<int64_t>());
    int64_t previous = 0;
    const json& rows = table["rows"];
    for (size_t i = 0; i < rows.size(); ++i) {
        const json& r = rows[i];
        if (!r.is_object() || !r.contains("FirstLevel") || !r["FirstLevel"].is_number_integer()) continue;
        const std::string where = "row " + std::to_string(i + 1);
        const int64_t first = r["FirstLevel"].get<int64_t>();
        if (!levelIds.contains(first))
            Fault(kSeaTable, where + " field 'FirstLevel': level " + std::to_string(first) +
                                 " is not in the level table");
        else if (first <= previous)
            Fault(kSeaTable, where + " field 'FirstLevel': level " + std::to_string(first) +
                                 " does not come after the sea before it (level " + std::to_string(previous) +
                                 ")");
        else if (i == 0 && first != *levelIds.begin())
            Fault(kSeaTable, where + " field 'FirstLevel': the first sea starts at level " +
                                 std::to_string(first) + ", so the levels before it have no sea");
        previous = std::max(previous, first);
        if (r.contains("NameTextID") && r["NameTextID"].is_number_integer() &&
            !textIds.contains(r["NameTextID"].get<int64_t>()))
            Fault(kSeaTable,
                  where + " field 'NameTextID': no text " + r["NameTextID"].dump() + " in " + kTextTable);
        if (r.contains("Music") && r["Music"].is_string()) {
            const std::string music = r["Music"].get<std::string>();
            std::error_code ec;
            if (!fs::is_regular_file(Engine::Resources::Root() / "Sound" / (music + ".mp3"), ec))
                Fault(kSeaTable, where + " field 'Music': no sound file Sound/" + music + ".mp3");
        }
        if (r.contains("Color") && r["Color"].is_string() && !IsHexColour(r["Color"].get<std::string>()))
            Fault(kSeaTable, where + " field 'Color': \"" + r["Color"].get<std::string>() +
                                 "\" is not a colour like \"#2fa6b8\"");
    }
    return 1;
}

// Run only for the reports, so the rows are dropped. The count is the one table file, even when it
// cannot be read.
int LevelTable() {
    (void)ReadLevelRows(true);
    return 1;
}

std::set<std::string, std::less<>> LevelSceneNames() {
    std::set<std::string, std::less<>> names;
    for (const LevelRow& row : ReadLevelRows(false)) names.insert(row.Scene);
    return names;
}

int LevelScenes() {
    const std::vector<LevelRow> rows = ReadLevelRows(false);
    // A long table plays a few scenes many times: each is loaded once.
    std::map<std::string, SceneFacts, std::less<>> scenes;
    for (const LevelRow& row : rows) {
        auto it = scenes.find(row.Scene);
        if (it == scenes.end()) {
            it = scenes.emplace(row.Scene, ReadSceneFacts(row.Scene)).first;
            Engine::World::Clear();
        }
        CheckLevelRow(row, it->second);
    }
    return static_cast<int>(rows.size());
}

namespace {

// Wider fields than any label holds: the formatter fills its buffer and the text shows cut or not
// at all. Widths and digit counts above these are content mistakes.
constexpr int64_t kMaxFieldWidth = 64;
constexpr int64_t kMaxDigits = 16;

// The first placeholder of `text` asking for more than the ceilings, described; empty when none.
std::string OversizedField(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        const size_t end = text.find('}', i);
        if (end == std::string::npos) return {};
        const std::string field = text.substr(i, end - i + 1);
        const size_t comma = field.find(',');
        const size_t colon = field.find(':');
        if (comma != std::string::npos && (colon == std::string::npos || comma < colon)) {
            int64_t width = 0;
            size_t p = comma + 1;
            while (p < field.size() && (field[p] == ' ' || field[p] == '-')) ++p;
            for (; p < field.size() && std::isdigit(static_cast<unsigned char>(field[p])) != 0; ++p)
                width = std::min<int64_t>(width * 10 + (field[p] - '0'), 1'000'000'000'000);
            if (width > kMaxFieldWidth)
                return field + " asks for a field " + std::to_string(width) + " wide (at most " +
                       std::to_string(kMaxFieldWidth) + ")";
        }
        if (colon != std::string::npos) {
            const std::string spec = field.substr(colon + 1, field.size() - colon - 2);
            const size_t dot = spec.find('.');
            const int64_t integer = static_cast<int64_t>(dot == std::string::npos ? spec.size() : dot);
            const int64_t fraction =
                dot == std::string::npos ? 0 : static_cast<int64_t>(spec.size() - dot - 1);
            if (integer > kMaxDigits || fraction > kMaxDigits)
                return field + " asks for " + std::to_string(std::max(integer, fraction)) +
                       " digits (at most " + std::to_string(kMaxDigits) + ")";
        }
        i = end;
    }
    return {};
}

void FormatTable(const std::string& file) {
    const json table = ReadJson(file);
    if (table.is_discarded() || !table.is_object() || !table.contains("textConfigAssetItems") ||
        !table["textConfigAssetItems"].is_array())
        return;  // the localization loader names it
    std::array<char16_t, 512> buffer{};
    for (const json& item : table["textConfigAssetItems"]) {
        if (!item.is_object() || !item.contains("Content") || !item["Content"].is_string()) continue;
        const std::string text = item["Content"].get<std::string>();
        const std::string id = item.contains("ID") ? item["ID"].dump() : "?";
        if (const std::string oversized = OversizedField(text); !oversized.empty()) {
            Fault(file, "text ID " + id + " field 'Content': \"" + text + "\": the placeholder " + oversized);
            continue;
        }
        // Every slot filled with a number, so only the text itself can fail.
        try {
            const int32_t n = 0;
            Extend::Formatter::TextFormatter::Write(buffer, 0, GameLogic::Utf16::FromUtf8(text), n, n, n, n,
                                                    n, n);
        } catch (const Extend::Formatter::FormatError&) {
            Fault(file, "text ID " + id + " field 'Content': \"" + text +
                            "\" has a lone '}' or a '{' without its closing '}' (write \"{{\" or "
                            "\"}}\" for a brace)");
        } catch (const Extend::Formatter::FormatIndexError&) {
            Fault(file, "text ID " + id + " field 'Content': \"" + text + "\" names an argument past {5}");
        } catch (const std::exception& e) {
            Fault(file, "text ID " + id + " field 'Content': \"" + text + "\": " + e.what());
        }
    }
}

}  // namespace

int FormatTexts() {
    int checked = 0;
    for (LocalizationTool::EAppLanguage language : LocalizationTool::LocalizeConst::Languages) {
        const std::string file = LocalizationTool::LocalizeConst::TablePath(
                                     language, LocalizationTool::LocalizeConst::TextConfigPath) +
                                 ".json";
        FormatTable(file);
        ++checked;
    }
    return checked;
}

int MediaFiles() {
    int checked = 0;
    // The loaded sprites and clips are ignored: a bad file counts through the error line its
    // loader logs.
    for (const fs::path& file : FilesUnder("Image", {".png", ".svg"})) {
        Engine::SpriteLoader::Load(file);
        ++checked;
    }
    const fs::path root = Engine::Resources::Root();
    for (const fs::path& file : FilesUnder("Sound", {".mp3", ".wav", ".ogg"})) {
        std::error_code ec;
        // Sounds load by resource path, not file path: Sound/a/b.mp3 under the root becomes
        // "Sound/a/b".
        fs::path rel = fs::relative(file, root, ec);
        rel.replace_extension();
        Engine::AudioClip::Load(rel.generic_string());
        ++checked;
    }
    return checked;
}

}  // namespace Gobble::ValidateChecks
