// The level list over a table of eight levels: the state of each entry, what a click on an entry
// does, and that a choice sent while the list is closed reaches nobody; then the same eight in
// three seas, a page each: which page opens, the locked page, and turning by each input.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/render/Sprite.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigLoadTool.h"
#include "game/config/ConfigManger.h"
#include "game/config/LevelDataConfig.h"
#include "game/config/SeaData.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelControl_Nor.h"
#include "game/flow/LevelManager.h"
#include "game/screens/LevelItem.h"
#include "game/screens/LevelUI.h"
#include "game/screens/MenuUI.h"
#include "game/screens/ScreenNavigation.h"
#include "game/screens/ScreenTypes.h"
#include "game/screens/SettingUI.h"
#include "game/ui/widgets/UIDynamicItem.h"
#include "tests/support/GameUITestKit.h"
#include "tests/support/UnitsLevel.h"

namespace GameUITest {
namespace {

using Assets::Config::LevelData;
using Assets::Config::LevelDataConfig;
using GameLogic::ELevelIconState;

// Drives the level list as a player would, over a made-up table of eight levels and stored
// progress, and reads the result back from the views, the level control and GameManager. The
// fixture writes the progress into Engine::Settings, hands the table to a LevelControl_Nor and
// shows the list through UIManager; tests then press entries, queue keys or pointer events, and
// let frames run in between. LevelPagesTest builds on the same set-up and adds a sea table, which
// splits the list into pages. The config, the settings, the message centre and the game flags are
// global state, so set-up must put its data in place before a list is shown, and teardown has to
// undo what it can.
class LevelUITest : public GameUITestBase {
protected:
    // The order matters: config.Initialize() comes before the made-up table is moved in, because
    // loading afterwards would put the shipped levels back. The progress strings are stored before
    // the level control is built and initialized, so it finds them whichever of the two steps
    // reads them.
    void SetUp() override {
        GameUITestBase::SetUp();
        GameLogic::RegisterFlowTypes();
        GameLogic::RegisterScreenTypes();
        Engine::Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
        ConfigManger& config = ConfigManger::Instance();
        config.Initialize();
        auto table = std::make_unique<LevelDataConfig>();
        for (uint32_t id = 1; id <= 8; ++id) {
            auto row = std::make_unique<LevelData>();
            row->ID = id;
            row->SceneName = "Level" + std::to_string(id);
            table->AddData(std::move(row));
        }
        table->DeserializeDataMember();
        config.LevelData = std::move(table);
        // 1 to 4 were won, so 5 is the highest unlocked; level 3 was chosen to be played again.
        Engine::Settings::SetString("PassLv_Nor", "1,2,3,4,");
        // Their best wins earned 3, 1 and 2 stars; level 4 was won before stars were kept.
        Engine::Settings::SetString("LvStars_Nor", "1:3,2:1,3:2,");
        lm = main->AddComponent<LevelManager>();
        // The control gets a raw pointer to the table, which ConfigManger owns, so the table must
        // already be moved into the config and must not be replaced while the control is in use.
        // The string arguments are settings keys; PassLv_Nor and LvStars_Nor are the two filled in
        // above.
        lm->LevelCtrl_Nor = std::make_unique<GameLogic::LevelControl_Nor>(
            lm, "CurLv_Nor", "PassLv_Nor", config.LevelData.get(), "LvStars_Nor", "LvBest_Nor");
        lm->LevelCtrl_Nor->Initialize();
        // Level 3 is won and lies below the highest unlocked level, 5, so a list that mixed up
        // "current" with "highest unlocked" would fail the tests.
        lm->LevelCtrl_Nor->SetCurLevel(3);
        GameManager::Instance().Initialize();
        ui.Initialize();
        Frame();
    }
    // The config is loaded again last, after the base teardown, because that replaces the table
    // the level control was pointed at.
    void TearDown() override {
        Extend::Event::MessageCenter::Clear();
        GameManagerTestAccess::Set(false, false, false);
        GameUITestBase::TearDown();
        ConfigManger::Instance().Initialize();  // the shipped table again for later tests
    }

