// Keyboard and gamepad navigation: moving the focus across a grid of buttons, passing over the
// ones navigation may not land on, pressing the focused one, "back", and where the focus goes when
// the scope changes.

#include <gtest/gtest.h>

#include <array>

#include "UITestKit.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace Engine::Test {
namespace {

class FocusTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Input::Reset();
        nav.Reset();
        nav.Scope = [this] { return scope; };
        scope = canvas;
    }
    void TearDown() override {
        nav.Reset();
        nav.Scope = nullptr;
        nav.StartOf = nullptr;
        nav.OnBack = nullptr;
        nav.OnFocusMoved = nullptr;
        Input::Reset();
        UITest::TearDown();
    }

    // 3 × 3 buttons, 100 px apart; grid[row][column], row 0 at the top.
    void MakeGrid(SceneObject* parent) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                SceneObject* o = MakeNode("B", parent, {20.0f + 100.0f * c, 220.0f - 100.0f * r, 60, 40});
                o->AddComponent<Image>();
                auto* b = o->AddComponent<Button>();
                int* count = &clicks[r][c];
                b->OnClick.AddListener([count] { ++*count; });
                grid[r][c] = b;
            }
    }

    // One frame of input: `key` pressed, then a frame with it released.
    void Press(EKey key) {
        Input::QueueKey(key, true);
        Step();
        Input::QueueKey(key, false);
        Step();
    }
    void Step() {
        Frame();
        Input::BeginFrame({kW, kH});
        nav.Update();
    }
    // Focus a button with the ring showing, as after a first arrow press.
    void FocusOn(Selectable* s) {
        nav.Select(s);
        nav.SetRingVisible(true);
    }

    FocusNavigator& nav = FocusNavigator::Current();
    SceneObject* scope = nullptr;
    std::array<std::array<Button*, 3>, 3> grid{};
    std::array<std::array<int, 3>, 3> clicks{};
};

TEST_F(FocusTest, ArrowsAndTheDpadMoveToTheNearestButtonInThatDirection) {
    MakeGrid(canvas);
    struct Case {
        int Row, Column;
        EKey Key;
        int ToRow, ToColumn;  // -1: the focus stays
    };
    const Case cases[] = {
        {1, 1, EKey::Left, 1, 0},  {1, 1, EKey::Right, 1, 2},   {1, 1, EKey::Up, 0, 1},
        {1, 1, EKey::Down, 2, 1},  {1, 1, EKey::PadLeft, 1, 0}, {1, 1, EKey::PadRight, 1, 2},
        {1, 1, EKey::PadUp, 0, 1}, {1, 1, EKey::PadDown, 2, 1}, {0, 0, EKey::Left, -1, -1},
        {0, 0, EKey::Up, -1, -1},  {2, 2, EKey::Right, -1, -1}, {2, 2, EKey::Down, -1, -1},
        {0, 2, EKey::Down, 1, 2},  // along the column, not to a nearer corner
    };
    for (const Case& c : cases) {
        FocusOn(grid[c.Row][c.Column]);
        Press(c.Key);
        const int r = c.ToRow < 0 ? c.Row : c.ToRow, col = c.ToRow < 0 ? c.Column : c.ToColumn;
        EXPECT_EQ(nav.Focused(), grid[r][col])
            << "from " << c.Row << "," << c.Column << " with " << Input::KeyName(c.Key);
    }
}

TEST_F(FocusTest, HiddenLockedFadedAndUnnavigableButtonsArePassedOver) {
    MakeGrid(canvas);
    grid[1][1]->GetSceneObject().SetActive(false);  // hidden
    FocusOn(grid[1][0]);
    Press(EKey::Right);
    EXPECT_EQ(nav.Focused(), grid[1][2]);

    grid[1][1]->GetSceneObject().SetActive(true);
    grid[1][1]->SetInteractable(false);  // a locked level
    FocusOn(grid[1][0]);
    Press(EKey::Right);
    EXPECT_EQ(nav.Focused(), grid[1][2]);

    grid[1][1]->SetInteractable(true);
    grid[1][1]->GetSceneObject().AddComponent<CanvasGroup>()->Alpha = 0.0f;  // faded out
    grid[2][1]->Navigable = false;                                           // a shade, say
    FocusOn(grid[0][1]);
    Press(EKey::Down);
    EXPECT_NE(nav.Focused(), grid[1][1]);
    EXPECT_NE(nav.Focused(), grid[2][1]);
    EXPECT_EQ(nav.Focused(), grid[1][0]);  // the nearest left in the column's stead
    FocusOn(grid[1][0]);
    Press(EKey::Right);
    EXPECT_EQ(nav.Focused(), grid[1][2]);

    // A row of only unreachable buttons below: the focus stays.
    for (Button* b : grid[2]) b->SetInteractable(false);
    FocusOn(grid[1][2]);
    Press(EKey::Down);
    EXPECT_EQ(nav.Focused(), grid[1][2]);
}

