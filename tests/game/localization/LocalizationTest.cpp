/*
 * Checks how the localization code loads its text and sprite tables, switches language, picks a
 * starting language and turns setter strings into objects and back. The manager tests share a
 * fixture that points the resource root at small test tables. A test then calls Initialize, which
 * reads from whatever root is set at that moment, and queries the manager by id. Log output is
 * part of the contract here: many tests compare the captured errors word for word, so where a
 * capture begins decides what it must contain. The setter tests at the end need no engine fixture
 * and work on plain strings and values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/localization/LanguageSetting.h"
#include "game/localization/LocalizationTypes.h"
#include "game/localization/LocalizeLog.h"
#include "game/localization/LocalizeManager.h"
#include "game/localization/LocalizeText.h"
#include "game/localization/SetterUtility.h"
#include "tests/support/GobbleTest.h"
#include "tests/support/TempDir.h"

namespace LocalizationTool {
namespace {

using Engine::LogCapture;

// Prepares the engine but does not call Initialize, so a test can still change the resource root
// or start a log capture before the tables load.
class LocalizeManagerTest : public Gobble::Test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::RegisterCoreTypes();
        RegisterLocalizationTypes();
        // Only the default root: tests that need the shipped assets or a folder without tables
        // replace it before they call Initialize.
        Engine::Resources::SetRoot(GOBBLE_TEST_FIXTURES "/Localization");
    }
};

TEST_F(LocalizeManagerTest, FirstItemOfAnIdWins) {
    // Capturing starts before Initialize because the skipped item is reported while the tables
    // load.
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
    // Started after Initialize, so the skipped item reported during loading stays out of the exact
    // list below.
    LogCapture log;
    EXPECT_EQ(l->GetTextContent(99), "");
    EXPECT_EQ(l->GetSpritePath(-3), "");
    EXPECT_EQ(l->GetSpriteContent(42), nullptr);
    // The whole list is compared, so order counts too. The failed GetSpritePath(-3) is expected
    // under the name GetSpriteContent, so both sprite lookups share one message.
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
    // Lines rather than Errors: a missing table must not produce output of any level.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalizeManagerTest, InitializeAgainRebuildsFromTheAssets) {
    LocalizeManager* l = LocalizeManager::Instance();
    l->Initialize();
    Engine::Resources::SetRoot(GOBBLE_TEST_FIXTURES "/CoreAssets");
    // The same instance loads again from a root without tables. A count of zero shows that the old
    // entries are dropped, not merged with the new load.
    l->Initialize();
    EXPECT_EQ(l->TextCount(), 0u);
}

TEST_F(LocalizeManagerTest, InstanceLivesOnAKeptRootObjectAndSurvivesSceneLoads) {
    LocalizeManager* l = LocalizeManager::Instance();
    EXPECT_EQ(l->GetSceneObject().Path(), "/LocalizeManager");
    EXPECT_EQ(LocalizeManager::Instance(), l);
    // Asserted, because the pointer comparison after it proves nothing unless the scene really
    // changed.
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Empty"));
    EXPECT_EQ(LocalizeManager::Instance(), l);
    EXPECT_TRUE(l->GetSceneObject().GetScene()->IsPersistent());
}

TEST_F(LocalizeManagerTest, GameTablesHoldTheTextsAndSpritesTheGameAsksFor) {
    Engine::Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
    LogCapture log;
    LocalizeManager* l = LocalizeManager::Instance();
    l->Initialize();
    for (int id : {1, 2, 11, 12, 23}) EXPECT_FALSE(l->GetTextContent(id).empty()) << id;
    for (int id : {1, 2, 3, 11, 12, 23}) {
        const std::string& path = l->GetSpritePath(id);
        // Table paths carry no extension, so Resolve is given the ones to try. A path that matches
        // neither an .svg nor a .png file fails here with its id.
        EXPECT_TRUE(Engine::Resources::Resolve(path, {".svg", ".png"}).has_value()) << id << " " << path;
    }
    // Only the placeholder is required, so the wording of the shipped English text can change
    // without breaking this test.
    EXPECT_NE(l->GetTextContent(1).find("{0}"), std::string::npos);
    EXPECT_EQ(l->GetTextContent(2), "{0}/{1}");
    EXPECT_TRUE(log.Errors().empty());
}

// A text node whose text comes from the table by id; `active` false keeps it hidden.
Engine::Text* LocalizedTextNode(const char* name, int32_t id, bool active) {
    Engine::SceneObject* o = Engine::SceneObject::Create(name);
    // The object is inactive while its components are added, so ID is already set when it first
    // becomes active. Activating it earlier would let LocalizeText start with an id that is not
    // yet the wanted one.
    o->SetActive(false);
    auto* text = o->AddComponent<Engine::Text>();
    o->AddComponent<LocalizeText>()->ID = id;
    if (active) o->SetActive(true);
    return text;
}

TEST_F(LocalizeManagerTest, ChangingTheLanguageSwapsTheTablesAndEveryLocalizedText) {
    Engine::RegisterUITypes();
    LogCapture log;
    LocalizeManager* l = LocalizeManager::Instance();
    l->Initialize();
    Engine::Text* shown = LocalizedTextNode("Shown", 1, true);
    Engine::Text* hidden = LocalizedTextNode("Hidden", 5, false);
    EXPECT_EQ(shown->GetText(), "Level {0}");
    int raised = 0;
    // Counts how often the event is raised, through a pointer to the local total.
    struct Counter {
        int* N;
        void Hit() { ++*N; }
    } counter{&raised};
    l->OnLanguageChange.Add(Extend::Event::MakeCallback<&Counter::Hit>(&counter));

    l->SetLanguage(EAppLanguage::Chinese);
    EXPECT_EQ(l->CurLanguage(), EAppLanguage::Chinese);
    EXPECT_EQ(l->GetTextContent(1), "第 {0} 关");
    EXPECT_EQ(l->GetSpritePath(1), "Image/LvIcon/lv_lock_zh");
    EXPECT_EQ(shown->GetText(), "第 {0} 关");
    EXPECT_EQ(hidden->GetText(), "甲");  // not shown yet, already in the new language
    EXPECT_EQ(raised, 1);
    l->SetLanguage(EAppLanguage::Chinese);  // the language already shown: nothing happens
    EXPECT_EQ(raised, 1);

    l->SetLanguage(EAppLanguage::English);
    EXPECT_EQ(shown->GetText(), "Level {0}");
    EXPECT_EQ(hidden->GetText(), "a");
    EXPECT_EQ(raised, 2);
    // Initialize loads English once and the return to English loads it again, which makes two. The
    // Chinese load in between and the repeated request for Chinese add none.
    EXPECT_EQ(log.Errors().size(), 2u);  // the fixture's item with a text id, once per English load
    // The callback points at a local variable, so it must be removed before the test returns. A
    // freshly built callback is enough to find the registered one.
    l->OnLanguageChange.Remove(Extend::Event::MakeCallback<&Counter::Hit>(&counter));
}

TEST_F(LocalizeManagerTest, ShippedRecordsGiveEveryTextInBothLanguages) {
    Engine::Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
    LogCapture log;
    LocalizeManager* l = LocalizeManager::Instance();
    l->Initialize();
    // Taken before the switch, since SetLanguage replaces the table being counted.
    const size_t english = l->TextCount();
    l->SetLanguage(EAppLanguage::Chinese);
    EXPECT_EQ(l->TextCount(), english);
    EXPECT_EQ(l->GetTextContent(1), "第 {0} 关");
    EXPECT_TRUE(log.Errors().empty());
}

// The system's language for each way a desktop's environment may give it.
TEST_F(LocalizeManagerTest, LanguageOfTheSystemsLocale) {
    struct Case {
        const char* Locale;
        EAppLanguage Language;
    };
    // Only the language part decides, in any letter case: "zh" must be the whole string or be
    // followed by a separator such as _, - or @. So "ZH_cn" is Chinese while "zhx" and "z" are
    // not, and whatever is not Chinese, the empty string included, becomes English.
    const Case cases[] = {
        {"zh", EAppLanguage::Chinese},
        {"zh_CN.UTF-8", EAppLanguage::Chinese},
        {"zh_TW", EAppLanguage::Chinese},
        {"zh-Hant-HK", EAppLanguage::Chinese},
        {"ZH_cn", EAppLanguage::Chinese},
        {"zh@pinyin", EAppLanguage::Chinese},
        {"en_US.UTF-8", EAppLanguage::English},
        {"C", EAppLanguage::English},
        {"C.UTF-8", EAppLanguage::English},
        {"POSIX", EAppLanguage::English},
        {"", EAppLanguage::English},
        {"fr_FR", EAppLanguage::English},
        {"z", EAppLanguage::English},
        {"zu_ZA", EAppLanguage::English},
        {"zhx", EAppLanguage::English},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageSetting::FromLocale(c.Locale), c.Language) << c.Locale;

    struct EnvCase {
        const char* Language;  // LANGUAGE
        const char* All;       // LC_ALL
        const char* Messages;  // LC_MESSAGES
        const char* Lang;      // LANG
        EAppLanguage Expected;
    };
    // A null entry means the variable is unset. In the fourth row LC_ALL says en_US and
    // LC_MESSAGES says zh_CN, and the answer is English because LC_ALL is looked at first.
    const EnvCase env[] = {
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", EAppLanguage::Chinese},
        {nullptr, nullptr, nullptr, "en_GB.UTF-8", EAppLanguage::English},
        {nullptr, nullptr, nullptr, nullptr, EAppLanguage::English},
        {nullptr, "zh_TW.UTF-8", nullptr, "en_US.UTF-8", EAppLanguage::Chinese},  // LC_ALL wins
        {nullptr, nullptr, "zh_CN", "en_US", EAppLanguage::Chinese},              // then LC_MESSAGES
        {nullptr, "en_US", "zh_CN", nullptr, EAppLanguage::English},
        {"zh_CN:en", nullptr, nullptr, "en_US.UTF-8", EAppLanguage::Chinese},  // the list comes first
        {"en:zh_CN", nullptr, nullptr, "zh_CN.UTF-8", EAppLanguage::English},
        {"zh_CN", nullptr, nullptr, "C.UTF-8", EAppLanguage::English},  // ignored under the C locale
    };
    // A null value must remove the variable, as setenv cannot take null. Setting or clearing all
    // four for each row keeps the previous row's values from leaking into the next.
    auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    for (const EnvCase& c : env) {
        set("LANGUAGE", c.Language);
        set("LC_ALL", c.All);
        set("LC_MESSAGES", c.Messages);
        set("LANG", c.Lang);
        // Unset variables print as a dash, because a null char pointer must not be streamed.
        EXPECT_EQ(LanguageSetting::FromSystem(), c.Expected)
            << (c.Language ? c.Language : "-") << " " << (c.All ? c.All : "-") << " "
            << (c.Messages ? c.Messages : "-") << " " << (c.Lang ? c.Lang : "-");
    }
}

TEST_F(LocalizeManagerTest, StoredLanguageFollowsTheSystemUntilChosenAndIsRepaired) {
    Gobble::Test::TempDir data;
    Engine::Settings::Load(data.Path() / "settings.json");
    setenv("LANG", "zh_CN.UTF-8", 1);
    EXPECT_EQ(LanguageSetting::Load(), EAppLanguage::Chinese);  // first start: the system's
    // Load must not store the language it detected, or a later change of the system's language
    // would no longer be followed.
    EXPECT_FALSE(Engine::Settings::HasKey(LanguageSetting::Key));
    LanguageSetting::Store(EAppLanguage::English);
    EXPECT_EQ(LanguageSetting::Load(), EAppLanguage::English);  // chosen: kept whatever the system says

    LogCapture log;
    Engine::Settings::SetInt(LanguageSetting::Key, 7);
    EXPECT_EQ(LanguageSetting::Load(), EAppLanguage::Chinese);
    // The bad 7 falls back to the system's language, Chinese, and is overwritten with its number,
    // 1. The default of -1 would show up if the key had been removed instead.
    EXPECT_EQ(Engine::Settings::GetInt(LanguageSetting::Key, -1), 1);
    EXPECT_EQ(LanguageSetting::Load(), EAppLanguage::Chinese);  // put right: said once
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"key_language holds 7, which is not one of its choices; using 1"});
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
    // Entries are split at semicolons and then at commas. An entry with an unknown name or fewer
    // than two numbers is dropped, extra numbers are ignored, empty entries are skipped and
    // repeated names stay in order. A part that is no finite number reads as 0, so "wide,-3" gives
    // (0, -3), while " 0.25 ,+1e1" gives (0.25, 10).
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
        // Asserted because the loop uses the list's size to index the expected names and values.
        ASSERT_EQ(list.size(), c.Names.size()) << c.Params;
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i]->Name, c.Names[i]) << c.Params;
            // The cast is unchecked: it relies on the names in these cases all producing a
            // RectV2Setter.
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
    // The tiny value must be written as 0.00001, not in the exponent form that default stream
    // formatting would give.
    rect.AnchoredPosition = {-12.5f, 0.00001f};
    rect.SizeDelta = {300, 40};
    RectSetterList list;
    for (auto name : {SetterHead::Position, SetterHead::SizeDelta, SetterHead::AnchorMax})
        list.push_back(SetterUtility::NewRectSetter(name, rect));
    EXPECT_EQ(SetterUtility::NewRectSetter("colour", rect), nullptr);
    // AnchorMax was never assigned above, so its 0.5,0.5 is the default of RectState.
    EXPECT_EQ(SetterUtility::ToRectSetterString(list),
              "position,-12.5,0.00001;sizeDelta,300,40;anchorMax,0.5,0.5;");

    RectState pasted;
    // Starts different from the 300,40 in the string, so the check below passes only if PasteValue
    // really writes. The comparisons are exact, so the text must keep enough digits to give back
    // the same floats.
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
    // Only the first comma separates size from text, so "24,Hello, world" keeps its second comma
    // in the text. A size that is no number reads as 0, but without any comma there is no setter
    // at all.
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
        // Rows that must not parse end here; their size and text are placeholders that are not
        // compared.
        if (!setter) continue;
        EXPECT_EQ(setter->mFontSize, c.FontSize) << c.Params;
        EXPECT_EQ(setter->mText, c.Text) << c.Params;
    }
    // The argument gives the text first and the size second, while the string puts the size first.
    // The comma inside the text is written as it is.
    const TextSetter fromWidget = SetterUtility::NewTextSetter({"Hello, world", 24});
    EXPECT_EQ(fromWidget.GetValueString(), "24,Hello, world");
}

}  // namespace
}  // namespace LocalizationTool