    // Also used to open the list again after it was closed. The frame lets the view settle before
    // a test reads it; the result is nullptr if no LevelUI is open under that name, so tests
    // assert on it first.
    LevelUI* ShowList() {
        ui.ShowGameUI(LevelUI::NAME);
        Frame();
        return dynamic_cast<LevelUI*>(ui.GetOpenedUI(LevelUI::NAME));
    }
    // The list item showing level `id`, or nullptr.
    static LevelItem* ItemOf(LevelUI& view, uint32_t id) {
        // Empty handles and items without a LevelItem or data are skipped. Whether the entry is
        // visible is not looked at here, unlike in Shown() of the page tests.
        for (const auto& h : view.UIDynamic_Content->useList()) {
            UIDynamicItem* item = h.Get();
            LevelItem* level = item ? item->GetComponent<LevelItem>() : nullptr;
            if (level && level->CurData && level->CurData->ID == id) return level;
        }
        return nullptr;
    }

    UIManager& ui = UIManager::Instance();
    // Owned by the main object it was added to; set in SetUp() and not deleted here.
    LevelManager* lm = nullptr;
};

// Covers each kind of entry in one table: won with and without kept stars, current, open but not
// yet won, and locked.
TEST_F(LevelUITest, CurrentLevelThreeWithFiveUnlocked) {
    LevelUI* view = ShowList();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->LevelList.size(), 8u);
    // Sprite ids 1, 2 and 3 are the lock, passed and current icons. The cases below hold
    // references to these strings, so they have to stay in scope for the whole loop.
    const std::string& lock = ConfigManger::Instance().GetSpritePath(1);
    const std::string& passed = ConfigManger::Instance().GetSpritePath(2);
    const std::string& current = ConfigManger::Instance().GetSpritePath(3);
    // Level 5 is open but not won, yet it has the same state and sprite as a won level; only the
    // star row tells them apart. Level 4 was won without a star record and shows an empty row (0),
    // while level 5 shows no row at all (-1).
    const struct {
        uint32_t Id;
        ELevelIconState State;
        bool Clickable;
        const std::string& Sprite;
        int Stars;  // -1: no row of stars (not passed)
    } cases[] = {
        {1, ELevelIconState::Passed, true, passed, 3},   {2, ELevelIconState::Passed, true, passed, 1},
        {3, ELevelIconState::Current, true, current, 2}, {4, ELevelIconState::Passed, true, passed, 0},
        {5, ELevelIconState::Passed, true, passed, -1},  {6, ELevelIconState::Lock, false, lock, -1},
        {7, ELevelIconState::Lock, false, lock, -1},     {8, ELevelIconState::Lock, false, lock, -1},
    };
    for (const auto& c : cases) {
        LevelItem* item = ItemOf(*view, c.Id);
        ASSERT_NE(item, nullptr) << c.Id;
        EXPECT_EQ(item->IconState(), c.State) << c.Id;
        EXPECT_EQ(item->Btn_Icon->Interactable(), c.Clickable) << c.Id;
        EXPECT_EQ(item->Txt_LvID->GetText(), std::to_string(c.Id));
        ASSERT_NE(item->Img_Icon->GetSprite(), nullptr) << c.Id;
        EXPECT_EQ(item->Img_Icon->GetSprite()->ResourcePath(), c.Sprite) << c.Id;
        EXPECT_EQ(item->ShownStars(), c.Stars) << c.Id;
        ASSERT_NE(item->Tran_Stars.Get(), nullptr);
        EXPECT_EQ(item->Tran_Stars->GetSceneObject().ActiveSelf(), c.Stars >= 0) << c.Id;
        // Counts the stars by their own active flag, so one left on inside a hidden row would
        // still be found. Level 3 must give 2, and level 5 gives max(-1, 0) = 0.
        int filled = 0;
        for (const auto& fill : item->Fills)
            filled += fill.Get() && fill->GetSceneObject().ActiveSelf() ? 1 : 0;
        EXPECT_EQ(filled, std::max(c.Stars, 0)) << c.Id;
    }

