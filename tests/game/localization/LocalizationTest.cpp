/*
 * Checks the lookup of localized texts and sprites by id, and the conversion of widget settings to
 * and from parameter strings. The manager is a single shared instance that fills its tables from
 * the current resource root when Initialize is called, so the root has to be set first. The setter
 * tests need no assets: they parse a string into setters, write setters back to a string and paste
 * them onto a rectangle state. Errors are checked through a log capture, down to the exact
 * message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"
#include "game/localization/LocalizationTypes.h"
#include "game/localization/LocalizeLog.h"
#include "game/localization/LocalizeManager.h"
#include "game/localization/SetterUtility.h"
#include "tests/support/GobbleTest.h"

namespace LocalizationTool {
namespace {

using Engine::LogCapture;
using Engine::World;

class LocalizeManagerTest : public Gobble::Test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::RegisterCoreTypes();
        RegisterLocalizationTypes();
        // The default root for these tests. A test that needs other tables sets its own root
        // before it calls Initialize.
        Engine::Resources::SetRoot(GOBBLE_TEST_FIXTURES "/Localization");
    }
};

TEST_F(LocalizeManagerTest, FirstItemOfAnIdWins) {
    LogCapture log;
    LocalizeManager* l = LocalizeManager::Instance();
    l->Initialize();
    EXPECT_EQ(l->GetTextContent(5), "a");
    EXPECT_EQ(l->GetTextContent(1), "Level {0}");
    EXPECT_EQ(l->GetTextContent(2), "{0}/{1}");
    EXPECT_EQ(l->GetSpritePath(1), "Image/LvIcon/lv_lock");
    EXPECT_EQ(l->GetSpritePath(11), "Image/UI/skill_speedup");
    // The one item with a text id is reported and skipped; duplicates are not reported.
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "[LocalizationTool] LocalizationTool/text_config.json: item 4 skipped: it needs a "
                  "32-bit integer \"ID\" and a text \"Content\""}));
}

TEST_F(LocalizeManagerTest, UnknownIdLogsAndAnswersNothing) {
    LocalizeManager* l = LocalizeManager::Instance();
    l->Initialize();
    // Starts after Initialize, because loading this fixture logs an error for its skipped item,
    // which would otherwise head the list.
    LogCapture log;
    EXPECT_EQ(l->GetTextContent(99), "");
    // A miss answers with an empty text or a null sprite instead of failing. Both sprite lookups
    // log under the name GetSpriteContent, as the expected messages show.
    EXPECT_EQ(l->GetSpritePath(-3), "");
    EXPECT_EQ(l->GetSpriteContent(42), nullptr);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"[LocalizationTool] GetTextContent Error:No Such Item 99",
                                        "[LocalizationTool] GetSpriteContent Error:No Such Item -3",
                                        "[LocalizationTool] GetSpriteContent Error:No Such Item 42"}));
}

TEST_F(LocalizeManagerTest, MissingTablesStayEmptyWithoutAMessage) {
    Engine::Resources::SetRoot(GOBBLE_TEST_FIXTURES "/CoreAssets");
    LogCapture log;
    LocalizeManager* l = LocalizeManager::Instance();
    l->Initialize();
    EXPECT_EQ(l->TextCount(), 0u);
    EXPECT_EQ(l->SpriteCount(), 0u);
    // Looks at all log lines and not just errors: an absent table is a normal state and must not
    // even give a warning.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalizeManagerTest, InitializeAgainRebuildsFromTheAssets) {
    LocalizeManager* l = LocalizeManager::Instance();
    l->Initialize();
    // The first load filled the table with texts. Pointing the root at a folder without tables and
    // loading again must leave none of them behind, so Initialize replaces the content and does
    // not add to it.
    Engine::Resources::SetRoot(GOBBLE_TEST_FIXTURES "/CoreAssets");
    l->Initialize();
    EXPECT_EQ(l->TextCount(), 0u);
}

TEST_F(LocalizeManagerTest, InstanceLivesOnAKeptRootObjectAndSurvivesSceneLoads) {
    LocalizeManager* l = LocalizeManager::Instance();
    EXPECT_EQ(l->GetSceneObject().Path(), "/LocalizeManager");
    EXPECT_EQ(LocalizeManager::Instance(), l);
    // The manager's object is kept in a persistent scene, so loading another scene must neither
    // destroy it nor make Instance create a second one.
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Empty"));
    EXPECT_EQ(LocalizeManager::Instance(), l);
    EXPECT_TRUE(l->GetSceneObject().GetScene()->IsPersistent());
}

TEST_F(LocalizeManagerTest, GameTablesHoldTheTextsAndSpritesTheGameAsksFor) {
    Engine::Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
    // Opened before Initialize, so a malformed item in the shipped tables fails this test too, not
    // just an id that cannot be found.
    LogCapture log;
    LocalizeManager* l = LocalizeManager::Instance();
    l->Initialize();
    for (int id : {1, 2, 11, 12, 23}) EXPECT_FALSE(l->GetTextContent(id).empty()) << id;
    for (int id : {1, 2, 3, 11, 12, 23}) {
        const std::string& path = l->GetSpritePath(id);
        // The table stores sprite paths without an extension, so a path counts as good if either
        // an svg or a png file is found for it.
        EXPECT_TRUE(Engine::Resources::Resolve(path, {".svg", ".png"}).has_value()) << id << " " << path;
    }
    EXPECT_NE(l->GetTextContent(1).find("{0}"), std::string::npos);
    EXPECT_EQ(l->GetTextContent(2), "{0}/{1}");
    EXPECT_TRUE(log.Errors().empty());
}

TEST(LocalizeLogTest, PrefixesTheMessage) {
    LogCapture log;
    LocalizeLog::LogError("broken");
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"[LocalizationTool] broken"});
}

TEST(SetterUtilityTest, RectangleParameters) {
    struct Case {
        const char* Params;
        std::vector<std::string> Names;
        std::vector<glm::vec2> Values;
    };
    // Entries are split at semicolons, and the last one may go without. A known name with at least
    // two values gives a setter; "position,10" and the unknown "colour" are dropped. Values past
    // the second are ignored, empty entries are skipped and repeated names are kept in order. A
    // value that is no finite number becomes 0, as with "wide", "nan" and "inf", while spaces, a
    // plus sign and exponents are accepted, so "+1e1" gives 10.
    const Case cases[] = {
        {"position,10,20;pivot,0.5,0.5;", {"position", "pivot"}, {{10, 20}, {0.5f, 0.5f}}},
        {"position,10;", {}, {}},
        {"colour,1,2;", {}, {}},
        {"", {}, {}},
        {"sizeDelta,wide,-3;anchorMin,0,1;anchorMax,1,1",
         {"sizeDelta", "anchorMin", "anchorMax"},
         {{0, -3}, {0, 1}, {1, 1}}},
        {"position,1,2,3;;position,4,5", {"position", "position"}, {{1, 2}, {4, 5}}},
        {"pivot, 0.25 ,+1e1;", {"pivot"}, {{0.25f, 10}}},
        {"pivot,nan,inf;", {"pivot"}, {{0, 0}}},
    };
    for (const Case& c : cases) {
        const RectSetterList list = SetterUtility::ToRectSetterList(c.Params);
        // Stops the test on a wrong count, since the loop below indexes the expected names and
        // values by position in the list.
        ASSERT_EQ(list.size(), c.Names.size()) << c.Params;
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i]->Name, c.Names[i]) << c.Params;
            EXPECT_EQ(static_cast<const RectV2Setter&>(*list[i]).mValue, c.Values[i]) << c.Params;
        }
    }
}

TEST(SetterUtilityTest, RectangleSettersWriteBackTheirString) {
    EXPECT_EQ(
        SetterUtility::ToRectSetterString(SetterUtility::ToRectSetterList("position,10,20;pivot,0.5,0.5;")),
        "position,10,20;pivot,0.5,0.5;");
    EXPECT_EQ(SetterUtility::ToRectSetterString({}), "");

    RectState rect;
    // The tiny value checks that numbers are written in plain decimals, as 0.00001 and not as
    // 1e-05.
    rect.AnchoredPosition = {-12.5f, 0.00001f};
    rect.SizeDelta = {300, 40};
    RectSetterList list;
    for (auto name : {SetterHead::Position, SetterHead::SizeDelta, SetterHead::AnchorMax})
        list.push_back(SetterUtility::NewRectSetter(name, rect));
    // An unknown name gives null. The names in the loop above are all known, so the list holds no
    // null when it is written and parsed.
    EXPECT_EQ(SetterUtility::NewRectSetter("colour", rect), nullptr);
    EXPECT_EQ(SetterUtility::ToRectSetterString(list),
              "position,-12.5,0.00001;sizeDelta,300,40;anchorMax,0.5,0.5;");

    RectState pasted;
    // Starts at a size other than the copied one, so the comparison below shows that pasting
    // overwrites it. The values are compared exactly, which means the text form must not lose
    // precision for them.
    pasted.SizeDelta = {1, 1};
    for (const auto& setter : SetterUtility::ToRectSetterList(SetterUtility::ToRectSetterString(list)))
        setter->PasteValue(pasted);
    EXPECT_EQ(pasted.AnchoredPosition, rect.AnchoredPosition);
    EXPECT_EQ(pasted.SizeDelta, rect.SizeDelta);
}

TEST(SetterUtilityTest, TextParameters) {
    struct Case {
        const char* Params;
        bool Parses;
        int32_t FontSize;
        const char* Text;
    };
    // The string is cut at the first comma: what stands before it is the size, and the rest is the
    // text with its own commas kept, so "24,Hello, world" gives 24 and "Hello, world". A size that
    // is missing or no number becomes 0. Without a comma there is nothing to cut and no setter is
    // returned.
    const Case cases[] = {
        {"24,Hello, world", true, 24, "Hello, world"},
        {"x,Hello", true, 0, "Hello"},
        {"18,", true, 18, ""},
        {",Hi", true, 0, "Hi"},
        {"Hello", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const Case& c : cases) {
        const auto setter = SetterUtility::ToTextSetter(c.Params);
        ASSERT_EQ(setter.has_value(), c.Parses) << c.Params;
        if (!setter) continue;
        EXPECT_EQ(setter->mFontSize, c.FontSize) << c.Params;
        EXPECT_EQ(setter->mText, c.Text) << c.Params;
    }
    // The widget's values are given as text, then size, but the string puts the size first, which
    // lets the text contain commas without any escaping.
    const TextSetter fromWidget = SetterUtility::NewTextSetter({"Hello, world", 24});
    EXPECT_EQ(fromWidget.GetValueString(), "24,Hello, world");
}

}  // namespace
}  // namespace LocalizationTool
