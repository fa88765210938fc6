// The view manager: loading on first show, the hook order, the showing list, closing with and
// without a late close animation, the canvas variants, destroying, and the logged failures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "game/screens/MenuUI.h"
#include "tests/support/GameUITestKit.h"
#include "tests/support/UnitsLevel.h"

namespace GameUITest {
namespace {

// Counts its hooks; the view classes below only pick a canvas.
class RecordingUIBase : public UIBase {
public:
    // The counters belong to the instance, so they also tell a reused logic object from a new one:
    // after a reload they start again from zero.
    int Initialized = 0;
    int Shown = 0;
    int Closed = 0;
    int Destroyed = 0;
    // Null until OnInitialize has run. It does not own the transform and must not be used once the
    // view object is destroyed.
    Engine::Transform* Root = nullptr;
    void OnInitialize(Engine::Transform& root) override {
        ++Initialized;
        Root = &root;
    }
    void OnShow(UIArgs) override { ++Shown; }
    void OnClose() override { ++Closed; }
    void OnDestory() override { ++Destroyed; }
};

// Shares the Bottom layer with TestOtherBottomUI, so the sibling order of the two can be compared.
class TestMenuUI : public RecordingUIBase {
public:
    EUICanvas GetUICanvas() const override { return EUICanvas::Bottom; }
};
class TestOtherBottomUI : public RecordingUIBase {
public:
    EUICanvas GetUICanvas() const override { return EUICanvas::Bottom; }
};
class TestSettingUI : public RecordingUIBase {
public:
    EUICanvas GetUICanvas() const override { return EUICanvas::Top; }
};
// Keeps the canvas it inherits. The per-layer tests rely on that being neither Top nor Bottom:
// this view has to survive closing the one and destroying the other.
class TestGameUI : public RecordingUIBase {};
// Registered without a template.
class NoTemplateUI : public RecordingUIBase {
public:
    // Static because the instance is gone by the time the test looks, and a member counter would
    // go with it. It keeps its value between tests, so reset it before counting.
    static inline int DestroyedTotal = 0;
    void OnDestory() override { ++DestroyedTotal; }
};

// Its closing animation ends when the test says so.
class SlowCloseUI : public RecordingUIBase {
public:
    // Holds the completion callback without calling it. Until a test invokes it, the view stays
    // halfway through closing.
    UICloseDone Pending;
    void DoCloseAnimation(const UICloseDone& done) override { Pending = done; }
};

class UIManagerTest : public GameUITestBase {
protected:
    // The order matters: view classes and the resource root are set before the manager is
    // initialized, and in this list a base is registered ahead of the classes that name it as
    // their parent.
    void SetUp() override {
        GameUITestBase::SetUp();
        // The shipped menu, for the missing-widget case; no other shipped view is known here.
        Engine::TypeRegistry::Register<MenuUIBase, UIBase>("MenuUIBase");
        Engine::TypeRegistry::Register<MenuUI, MenuUIBase>("MenuUI");
        Engine::TypeRegistry::Register<RecordingUIBase, UIBase>("RecordingUIBase");
        Engine::TypeRegistry::Register<TestMenuUI, RecordingUIBase>("TestMenuUI");
        Engine::TypeRegistry::Register<TestOtherBottomUI, RecordingUIBase>("TestOtherBottomUI");
        Engine::TypeRegistry::Register<TestSettingUI, RecordingUIBase>("TestSettingUI");
        Engine::TypeRegistry::Register<TestGameUI, RecordingUIBase>("TestGameUI");
        Engine::TypeRegistry::Register<NoTemplateUI, RecordingUIBase>("NoTemplateUI");
        Engine::TypeRegistry::Register<SlowCloseUI, RecordingUIBase>("SlowCloseUI");
        // The macro has to expand to a string literal, since it is joined to the folder name by
        // literal concatenation at compile time.
        Engine::Resources::SetRoot(GOBBLE_TEST_FIXTURES "/GameUI");
        ui.Initialize();
    }

    // The name must have a logic object of class T; one of another class counts as missing. The
    // reference lasts only as long as that object, so fetch it again after a view is destroyed or
    // reloaded.
    template <class T = RecordingUIBase>
    T& Logic(const char* name) {
        auto* logic = dynamic_cast<T*>(ui.GetOpenedUI(name));
        EXPECT_NE(logic, nullptr) << name;
        return *logic;
    }
    // Keeps the texts in logging order and whatever their level, so warnings and errors under this
    // tag both appear.
    static std::vector<std::string> QopLines(const Engine::LogCapture& log) {
        std::vector<std::string> out;
        for (const auto& line : log.Lines())
            if (line.Tag == "Qop") out.push_back(line.Text);
        return out;
    }