    // A locked entry sends nothing when pressed; the list stays.
    ItemOf(*view, 6)->Btn_Icon->Press();
    EXPECT_TRUE(ui.IsTheUIShowing(LevelUI::NAME));
    EXPECT_EQ(lm->LevelCtrl_Nor->CurLvID(), 3u);
}

// The whole path of a choice: the menu's button opens the list, and pressing entry 2 changes the
// current level, closes both views and asks for an automatic start.
TEST_F(LevelUITest, ChoosingAnUnlockedLevelMakesItCurrentAndClosesTheListAndTheMenu) {
    GameManagerTestAccess::Set(true, true, false);  // waiting behind the menu
    ui.ShowGameUI(MenuUI::NAME);
    auto* menu = dynamic_cast<MenuUI*>(ui.GetOpenedUI(MenuUI::NAME));
    ASSERT_NE(menu, nullptr);
    menu->Btn_Level->Press();
    Frame();
    auto* view = dynamic_cast<LevelUI*>(ui.GetOpenedUI(LevelUI::NAME));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ui.IsTheUIShowing(LevelUI::NAME));

    Engine::LogCapture log;  // the test world has no level scenes to load
    // No frame runs between this press and the checks, so the choice has to take full effect
    // inside the press itself.
    ItemOf(*view, 2)->Btn_Icon->Press();
    EXPECT_FALSE(ui.IsTheUIShowing(LevelUI::NAME));
    EXPECT_FALSE(ui.IsTheUIShowing(MenuUI::NAME));
    EXPECT_EQ(lm->LevelCtrl_Nor->CurLvID(), 2u);
    EXPECT_TRUE(GameManager::Instance().IsAutoStartLevel());
}

// Uses the same game flags and the same unlocked level 2 as the test above, so the closed list is
// the reason nothing happens.
TEST_F(LevelUITest, ChoiceWhileTheListIsClosedDoesNothing) {
    LevelUI* view = ShowList();
    ASSERT_NE(view, nullptr);
    view->Btn_Back->Press();
    EXPECT_FALSE(ui.IsTheUIShowing(LevelUI::NAME));
    GameManagerTestAccess::Set(true, true, false);
    ui.ShowGameUI(MenuUI::NAME);

    // Sent by hand, in place of the entry's click, because the closed list offers nothing to
    // press.
    Extend::Event::MessageCenter::SendMessage<uint32_t>(Extend::Event::MessageID::UI_LEVEL_CHOOSE_LV, 2);
    EXPECT_EQ(lm->LevelCtrl_Nor->CurLvID(), 3u);
    EXPECT_TRUE(ui.IsTheUIShowing(MenuUI::NAME));
    EXPECT_FALSE(GameManager::Instance().IsAutoStartLevel());
    EXPECT_FALSE(ui.IsTheUIShowing(LevelUI::NAME));

    // Shown again, it lists the progress as it is now.
    lm->LevelCtrl_Nor->SetCurLevel(5);
    // Level 3 falls back to Passed because it is among the won levels; both states are worked out
    // again when the list is shown.
    view = ShowList();
    EXPECT_EQ(ItemOf(*view, 5)->IconState(), ELevelIconState::Current);
    EXPECT_EQ(ItemOf(*view, 3)->IconState(), ELevelIconState::Passed);
}

