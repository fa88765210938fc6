/*
 * Checks the way from a JSON table to the rows the game looks up. The loader turns text, a stream
 * or a resource into a typed table and rejects bad input with an error naming the file and, where
 * it can, the row; the tables then answer by key, by list or, for seas, by range. Most tests build
 * their tables from text in place, while those that read resources first set the resource root.
 * That root is shared, so a test must not rely on the one set before it. The last tests cover the
 * helpers that convert cell text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "game/config/ConfigLoadTool.h"
#include "game/config/ConfigParse.h"
#include "game/config/ConstStringData.h"
#include "game/config/LevelDataConfig.h"
#include "game/config/SeaData.h"

namespace Assets::Config {
namespace {

// Wraps the given rows in the table object with the right type name. The path is not opened: the
// text is already here, and the name serves for error messages.
std::unique_ptr<LevelDataConfig> LevelTable(const std::string& rows) {
    return ConfigLoadTool::FromText<LevelDataConfig, LevelData>(
        R"({"type": "Assets.Config.LevelDataConfig", "rows": [)" + rows + "]}", "Config/LevelData.json");
}

// A row with just the required fields. The scene name follows the ID, so a lookup can be checked
// by its name.
std::string Row(int id, int weight = 1) {
    return R"({"ID": )" + std::to_string(id) + R"(, "SceneName": "Level)" + std::to_string(id) +
           R"(", "PlayerInitWeight": )" + std::to_string(weight) + "}";
}

TEST(LevelDataConfigTest, MinIdAndCountDoNotDependOnRowOrder) {
    struct Case {
        std::vector<int> Ids;
        uint32_t MinID;
        uint32_t LvCount;
    };
    // For 7, 5, 6 the least ID is 5 and the count is 3: MinID is the smallest key and not the
    // first row's, and LvCount is the number of rows and not the highest ID.
    const Case cases[] = {
        {{1, 2, 3}, 1, 3}, {{3, 1, 2}, 1, 3}, {{2, 3, 1}, 1, 3}, {{7, 5, 6}, 5, 3}, {{4}, 4, 1}};
    for (const Case& c : cases) {
        std::string rows;
        // The comma goes before each row but the first, as JSON allows none after the last.
        for (int id : c.Ids) rows += (rows.empty() ? "" : ",") + Row(id);
        auto table = LevelTable(rows);
        EXPECT_EQ(table->MinID, c.MinID) << rows;
        EXPECT_EQ(table->LvCount, c.LvCount) << rows;
    }
}

TEST(LevelDataConfigTest, FreshTableHasNoLevels) {
    LevelDataConfig table;
    // The largest unsigned 32-bit value, so whichever ID comes first is no greater. On an empty
    // table it is not a level, and LvCount of 0 is what says so.
    EXPECT_EQ(table.MinID, 4294967295u);
    EXPECT_EQ(table.LvCount, 0u);
    EXPECT_TRUE(table.GetDataList().empty());
}

TEST(LevelDataConfigTest, RowsKeepFileOrderAndTheFirstRowOfAKeyWins) {
    // ID 2 comes twice, with weights 5 and 9. The second is dropped from both the lookup and the
    // list, which keeps the file's order: 2, then 1.
    auto table = LevelTable(Row(2, 5) + "," + Row(1) + "," + Row(2, 9));
    ASSERT_EQ(table->GetDataList().size(), 2u);
    EXPECT_EQ(table->GetDataList()[0]->ID, 2u);
    EXPECT_EQ(table->GetDataList()[1]->ID, 1u);
    ASSERT_NE(table->GetData(2), nullptr);
    EXPECT_EQ(table->GetData(2)->PlayerInitWeight, 5);
    EXPECT_EQ(table->GetData(2)->SceneName, "Level2");
    EXPECT_EQ(table->GetData(4), nullptr);
}

// Tables written before par times keep loading; a level without one has no time star.
TEST(LevelDataConfigTest, ParTimeIsAnOptionalColumn) {
    auto table =
        LevelTable(Row(1) + R"(,{"ID": 2, "SceneName": "Level2", "PlayerInitWeight": 1, "ParTime": 75})");
    ASSERT_NE(table->GetData(1), nullptr);
    ASSERT_NE(table->GetData(2), nullptr);
    EXPECT_EQ(table->GetData(1)->ParTime, 0);
    EXPECT_EQ(table->GetData(2)->ParTime, 75);
}

TEST(LevelDataConfigTest, ListIsBuiltOnceAndIgnoresLaterRows) {
    auto table = LevelTable(Row(1));
    // This first call builds the list, so it has to come before the late row is added.
    const auto& list = table->GetDataList();
    auto late = std::make_unique<LevelData>();
    late->ID = 2;
    // The table takes ownership of the row. The new row is found by key but stays out of the list
    // already built, and a null row is ignored.
    table->AddData(std::move(late));
    table->AddData(nullptr);
    EXPECT_NE(table->GetData(2), nullptr);
    EXPECT_EQ(&table->GetDataList(), &list);
    EXPECT_EQ(table->GetDataList().size(), 1u);
}

TEST(ConfigLoadToolTest, MalformedTableNamesTheFileAndTheRow) {
    const std::string file = "Config/LevelData.json: ";
    struct Case {
        std::string Text;
        std::string Error;
    };
    // One good row and a comma, so each broken row added after it is row 2; rows are counted from
    // 1.
    const std::string head = R"({"type": "Assets.Config.LevelDataConfig", "rows": [)" + Row(1) + ",";
    // The ID is named when it could be read as a whole number, even a negative one; for 1.5, or a
    // row that is not an object, the message gives the row number alone. 3000000000 is refused
    // because a signed 32-bit integer ends at 2147483647.
    const Case cases[] = {
        {head + R"({"ID": 2, "SceneName": "Level2", "PlayerInitWeight": "heavy"}]})",
         file + R"(row 2 (ID 2): field "PlayerInitWeight" must be a signed 32-bit integer, not "heavy")"},
        {head + R"({"ID": 2, "PlayerInitWeight": 1}]})", file + R"(row 2 (ID 2): missing field "SceneName")"},
        {head + R"({"ID": 2, "SceneName": "L", "PlayerInitWeight": 1, "Weight": 3}]})",
         file + R"(row 2 (ID 2): unknown field "Weight")"},
        {head + R"({"ID": -2, "SceneName": "L", "PlayerInitWeight": 1}]})",
         file + R"(row 2 (ID -2): field "ID" must be an unsigned 32-bit integer, not -2)"},
        {head + R"({"ID": 1.5, "SceneName": "L", "PlayerInitWeight": 1}]})",
         file + R"(row 2: field "ID" must be an unsigned 32-bit integer, not 1.5)"},
        {head + R"({"ID": 2, "SceneName": "L", "PlayerInitWeight": 3000000000}]})",
         file + R"(row 2 (ID 2): field "PlayerInitWeight" must be a signed 32-bit integer, not 3000000000)"},
        {head + R"({"ID": 2, "SceneName": "L", "PlayerInitWeight": 1, "ParTime": "soon"}]})",
         file + R"(row 2 (ID 2): field "ParTime" must be a signed 32-bit integer, not "soon")"},
        {head + R"([2, "Level2", 1]]})", file + "row 2: a row is an object of fields"},
        {R"({"type": "Assets.Config.LevelDataConfig", "rows": [)", file + "not valid JSON ("},
        {R"({"rows": []})", file + R"(a table is an object with a "type" text and a "rows" array)"},
    };
    for (const Case& c : cases) {
        try {
            ConfigLoadTool::FromText<LevelDataConfig, LevelData>(c.Text, "Config/LevelData.json");
            // Records the failure and goes on, so one table that loads by mistake does not hide
            // the results of the others.
            ADD_FAILURE() << "no error for " << c.Text;
        } catch (const ConfigLoadError& e) {
            // Just the start is compared: for text that is not valid JSON, the words after the
            // bracket are left open.
            EXPECT_EQ(std::string(e.what()).substr(0, c.Error.size()), c.Error) << c.Text;
        }
    }
}

TEST(SeaDataConfigTest, ALevelBelongsToTheLastSeaStartingAtOrBeforeIt) {
    // Rows out of order: the sea is found by its first level, not by its place in the file.
    auto seas = ConfigLoadTool::FromText<SeaDataConfig, SeaData>(
        R"({"type": "Assets.Config.SeaDataConfig", "rows": [
            {"ID": 2, "FirstLevel": 11, "NameTextID": 42, "Music": "Bgm_Slope", "Color": "#36508f"},
            {"ID": 1, "FirstLevel": 3, "NameTextID": 41, "Music": "Bgm", "Color": "#2fa6b8"},
            {"ID": 3, "FirstLevel": 21, "NameTextID": 43, "Music": "Bgm_Deep", "Color": "#151b3d"}]})",
        "Config/SeaData.json");
    // The levels on both sides of each border: 10 still belongs to sea 1 and 11 opens sea 2.
    // Levels 1 and 2 come before the first sea and have none, while the last sea has no upper end.
    const struct {
        uint32_t Level;
        uint32_t Sea;  // 0: none
    } cases[] = {{1, 0}, {2, 0}, {3, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 3}, {30, 3}, {4000000000u, 3}};
    for (const auto& c : cases) {
        const SeaData* sea = seas->SeaOfLevel(c.Level);
        // A level without a sea gives a null pointer, which is turned into 0 here to fit the
        // table.
        EXPECT_EQ(sea ? sea->ID : 0u, c.Sea) << "level " << c.Level;
    }
    EXPECT_EQ(seas->SeaOfLevel(12)->Music, "Bgm_Slope");
    EXPECT_EQ(SeaDataConfig().SeaOfLevel(1), nullptr) << "no seas, no sea";
}

TEST(SeaDataConfigTest, ASeasColourIsReadFromItsHexTextAndAnyOtherTextIsNone) {
    // The text must be a # and exactly six hex digits, in either case. 2f, a6 and b8 are 47, 166
    // and 184, each divided by 255; the alpha is always 1.
    const struct {
        const char* Text;
        bool Read;
        Engine::Color Colour;
    } cases[] = {
        {"#2fa6b8", true, {47 / 255.0f, 166 / 255.0f, 184 / 255.0f, 1.0f}},
        {"#FFffFF", true, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"2fa6b8", false, {}},
        {"#2fa6b", false, {}},
        {"#2fa6b8ff", false, {}},
        {"#2fa6bz", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        SeaData sea;
        sea.Color = c.Text;
        // Filled with a colour none of the cases gives, to show that text which cannot be read
        // leaves the caller's colour as it was.
        Engine::Color got{0.1f, 0.2f, 0.3f, 0.4f};
        ASSERT_EQ(sea.ColorValue(got), c.Read);
        const Engine::Color want = c.Read ? c.Colour : Engine::Color{0.1f, 0.2f, 0.3f, 0.4f};
        EXPECT_FLOAT_EQ(got.R, want.R);
        EXPECT_FLOAT_EQ(got.G, want.G);
        EXPECT_FLOAT_EQ(got.B, want.B);
        EXPECT_FLOAT_EQ(got.A, want.A);
    }
}

TEST(ConfigLoadToolTest, TableOfAnotherClassIsAnInvalidCast) {
    // Wrapped in a lambda because the comma between the template arguments would split the macro's
    // own arguments.
    const auto load = [] {
        return ConfigLoadTool::FromText<LevelDataConfig, LevelData>(
            R"({"type": "Assets.Config.ConstStringDataConfig", "rows": []})", "Config/LevelData.json");
    };
    // The text is valid and has no rows, so the type name alone causes the error, and it is of
    // another class than the one for malformed tables.
    EXPECT_THROW(load(), ConfigCastError);
}

TEST(ConfigLoadToolTest, LoadsTheTableNamedAfterTheRowClass) {
    // The path has no extension, while the error further down names the file with .json.
    EXPECT_EQ(ConfigLoadTool::ResourcePath<LevelData>(), "Config/LevelData");
    Engine::Resources::SetRoot(GOBBLE_TEST_FIXTURES "/GameCore");
    auto table = ConfigLoadTool::LoadConfig<LevelDataConfig, LevelData>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->LvCount, 3u);
    EXPECT_EQ(table->GetData(3)->SceneName, "Level3");

    // A root without this table. A missing resource throws and does not return null, so a caller
    // cannot carry on without its levels.
    Engine::Resources::SetRoot(GOBBLE_TEST_FIXTURES "/CoreAssets");
    try {
        ConfigLoadTool::LoadConfig<LevelDataConfig, LevelData>();
        ADD_FAILURE() << "a missing table must stop loading";
    } catch (const ConfigLoadError& e) {
        EXPECT_STREQ(e.what(), "Config/LevelData.json: table resource not found");
    }
}

TEST(ConfigLoadToolTest, GameLevelTableHoldsConsecutiveLevelsFromOne) {
    Engine::Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
    auto table = ConfigLoadTool::LoadConfig<LevelDataConfig, LevelData>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->MinID, 1u);
    ASSERT_GE(table->LvCount, 3u);
    // Together with a least ID of 1, finding each ID up to the count proves there are no gaps. A
    // level added to the table must take the next number and the matching scene name.
    for (uint32_t id = 1; id <= table->LvCount; ++id) {
        const LevelData* row = table->GetData(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->SceneName, "Level" + std::to_string(id));
        EXPECT_GT(row->PlayerInitWeight, 0);
    }
}

TEST(ConfigLoadToolTest, StreamIsReadAndAbsentStreamGivesNothing) {
    // No stream gives a null table and no error, unlike a missing resource. The extra brackets
    // keep the template's comma from splitting the macro's arguments.
    EXPECT_EQ((ConfigLoadTool::LoadConfig<LevelDataConfig, LevelData>(std::unique_ptr<std::istream>())),
              nullptr);
    // In this raw string JSON reads the double backslash as one, so the cell holds a backslash and
    // an n, and later a slash and an n. Both pairs become line breaks once the row is loaded.
    auto stream = std::make_unique<std::istringstream>(
        R"({"type": "Assets.Config.ConstStringDataConfig", "rows": [{"ID": 4, "Content": "one\\ntwo/nthree"}]})");
    auto table = ConfigLoadTool::LoadConfig<ConstStringDataConfig, ConstStringData>(std::move(stream));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetData(4)->Content, "one\ntwo\nthree") << "rows normalize themselves after loading";
}

TEST(ConfigParseTest, CellTextConversions) {
    EXPECT_EQ(ConfigParse::ReplaceNewLineSymbol("a\\nb"), "a\nb");
    EXPECT_EQ(ConfigParse::ReplaceNewLineSymbol("a/nb"), "a\nb");
    // Two marks side by side give two line breaks, and a backslash with no n after it is kept.
    EXPECT_EQ(ConfigParse::ReplaceNewLineSymbol("\\n/n\\"), "\n\n\\");
    EXPECT_EQ(ConfigParse::ReplaceNewLineSymbol("a\nb"), "a\nb");

    EXPECT_EQ(ConfigParse::DelQuotationMarks(R"("quoted")"), "quoted");
    EXPECT_EQ(ConfigParse::DelQuotationMarks(R"(ends only")"), R"(ends only")");
    // The opening quote decides: with it the first and the last character both go, whatever the
    // last one is, and without it the text is left whole.
    EXPECT_EQ(ConfigParse::DelQuotationMarks(R"("starts only)"), "starts onl");
    EXPECT_EQ(ConfigParse::DelQuotationMarks(R"(")"), "");
    EXPECT_EQ(ConfigParse::DelQuotationMarks(""), "");
}

TEST(ConfigParseTest, ZeroIsAnEmptyCell) {
    EXPECT_TRUE(ConfigParse::StringIsNull(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(ConfigParse::StringIsNull(""));
    EXPECT_TRUE(ConfigParse::StringIsNull("0"));
    // The empty cell is the exact text 0, not any text with the value zero.
    EXPECT_FALSE(ConfigParse::StringIsNull("00"));

    // An empty cell gives no list at all here, whereas the number lists below come back empty, so
    // callers test the two in different ways.
    EXPECT_FALSE(ConfigParse::ToStringList("0").has_value());
    EXPECT_FALSE(ConfigParse::ToStringList("").has_value());
    // A gap between commas is kept as an empty text, but nothing is added after the last comma.
    // The number lists skip the gaps, so their positions may not match the cell's.
    EXPECT_EQ(ConfigParse::ToStringList("a,,b,"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(ConfigParse::ToIntList("0").empty());
    EXPECT_TRUE(ConfigParse::ToUintList("0").empty());
    EXPECT_EQ(ConfigParse::ToIntList("3,-1,,2,"), (std::vector<int32_t>{3, -1, 2}));
    EXPECT_EQ(ConfigParse::ToUintList("4;5", ';'), (std::vector<uint32_t>{4, 5}));
    EXPECT_THROW(ConfigParse::ToIntList("1,x"), std::invalid_argument);
}

}  // namespace
}  // namespace Assets::Config