    UIManager& ui = UIManager::Instance();
};

TEST_F(UIManagerTest, FirstShowLoadsTheTemplateAsAStretchedCanvasUnderItsLayer) {
    // The capture has to exist before the show, or errors logged during loading would be missed.
    Engine::LogCapture log;
    ui.ShowGameUI("TestSettingUI");
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});

    Engine::SceneObject* view = ui.GetViewObject("TestSettingUI");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Name(), "TestSettingUI");
    EXPECT_EQ(view->GetTransform().Parent(), &top->GetTransform());
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_NE(view->GetComponent<Engine::Canvas>(), nullptr);
    EXPECT_NE(view->GetComponent<Engine::GraphicRaycaster>(), nullptr);
    auto& rect = static_cast<Engine::RectTransform&>(view->GetTransform());
    // Anchors at the parent's corners with zero offsets make the view fill its layer at any size.
    EXPECT_EQ(rect.AnchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(rect.AnchorMax(), glm::vec2(1, 1));
    EXPECT_EQ(rect.OffsetMin(), glm::vec2(0, 0));
    EXPECT_EQ(rect.OffsetMax(), glm::vec2(0, 0));
    // The logic object is initialized with the view's own transform, not with the layer above it.
    EXPECT_EQ(Logic("TestSettingUI").Root, &view->GetTransform());
    // Four separate states, all true after a first show. They part later: a closed view is still
    // loaded and may still be current, but is no longer showing.
    EXPECT_TRUE(ui.IsUILoad("TestSettingUI"));
    EXPECT_TRUE(ui.IsUIOpened("TestSettingUI"));
    EXPECT_TRUE(ui.IsTheUIShowing("TestSettingUI"));
    EXPECT_TRUE(ui.IsTheUICurrent("TestSettingUI"));
}

TEST_F(UIManagerTest, ShowingTwiceBringsToFrontAndMakesCurrentWithoutASecondOnShow) {
    ui.ShowGameUI("TestMenuUI");
    ui.ShowGameUI("TestOtherBottomUI");
    Engine::Transform& menu = ui.GetViewObject("TestMenuUI")->GetTransform();
    // The view shown first sits at the back of its layer, and later ones are placed after it.
    EXPECT_EQ(menu.SiblingIndex(), 0u);
    EXPECT_EQ(ui.CurrentView_Name(), "TestOtherBottomUI");

    ui.ShowGameUI("TestMenuUI");
    // The last sibling is the front one. With just these two views in the layer, the menu moves
    // from index 0 to index 1.
    EXPECT_EQ(menu.SiblingIndex(), bottom->GetTransform().ChildCount() - 1);
    EXPECT_EQ(ui.CurrentView_Name(), "TestMenuUI");
    EXPECT_EQ(Logic("TestMenuUI").Shown, 1);
    EXPECT_EQ(Logic("TestMenuUI").Initialized, 1);
    // Showing a view again must not list it twice: two views, three shows, still a count of 2.
    EXPECT_EQ(ui.ShowingViewCount(), 2);
}

TEST_F(UIManagerTest, ShowCloseShowReusesTheCachedViewAndInitializesOnce) {
    ui.ShowGameUI("TestGameUI");
    Engine::SceneObject* first = ui.GetViewObject("TestGameUI");
    // The inherited close animation finishes at once, so the view is already hidden on the next
    // line without running a frame.
    ui.CloseGameUI("TestGameUI");
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_FALSE(ui.IsTheUIShowing("TestGameUI"));
    EXPECT_TRUE(ui.IsUILoad("TestGameUI"));
    // Closing does not change the current view.
    EXPECT_EQ(ui.CurrentView_Name(), "TestGameUI");

    ui.ShowGameUI("TestGameUI");
    // The same pointer proves that closing only hid the object and that the second show did not
    // load a new one.
    EXPECT_EQ(ui.GetViewObject("TestGameUI"), first);
    EXPECT_TRUE(first->ActiveSelf());
    const auto& logic = Logic("TestGameUI");
    EXPECT_EQ(logic.Initialized, 1);
    EXPECT_EQ(logic.Shown, 2);
    EXPECT_EQ(logic.Closed, 1);
}

TEST_F(UIManagerTest, ClosingAViewThatIsNotShowingDoesNothing) {
    int called = 0;
    // A close request with nothing to close drops its callback instead of calling it, so callers
    // cannot count on it to continue.
    ui.CloseGameUI("TestGameUI", [&] { ++called; });  // never loaded
    ui.ShowGameUI("TestGameUI");
    ui.CloseGameUI("TestGameUI");
    ui.CloseGameUI("TestGameUI", [&] { ++called; });  // loaded, hidden
    EXPECT_EQ(called, 0);
    // The single count comes from the middle call, the only one made while the view was showing.
    EXPECT_EQ(Logic("TestGameUI").Closed, 1);
}