// Keys only: from the menu's "Levels", the list opens on the current level; the arrows pass over
// the locked entries; back closes the list and the focus is on "Levels" again; a pad press on an
// entry plays it.
TEST_F(LevelUITest, KeysOpenTheListOnTheCurrentLevelPassOverLockedOnesAndBackComesHome) {
    ScreenNavigation::Install();
    Engine::FocusNavigator& nav = Engine::FocusNavigator::Current();
    // Down and up are queued in separate frames, so the press and the release are each seen, and
    // the same key can be pressed again straight afterwards.
    auto press = [](Engine::EKey key) {
        Engine::Input::QueueKey(key, true);
        Frame();
        Engine::Input::QueueKey(key, false);
        Frame();
    };
    GameManagerTestAccess::Set(true, true, false);  // waiting behind the menu
    ui.ShowGameUI(MenuUI::NAME);
    auto* menu = dynamic_cast<MenuUI*>(ui.GetOpenedUI(MenuUI::NAME));
    ASSERT_NE(menu, nullptr);
    Frame();
    // Puts the focus on the button directly, so the test does not depend on where the menu places
    // it at first.
    nav.Select(menu->Btn_Level.Get());
    press(Engine::EKey::Return);
    RunFor(0.1f);
    auto* view = dynamic_cast<LevelUI*>(ui.GetOpenedUI(LevelUI::NAME));
    ASSERT_TRUE(view && ui.IsTheUIShowing(LevelUI::NAME));
    ASSERT_NE(ItemOf(*view, 3), nullptr);
    EXPECT_EQ(nav.Focused(), ItemOf(*view, 3)->Btn_Icon.Get());

    press(Engine::EKey::Right);  // the ring shows since Return was used
    EXPECT_EQ(nav.Focused(), ItemOf(*view, 4)->Btn_Icon.Get());
    press(Engine::EKey::PadRight);
    EXPECT_EQ(nav.Focused(), ItemOf(*view, 5)->Btn_Icon.Get());
    press(Engine::EKey::Right);  // 6 to 8 are locked
    press(Engine::EKey::Down);
    // Only rules out the locked entries: after Right and Down the focus may have stayed on 5 or
    // moved to some other control.
    for (uint32_t locked = 6; locked <= 8; ++locked)
        EXPECT_NE(nav.Focused(), ItemOf(*view, locked)->Btn_Icon.Get()) << locked;

    press(Engine::EKey::Escape);
    EXPECT_FALSE(ui.IsTheUIShowing(LevelUI::NAME));
    EXPECT_TRUE(ui.IsTheUIShowing(MenuUI::NAME));
    EXPECT_EQ(nav.Focused(), menu->Btn_Level.Get());

    // The same button was pressed by Return a moment ago, and a second press within its cool-down
    // would be ignored.
    RunFor(0.6f);  // the button's click cool-down
    press(Engine::EKey::PadSouth);
    RunFor(0.1f);
    ASSERT_TRUE(ui.IsTheUIShowing(LevelUI::NAME));
    EXPECT_EQ(nav.Focused(), ItemOf(*view, 3)->Btn_Icon.Get());  // afresh, on the current level
    // From level 3 this moves the focus to level 2, which is why the pad press below must make 2
    // the current level.
    press(Engine::EKey::Left);
    Engine::LogCapture log;  // the test world has no level scenes to load
    press(Engine::EKey::PadSouth);
    EXPECT_FALSE(ui.IsTheUIShowing(LevelUI::NAME));
    EXPECT_EQ(lm->LevelCtrl_Nor->CurLvID(), 2u);
    EXPECT_TRUE(GameManager::Instance().IsAutoStartLevel());
}

// ---- a page per sea ----

