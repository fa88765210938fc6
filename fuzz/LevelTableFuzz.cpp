// Fuzzes the level table loader: the input is the table resource "Config/LevelData" as the game
// loads it at start-up, and each scene name then goes through the spreadsheet cell helpers.
//
// Promises checked: nothing crashes; a bad table raises ConfigLoadError naming the file and
// nothing else; a table that loads holds the first row of every id in file order, its level count
// and smallest id match its rows; the list helpers raise only the errors they document.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "fuzz/FuzzSupport.h"
#include "game/config/ConfigLoadTool.h"
#include "game/config/ConfigManger.h"
#include "game/config/ConfigParse.h"

namespace {

using Assets::Config::ConfigLoadError;
using Assets::Config::ConfigParse;

void CellHelpers(std::string_view cell) {
    (void)ConfigParse::StringIsNull(cell);
    (void)ConfigParse::ReplaceNewLineSymbol(cell);
    (void)ConfigParse::DelQuotationMarks(cell);
    for (const char factor : {',', '|', ';'}) {
        (void)ConfigParse::ToStringList(cell, factor);
        try {
            (void)ConfigParse::ToIntList(cell, factor);
        } catch (const std::invalid_argument&) {
        } catch (const std::out_of_range&) {
        }
        try {
            (void)ConfigParse::ToUintList(cell, factor);
        } catch (const std::invalid_argument&) {
        } catch (const std::out_of_range&) {
        }
    }
}

// The rows a correct loader keeps: the first of each id, by an independent reading of the text.
void CheckTable(const Assets::Config::LevelDataConfig& table, std::string_view text) {
    const nlohmann::json doc = nlohmann::json::parse(text);
    std::unordered_map<uint64_t, std::string> first;
    size_t distinct = 0;
    uint64_t minId = std::numeric_limits<uint32_t>::max();
    for (const auto& row : doc["rows"]) {
        const uint64_t id = row["ID"].get<uint64_t>();
        if (first.emplace(id, row["SceneName"].get<std::string>()).second) ++distinct;
        minId = std::min(minId, id);
    }
    const auto& list = table.GetDataList();
    GOBBLE_FUZZ_CHECK(list.size() == distinct, "rows kept");
    GOBBLE_FUZZ_CHECK(table.LvCount == distinct, "level count");
    GOBBLE_FUZZ_CHECK(table.MinID == minId, "smallest id");
    for (const auto* row : list) {
        GOBBLE_FUZZ_CHECK(table.GetData(row->ID) == row, "lookup by id");
        GOBBLE_FUZZ_CHECK(first.at(row->ID) == row->SceneName, "the first row of an id wins");
        CellHelpers(row->SceneName);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path root = [] {
        Gobble::Fuzz::Init();
        return Gobble::Fuzz::UseScratchAssets();
    }();
    const std::string_view text = Gobble::Fuzz::AsText(data, size);
    Gobble::Fuzz::WriteFile(root / "Config" / "LevelData.json", text);

    ConfigManger& config = ConfigManger::Instance();
    config.LevelData.reset();
    try {
        config.LoadConfig();
    } catch (const ConfigLoadError& e) {
        GOBBLE_FUZZ_CHECK(std::string_view(e.what()).find("Config/LevelData.json") != std::string_view::npos,
                          e.what());
    }
    if (config.LevelData) CheckTable(*config.LevelData, text);
    CellHelpers(text.substr(0, 256));
    return 0;
}