TEST_F(FocusTest, EnterSpaceAndThePadsSouthButtonPressTheFocusedButtonAndFlipAToggle) {
    MakeGrid(canvas);
    FocusOn(grid[0][2]);
    Press(EKey::PadSouth);
    Press(EKey::Return);
    Press(EKey::Space);
    EXPECT_EQ(clicks[0][2], 3);
    EXPECT_EQ(clicks[0][0] + clicks[1][1], 0);

    grid[0][2]->SetInteractable(false);
    Press(EKey::PadSouth);
    EXPECT_EQ(clicks[0][2], 3);

    SceneObject* o = MakeNode("T", canvas, {300, 20, 60, 40});
    o->AddComponent<Image>();
    auto* toggle = o->AddComponent<Toggle>();
    toggle->SetIsOnWithoutNotify(true);
    FocusOn(toggle);
    Press(EKey::PadSouth);
    EXPECT_FALSE(toggle->IsOn());
    Press(EKey::Return);
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(FocusTest, BackReachesTheGameWithOrWithoutAScope) {
    int backs = 0;
    nav.OnBack = [&backs] { ++backs; };
    Press(EKey::Escape);
    Press(EKey::PadEast);
    scope = nullptr;  // during play: nothing takes focus, back still opens the options
    Press(EKey::Escape);
    EXPECT_EQ(backs, 3);
}

TEST_F(FocusTest, FocusStartsOnTheMainButtonAndComesBackWhenTheViewAboveCloses) {
    SceneObject* menu = MakeNode("Menu", canvas, {0, 0, kW, kH});
    MakeGrid(menu);
    SceneObject* panel = MakeNode("Panel", canvas, {0, 0, kW, kH});
    SceneObject* yes = MakeNode("Yes", panel, {100, 100, 60, 40});
    yes->AddComponent<Image>();
    auto* yesButton = yes->AddComponent<Button>();
    SceneObject* no = MakeNode("No", panel, {200, 100, 60, 40});
    no->AddComponent<Image>();
    auto* noButton = no->AddComponent<Button>();
    panel->SetActive(false);

    nav.StartOf = [&](SceneObject& s) -> Selectable* { return &s == menu ? grid[1][1] : nullptr; };
    scope = menu;
    Step();
    EXPECT_EQ(nav.Focused(), grid[1][1]);
    EXPECT_FALSE(nav.RingVisible());  // not until the keys are used
    Press(EKey::Down);
    EXPECT_TRUE(nav.RingVisible());
    EXPECT_EQ(nav.Focused(), grid[1][1]);  // the first press only shows where the focus is
    Press(EKey::Down);
    EXPECT_EQ(nav.Focused(), grid[2][1]);

    // A panel without a start opens on its top-left button, once the wait for a start is over.
    panel->SetActive(true);
    scope = panel;
    for (int i = 0; i < 12; ++i) Step();
    EXPECT_EQ(nav.Focused(), yesButton);
    Press(EKey::Right);
    EXPECT_EQ(nav.Focused(), noButton);

    panel->SetActive(false);
    scope = menu;
    Step();
    EXPECT_EQ(nav.Focused(), grid[2][1]);

    // Reopened, the panel starts afresh.
    panel->SetActive(true);
    scope = panel;
    for (int i = 0; i < 12; ++i) Step();
    EXPECT_EQ(nav.Focused(), yesButton);

    // Nothing takes focus: nothing is focused and the arrows are the game's.
    scope = nullptr;
    Step();
    EXPECT_EQ(nav.Focused(), nullptr);
}

TEST_F(FocusTest, TheMouseHidesTheRingAndAFocusedButtonThatGoesAwayIsReplaced) {
    MakeGrid(canvas);
    FocusOn(grid[0][0]);
    Step();
    EXPECT_TRUE(nav.RingVisible());
    Input::QueuePointer(EPointerEvent::Move, {300, 10});
    Step();
    EXPECT_FALSE(nav.RingVisible());

    SceneObject::Destroy(&grid[0][0]->GetSceneObject());
    Step();
    Step();
    ASSERT_NE(nav.Focused(), nullptr);
    EXPECT_NE(nav.Focused(), grid[0][0]);
    Press(EKey::Return);  // presses the new one; nothing points at the destroyed one
    int total = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (r || c) total += clicks[r][c];
    EXPECT_EQ(total, 1);
}

}  // namespace
}  // namespace Engine::Test