// Levels 1-3 in the reef, 4-6 on the slope, 7-8 in the deep; 1 to 4 won, so 5 is open, and the
// deep (from 7) is locked behind level 6.
class LevelPagesTest : public LevelUITest {
protected:
    // The base set-up runs first because it initializes the config; the seas are put in
    // afterwards, before any list is shown. A row gives only its first level, and the sea reaches
    // up to the next row's: 1 and 4 make levels 1 to 3, and the last sea, from 7, runs to the end
    // of the table.
    void SetUp() override {
        LevelUITest::SetUp();
        ConfigManger::Instance().SeaData =
            Assets::Config::ConfigLoadTool::FromText<Assets::Config::SeaDataConfig, Assets::Config::SeaData>(
                R"({"type": "Assets.Config.SeaDataConfig", "rows": [
                {"ID": 1, "FirstLevel": 1, "NameTextID": 51, "Music": "Bgm", "Color": "#2fa6b8"},
                {"ID": 2, "FirstLevel": 4, "NameTextID": 52, "Music": "Bgm", "Color": "#36508f"},
                {"ID": 3, "FirstLevel": 7, "NameTextID": 53, "Music": "Bgm", "Color": "#151b3d"}]})",
                "Config/SeaData.json");
    }
    // The level ids the page shows, in order.
    static std::vector<uint32_t> Shown(LevelUI& view) {
        // Counts only entries that are active together with all their parents, so entries under a
        // hidden list are left out, and a locked page gives an empty result. Sorting makes the
        // comparison independent of the order in which the list holds its items.
        std::vector<uint32_t> ids;
        for (const auto& h : view.UIDynamic_Content->useList()) {
            const UIDynamicItem* item = h.Get();
            const LevelItem* level = item ? item->GetComponent<LevelItem>() : nullptr;
            if (level && level->CurData && item->GetSceneObject().ActiveInHierarchy())
                ids.push_back(level->CurData->ID);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // A hidden parent makes this false too, and so does a null transform.
    static bool Active(const Engine::Transform* t) { return t && t->GetSceneObject().ActiveInHierarchy(); }
    // The centre is used as a pointer position as it is. The panel must have a RectTransform,
    // since the cast is not checked.
    static glm::vec2 PanelCentre(LevelUI& view) {
        const auto* rect = dynamic_cast<const Engine::RectTransform*>(&view.Pager_Panel->GetTransform());
        return rect->WorldRect().Center();
    }
    static float PanelWidth(LevelUI& view) {
        return dynamic_cast<const Engine::RectTransform*>(&view.Pager_Panel->GetTransform())
            ->WorldRect()
            .Width;
    }
};

TEST_F(LevelPagesTest, OpensOnTheCurrentLevelsSeaAndALockedSeaSaysWhichWinOpensIt) {
    // Pages count from 0. The last case goes back from level 5 to level 1, so a list that merely
    // kept its last page, or only moved forward, would fail.
    const struct {
        const char* Name;
        uint32_t Current;
        int Page;
    } opens[] = {
        {"level 3: the reef", 3, 0}, {"level 5: the slope", 5, 1}, {"level 1 again: the reef", 1, 0}};
    for (const auto& c : opens) {
        SCOPED_TRACE(c.Name);
        lm->LevelCtrl_Nor->SetCurLevel(c.Current);
        LevelUI* view = ShowList();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->CurrentPage(), c.Page);
        ASSERT_NE(ItemOf(*view, c.Current), nullptr) << "the current level is in sight";
        EXPECT_EQ(ItemOf(*view, c.Current)->IconState(), ELevelIconState::Current);
        // Closed each time, so the next round opens the list anew and has to choose its page
        // again.
        view->Btn_Back->Press();
    }

    LevelUI* view = ShowList();
    ASSERT_EQ(view->Pages().size(), 3u);
    // An empty level list stands for a locked page. Page 1 is open although its level 6 is locked,
    // because level 4, where the sea starts, is unlocked; its locked entry is listed with the
    // others.
    const struct {
        int Page;
        std::vector<uint32_t> Levels;  // empty: a locked page
        const char* Sea;
        bool Prev, Next;
    } pages[] = {
        {0, {1, 2, 3}, "Sunlit Reef", false, true},
        {1, {4, 5, 6}, "Twilight Slope", true, true},
        {2, {}, "The Deep", true, false},
    };
    for (const auto& c : pages) {
        SCOPED_TRACE(c.Page);
        view->ShowPage(c.Page);
        Frame();
        EXPECT_EQ(view->IsPageLocked(c.Page), c.Levels.empty());
        EXPECT_EQ(view->Txt_Sea->GetText(), c.Sea);
        EXPECT_EQ(Active(view->Tran_List.Get()), !c.Levels.empty());
        EXPECT_EQ(Active(view->Tran_Locked.Get()), c.Levels.empty());
        if (!c.Levels.empty()) {
            EXPECT_EQ(Shown(*view), c.Levels);
        }
        EXPECT_EQ(Active(&view->Btn_PrevPage->GetTransform()), c.Prev);
        EXPECT_EQ(Active(&view->Btn_NextPage->GetTransform()), c.Next);
    }
    // The loop ended on page 2, and these two checks rely on that. The sea starts at level 7, so
    // the win that opens it is 7 - 1 = 6.
    EXPECT_EQ(view->Txt_Locked->GetText(), "Win level 6 to open");
    EXPECT_EQ(Shown(*view).size(), 0u) << "nothing of the locked sea shows";
    // Winning level 6 opens the deep.
    lm->LevelCtrl_Nor->UnlockLevel(7);
    // The unlock came while the list was open; closing and showing it again makes it read the new
    // progress.
    view->Btn_Back->Press();
    view = ShowList();
    view->ShowPage(2);
    EXPECT_FALSE(view->IsPageLocked(2));
    // Level 8 shows beside 7 although only 7 was unlocked, as an open page lists its locked levels
    // too.
    EXPECT_EQ(Shown(*view), (std::vector<uint32_t>{7, 8}));
}