TEST_F(UIManagerTest, ALateCloseAnimationKeepsTheViewShowingUntilItEnds) {
    ui.ShowGameUI("SlowCloseUI");
    int called = 0;
    // Closing has two stages. OnClose runs right away, while hiding, leaving the showing list and
    // the caller's callback all wait for the animation to report its end.
    ui.CloseGameUI("SlowCloseUI", [&] { ++called; });
    auto& logic = Logic<SlowCloseUI>("SlowCloseUI");
    EXPECT_EQ(logic.Closed, 1);
    EXPECT_TRUE(ui.GetViewObject("SlowCloseUI")->ActiveSelf());
    EXPECT_TRUE(ui.IsTheUIShowing("SlowCloseUI"));
    EXPECT_EQ(ui.ShowingViewCount(), 1);
    EXPECT_EQ(called, 0);

    ASSERT_TRUE(logic.Pending);
    // Ending the animation completes the close within this call, so no frame is needed before the
    // checks.
    logic.Pending();
    EXPECT_FALSE(ui.GetViewObject("SlowCloseUI")->ActiveSelf());
    EXPECT_EQ(ui.ShowingViewCount(), 0);
    EXPECT_EQ(called, 1);
}

TEST_F(UIManagerTest, CloseAllInCanvasClosesOnlyTheViewsOfThatLayer) {
    ui.ShowGameUI("TestSettingUI");
    ui.ShowGameUI("TestGameUI");
    ui.ShowGameUI("TestMenuUI");
    ui.CloseAllGameUIInCanvas(EUICanvas::Top);
    // The remaining names keep the order in which they were shown.
    EXPECT_EQ(ui.ShowingViews(), (std::vector<std::string>{"TestGameUI", "TestMenuUI"}));

    ui.CloseAllGameUI();
    EXPECT_EQ(ui.ShowingViewCount(), 0);
    EXPECT_EQ(Logic("TestGameUI").Closed, 1);
    EXPECT_EQ(Logic("TestMenuUI").Closed, 1);
    // Still 1 after CloseAllGameUI: a view that was closed earlier does not get a second OnClose.
    EXPECT_EQ(Logic("TestSettingUI").Closed, 1);
}

TEST_F(UIManagerTest, ANameWithoutAViewClassLogsBothErrorsAndShowsNothing) {
    // A valid view is shown first so the test can see that the failed show leaves both the showing
    // list and the current view alone.
    ui.ShowGameUI("TestGameUI");
    Engine::LogCapture log;
    ui.ShowGameUI("GameUI");
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Can't find ui type with name :GameUI",
                                                      "The name of the UIClass [ GameUI ] is not exist"}));
    // Only the second of the two errors carries this tag, so filtering leaves one line.
    EXPECT_EQ(QopLines(log), std::vector<std::string>{"The name of the UIClass [ GameUI ] is not exist"});
    EXPECT_EQ(ui.ShowingViewCount(), 1);
    EXPECT_FALSE(ui.IsUILoad("GameUI"));
    EXPECT_EQ(ui.CurrentView_Name(), "TestGameUI");
}

TEST_F(UIManagerTest, BindingBasesAreNotViewClasses) {
    Engine::LogCapture log;
    // Being registered is not enough: this class is registered in SetUp, yet the lookup refuses it
    // just like UIBase.
    ui.ShowGameUI("RecordingUIBase");
    ui.ShowGameUI("UIBase");
    EXPECT_EQ(log.Count("Can't find ui type with name :RecordingUIBase"), 1u);
    EXPECT_EQ(log.Count("Can't find ui type with name :UIBase"), 1u);
    EXPECT_EQ(ui.ShowingViewCount(), 0);
}

TEST_F(UIManagerTest, AMissingTemplateKeepsTheLogicObjectAndIsTriedAgainOnTheNextShow) {
    Engine::LogCapture log;
    ui.ShowGameUI("NoTemplateUI");
    // One failed attempt logs this message twice. The same count after the log is cleared below
    // therefore means exactly one more attempt.
    EXPECT_EQ(log.Count("The Game view/ui [ NoTemplateUI ] is not exist"), 2u);
    // The logic object is created before the template is loaded and stays behind when loading
    // fails. GetOpenedUI is thus not null although IsUIOpened is false.
    EXPECT_NE(ui.GetOpenedUI("NoTemplateUI"), nullptr);
    EXPECT_FALSE(ui.IsUILoad("NoTemplateUI"));
    EXPECT_FALSE(ui.IsUIOpened("NoTemplateUI"));
    EXPECT_EQ(ui.ShowingViewCount(), 0);
    // OnInitialize needs the view's root, so it does not run without a view object.
    EXPECT_EQ(Logic("NoTemplateUI").Initialized, 0);

    // The logic object without a view object is dropped, with a warning, before the next attempt.
    log.Clear();
    NoTemplateUI::DestroyedTotal = 0;
    ui.ShowGameUI("NoTemplateUI");
    ASSERT_FALSE(QopLines(log).empty());
    EXPECT_EQ(QopLines(log).front(), "The conflict in viewDic&uiDic.Skip...");
    // Only the object left by the first attempt is destroyed. The second attempt creates its own,
    // which stays behind in the same way.
    EXPECT_EQ(NoTemplateUI::DestroyedTotal, 1);
    EXPECT_EQ(log.Count("The Game view/ui [ NoTemplateUI ] is not exist"), 2u);
}