TEST_F(LevelPagesTest, PagesTurnByTheArrowsASwipeTheWheelAndThePadsShoulders) {
    LevelUI* view = ShowList();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->CurrentPage(), 0);
    const auto press = [](Engine::EKey key) {
        Engine::Input::QueueKey(key, true);
        Frame();
        Engine::Input::QueueKey(key, false);
        Frame();
    };
    // Press, half the way and release at the full distance each get their own frame, so the view
    // sees a pointer that travels and not a jump.
    const auto swipe = [view](float dx, float dy) {
        const glm::vec2 from = PanelCentre(*view);
        Engine::Input::QueuePointer(Engine::EPointerEvent::Down, from);
        Frame();
        Engine::Input::QueuePointer(Engine::EPointerEvent::Move, from + glm::vec2(dx, dy) * 0.5f);
        Frame();
        Engine::Input::QueuePointer(Engine::EPointerEvent::Up, from + glm::vec2(dx, dy));
        Frame();
    };
    // The pointer is brought over the panel a frame earlier, so that it is already there when the
    // scroll arrives.
    const auto wheel = [view](float steps) {
        Engine::Input::QueuePointer(Engine::EPointerEvent::Move, PanelCentre(*view));
        Frame();
        Engine::Input::QueueScroll(steps);
        Frame();
    };
    // Swipes are given as fractions of the panel's width, so the cases hold at any layout size.
    // With a panel 400 wide, 0.3 is 120 and turns the page, while 0.05 is 20 and does not.
    const float w = PanelWidth(*view);
    // The steps form one chain: each starts on the page the one before it left, so adding,
    // removing or moving a step changes what the later ones must expect. The steep swipe goes 0.2
    // of the width sideways but 0.3 upward or downward, so it does not count as a turn.
    const struct {
        const char* Name;
        std::function<void()> Do;
        int Page;  // after it
    } steps[] = {
        {"the next arrow", [&] { view->Btn_NextPage->Press(); }, 1},
        {"a swipe to the left", [&] { swipe(-0.3f * w, 0.0f); }, 2},
        {"past the last page nothing turns", [&] { press(Engine::EKey::PadRightShoulder); }, 2},
        {"the pad's left shoulder", [&] { press(Engine::EKey::PadLeftShoulder); }, 1},
        {"the wheel away from the player", [&] { wheel(1.0f); }, 0},
        {"past the first page nothing turns", [&] { swipe(0.3f * w, 0.0f); }, 0},
        {"the wheel toward the player", [&] { wheel(-1.0f); }, 1},
        {"a short swipe is no turn", [&] { swipe(-0.05f * w, 0.0f); }, 1},
        {"nor a steep one", [&] { swipe(-0.2f * w, 0.3f * w); }, 1},
        {"a swipe to the right", [&] { swipe(0.3f * w, 0.0f); }, 0},
        {"the pad's right shoulder", [&] { press(Engine::EKey::PadRightShoulder); }, 1},
        {"the back arrow", [&] { view->Btn_PrevPage->Press(); }, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Name);
        RunFor(0.6f);  // the arrows' click cool-down
        step.Do();
        EXPECT_EQ(view->CurrentPage(), step.Page);
    }

    // Under the options the list does not turn.
    ui.ShowGameUI(SettingUI::NAME);
    // The options root is switched on by hand so that the options really cover the list.
    auto* options = dynamic_cast<SettingUI*>(ui.GetOpenedUI(SettingUI::NAME));
    ASSERT_NE(options, nullptr);
    options->Gobj_OptionRoot->SetActive(true);
    Frame();
    // Without this the last check would prove little. The list is on page 0, where the right
    // shoulder would otherwise turn to page 1, so staying on 0 shows that the key did not reach
    // it.
    ASSERT_NE(ScreenNavigation::FindTopView().View, view);
    press(Engine::EKey::PadRightShoulder);
    EXPECT_EQ(view->CurrentPage(), 0);
}

// Keys only: the arrows move the focus off the page's last open entry onto the arrow beside it,
// and pressing that arrow turns; a focus left on an arrow that goes away lands on the new page's
// way out.
TEST_F(LevelPagesTest, TheKeysReachTheArrowsBesideThePage) {
    ScreenNavigation::Install();
    Engine::FocusNavigator& nav = Engine::FocusNavigator::Current();
    const auto press = [](Engine::EKey key) {
        Engine::Input::QueueKey(key, true);
        Frame();
        Engine::Input::QueueKey(key, false);
        Frame();
    };
    // Set before the list is shown, so it opens on the middle page, which has an arrow on both
    // sides.
    lm->LevelCtrl_Nor->SetCurLevel(5);
    LevelUI* view = ShowList();
    ASSERT_EQ(view->CurrentPage(), 1);
    RunFor(0.1f);
    nav.Select(ItemOf(*view, 5)->Btn_Icon.Get());
    press(Engine::EKey::Right);  // the first key only shows the focus ring
    EXPECT_EQ(nav.Focused(), ItemOf(*view, 5)->Btn_Icon.Get());
    press(Engine::EKey::Right);  // 6 is locked: the next arrow is the neighbour
    EXPECT_EQ(nav.Focused(), view->Btn_NextPage.Get());
    press(Engine::EKey::Return);
    EXPECT_EQ(view->CurrentPage(), 2);
    EXPECT_EQ(nav.Focused(), view->Btn_PrevPage.Get()) << "the next arrow went with the last page";
    // Waits out the click cool-down before the next arrow is pressed.
    RunFor(0.6f);
    press(Engine::EKey::PadSouth);
    EXPECT_EQ(view->CurrentPage(), 1);
    // Going right from the back arrow enters the page at its first entry, level 4, and not at the
    // current level 5.
    press(Engine::EKey::Right);
    EXPECT_EQ(nav.Focused(), ItemOf(*view, 4)->Btn_Icon.Get());
}

TEST_F(LevelPagesTest, WithoutASeaTableEveryLevelIsOnOnePageWithoutArrowsOrDots) {
    // Removed after the set-up and before the list is shown, so the pages are built with no seas
    // to split them.
    ConfigManger::Instance().SeaData.reset();
    LevelUI* view = ShowList();
    ASSERT_EQ(view->Pages().size(), 1u);
    EXPECT_EQ(Shown(*view), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(Active(&view->Btn_PrevPage->GetTransform()));
    EXPECT_FALSE(Active(&view->Btn_NextPage->GetTransform()));
    EXPECT_FALSE(Active(view->Tran_Pages.Get()));
    EXPECT_FALSE(Active(&view->Txt_Sea->GetTransform()));
    // There is no second page to turn to, and TurnPage() reports that by returning false.
    EXPECT_FALSE(view->TurnPage(+1));
}

}  // namespace
}  // namespace GameUITest