TEST_F(UIManagerTest, DestroyingAShowingViewClosesItThenDropsBothHalves) {
    ui.ShowGameUI("TestGameUI");
    // A handle, not a raw pointer, because the test looks at the object after its destruction. It
    // can still be followed until the frame ends, then tests false.
    Engine::Handle<Engine::SceneObject> view = ui.GetViewObject("TestGameUI");
    ui.DestoryGameUI("TestGameUI");
    EXPECT_FALSE(ui.IsUILoad("TestGameUI"));
    EXPECT_EQ(ui.GetOpenedUI("TestGameUI"), nullptr);
    EXPECT_EQ(ui.ShowingViewCount(), 0);
    EXPECT_TRUE(view->IsDestroyed());
    Frame();
    EXPECT_FALSE(view);

    // Shown again, it is loaded and initialized anew.
    ui.ShowGameUI("TestGameUI");
    // A reused logic object would count 2 here; 1 shows that a new one was made.
    EXPECT_EQ(Logic("TestGameUI").Initialized, 1);
    EXPECT_EQ(Logic("TestGameUI").Shown, 1);
}

TEST_F(UIManagerTest, DestroyingAViewThatWasNeverLoadedOnlyWarns) {
    Engine::LogCapture log;
    ui.DestoryGameUI("TestGameUI");
    // Exactly one line, so destroying an unknown view stops at the warning and logs nothing else.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, Engine::ELogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].Tag, "Qop");
    EXPECT_EQ(log.Lines()[0].Text, "The view dic has no view object named [ TestGameUI ].");
}

TEST_F(UIManagerTest, DestroyAllInCanvasTakesHiddenViewsOfThatLayerToo) {
    ui.ShowGameUI("TestMenuUI");
    ui.ShowGameUI("TestOtherBottomUI");
    // Hidden but still loaded. Destroying by layer has to go through the loaded views; the showing
    // list alone would miss this one.
    ui.CloseGameUI("TestOtherBottomUI");
    ui.ShowGameUI("TestGameUI");
    ui.DestroyAllGameUIInCanvas(EUICanvas::Bottom);
    EXPECT_FALSE(ui.IsUILoad("TestMenuUI"));
    EXPECT_FALSE(ui.IsUILoad("TestOtherBottomUI"));
    EXPECT_TRUE(ui.IsUILoad("TestGameUI"));
    EXPECT_EQ(ui.ShowingViews(), std::vector<std::string>{"TestGameUI"});

    ui.DestroyAllGameUI();
    EXPECT_FALSE(ui.IsUILoad("TestGameUI"));
    EXPECT_EQ(ui.ShowingViewCount(), 0);
}

TEST_F(UIManagerTest, AViewObjectDestroyedBehindTheManagersBackIsLoadedAgain) {
    ui.ShowGameUI("TestGameUI");
    ui.CloseGameUI("TestGameUI");
    Engine::SceneObject::Destroy(ui.GetViewObject("TestGameUI"));
    // Lets the destruction finish, so the manager meets a view object that is really gone while
    // its logic object may remain.
    Frame();
    ui.ShowGameUI("TestGameUI");
    Engine::SceneObject* view = ui.GetViewObject("TestGameUI");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->ActiveSelf());
    // The stale logic object is not initialized a second time, which would give 2; the reloaded
    // view has a new one.
    EXPECT_EQ(Logic("TestGameUI").Initialized, 1);
}

// This MenuUI template lacks the level button: the view logs it and the rest still works.
TEST_F(UIManagerTest, AMissingWidgetIsLoggedAndTheOtherWidgetsStillWork) {
    Engine::LogCapture log;
    ui.ShowGameUI(MenuUI::NAME);
    // Compares the whole error list, so a second missing widget would fail here too.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"MenuUI: no node \"Level\" in the view"});
    auto& menu = Logic<MenuUI>("MenuUI");
    EXPECT_EQ(menu.Btn_Level.Get(), nullptr);
    ASSERT_NE(menu.Btn_StartGame.Get(), nullptr);
    GameManagerTestAccess::Set(true, true, false);  // the level waits behind the menu
    menu.Btn_StartGame->Press();
    EXPECT_FALSE(ui.IsTheUIShowing(MenuUI::NAME));
}

}  // namespace
}  // namespace GameUITest
