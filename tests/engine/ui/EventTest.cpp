// Pointer events through real widgets: clicks, interactability, hover tints, drags of scroll views
// and sliders, toggles, and whether the pointer is over the UI.

#include <gtest/gtest.h>

#include "UITestKit.h"
#include "engine/core/Subscription.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace Engine::Test {
namespace {

// Drives pointer presses, moves and releases into a canvas of real widgets and checks what the
// widgets report back. A helper builds a button whose clicks land in a counter owned by the test,
// and a derived fixture adds a scroll view with a button inside its content. Positions are in
// pixels with y growing upwards, so dragging content up means a larger y. The later tests run a
// scripted click through the input layer and exercise the event class that carries the widgets'
// notifications, without any canvas.
class EventTest : public UITest {
protected:
    // The image gives the button a graphic for the pointer to hit. The listener keeps the raw
    // `clicks` pointer, so the counter has to live for as long as the button can still be clicked.
    Button* MakeButton(const char* name, Rect r, int* clicks) {
        SceneObject* o = MakeNode(name, canvas, r);
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        b->OnClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(EventTest, ClickNeedsDownAndUpOnTheSameButton) {
    int a = 0, b = 0;
    MakeButton("A", {10, 10, 100, 50}, &a);
    MakeButton("B", {200, 10, 100, 50}, &b);

    Click({50, 30});
    EXPECT_EQ(a, 1);

    Down({50, 30});  // press A, release over B
    Up({250, 30});
    Down({250, 30});  // press B, release over nothing
    Up({390, 290});
    Down({390, 290});  // press nothing, release over A
    Up({50, 30});
    // None of the three pairs above completes a click: each press and release hit different
    // things, so both counters stay where they were.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);

    // The release is 8 across and 5 up from the press, about 9.4 pixels away.
    Down({20, 20});  // moving inside the button (under the drag threshold) still clicks
    Move({25, 22});
    Up({28, 25});
    EXPECT_EQ(a, 2);
}

TEST_F(EventTest, NonInteractableButtonGetsNoClick) {
    int clicks = 0;
    Button* b = MakeButton("A", {10, 10, 100, 50}, &clicks);
    b->SetInteractable(false);
    Click({50, 30});
    EXPECT_EQ(clicks, 0);

    // The button's own flag is restored first, so the group alone explains why the next click is
    // refused.
    b->SetInteractable(true);
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->Interactable = false;  // a group above turns it off too
    Click({50, 30});
    EXPECT_EQ(clicks, 0);

    group->Interactable = true;
    Click({50, 30});
    EXPECT_EQ(clicks, 1);

    // The button and its group are both interactable here, so only the inactive object can stop
    // this last click.
    b->GetSceneObject().SetActive(false);
    Click({50, 30});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, ButtonTintFollowsHoverPressAndDisabled) {
    int clicks = 0;
    Button* b = MakeButton("A", {10, 10, 100, 50}, &clicks);
    b->NormalColor = Color(1, 1, 1, 1);
    b->HighlightedColor = Color(0.9f, 0.9f, 0.9f, 1);
    b->PressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    b->DisabledColor = Color(0.2f, 0.2f, 0.2f, 0.5f);
    auto* image = b->GetSceneObject().GetComponent<Image>();
    Frame();

    Move({50, 30});
    EXPECT_EQ(image->Tint(), b->HighlightedColor);
    Down({50, 30});
    EXPECT_EQ(image->Tint(), b->PressedColor);
    Up({50, 30});
    EXPECT_EQ(image->Tint(), b->HighlightedColor);
    // Leaves the button before it is disabled, so the next step goes from the normal colour to the
    // disabled one with no hover involved.
    Move({300, 200});
    EXPECT_EQ(image->Tint(), b->NormalColor);
    // The tint is read straight after the call, with no frame or pointer event between, so the
    // change must apply at once.
    b->SetInteractable(false);
    EXPECT_EQ(image->Tint(), b->DisabledColor);
    // The button writes its state colours to the image's tint, which is kept apart from the
    // image's own colour. The own colour therefore survives each state change.
    EXPECT_EQ(image->GetColor(), Color::White()) << "the designer's colour is kept";
}

TEST_F(EventTest, PointerIsOverUIOnlyAboveRaycastTargets) {
    SceneObject* target = MakeNode("Target", canvas, {0, 0, 100, 100});
    target->AddComponent<Image>();
    SceneObject* decoration = MakeNode("Decoration", canvas, {200, 0, 100, 100});
    decoration->AddComponent<Image>()->SetRaycastTarget(false);
    SceneObject* hidden = MakeNode("Blocked", canvas, {0, 150, 100, 100});
    hidden->AddComponent<Image>();
    hidden->AddComponent<CanvasGroup>()->BlocksRaycasts = false;

    struct Case {
        glm::vec2 At;
        bool Over;
    };
    // One point inside each of the three nodes in turn, then one over empty canvas. Only the first
    // node has a graphic that is a raycast target and is not under a group that lets rays through.
    const Case cases[] = {{{50, 50}, true}, {{250, 50}, false}, {{50, 200}, false}, {{350, 250}, false}};
    for (const auto& c : cases) {
        Move(c.At);
        EXPECT_EQ(EventSystem::IsPointerOverUI(), c.Over) << c.At.x << "," << c.At.y;
    }

    // No raycaster on the canvas: its graphics do not catch the pointer.
    canvas->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    // This point was over the UI in the first case, so the disabled raycaster is the only
    // difference.
    Move({50, 50});
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(EventTest, TopmostGraphicTakesTheClick) {
    int below = 0, above = 0;
    MakeButton("Below", {0, 0, 200, 200}, &below);
    MakeButton("Above", {50, 50, 50, 50}, &above);  // a later sibling draws on top
    // This point lies in both rectangles, since the upper button spans 50 to 100 on each axis. The
    // next point, (10, 10), lies only in the lower one, so each button gets exactly one click.
    Click({75, 75});
    Click({10, 10});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);

    // A canvas with a higher sorting order is above, whatever the creation order.
    SceneObject* top = MakeCanvas("Top", 5);
    int overlay = 0;
    SceneObject* o = MakeNode("Overlay", top, {0, 0, 400, 300});
    o->AddComponent<Image>();
    o->AddComponent<Button>()->OnClick.AddListener([&] { ++overlay; });
    top->GetComponent<Canvas>()->SortingOrder = 5;
    // The overlay covers the click point and its canvas was created later, but 10 beats 5, so the
    // button on the older canvas gets the click and `above` goes to 2.
    canvas->GetComponent<Canvas>()->SortingOrder = 10;
    Click({75, 75});
    EXPECT_EQ(above, 2);
    EXPECT_EQ(overlay, 0);
}

TEST_F(EventTest, NestedCanvasNeedsItsOwnRaycasterAndCanDrawOnItsOwnOrder) {
    // A view: a nested canvas stretched over its layer canvas, as the view manager makes them.
    SceneObject* view = MakeNode("View", canvas, {0, 0, 10, 10});
    // Replaces the 10 by 10 placeholder size, so the view fills its parent and the button's
    // position inside it equals its position on the outer canvas.
    Rt(view).Stretch();
    view->AddComponent<Canvas>();
    int clicks = 0;
    SceneObject* o = MakeNode("Btn", view, {10, 10, 100, 50});
    o->AddComponent<Image>();
    o->AddComponent<Button>()->OnClick.AddListener([&] { ++clicks; });
    Click({50, 30});
    EXPECT_EQ(clicks, 0) << "no raycaster on the view's canvas";
    // The same click is repeated with nothing else changed, which shows that the outer canvas's
    // raycaster does not serve graphics under a nested canvas.
    view->AddComponent<GraphicRaycaster>();
    Click({50, 30});
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(Rt(o).WorldRect().X, 10.0f, 1e-4f) << "a nested canvas keeps its place and scale";

    // A later sibling covers the view, unless the view sorts itself above.
    int cover = 0;
    SceneObject* c = MakeNode("Cover", canvas, {0, 0, 200, 200});
    c->AddComponent<Image>();
    c->AddComponent<Button>()->OnClick.AddListener([&] { ++cover; });
    Click({50, 30});
    EXPECT_EQ(cover, 1);
    auto* nested = view->GetComponent<Canvas>();
    // The order number comes with the override flag: together they lift the whole view over a
    // sibling that would otherwise cover it. The click then returns to the view's button and
    // `cover` stays at 1.
    nested->OverrideSorting = true;
    nested->SortingOrder = 1;
    Click({50, 30});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(cover, 1);
}

// Adds a vertical scroll view covering x 100 to 300 and y 50 to 250 on the canvas. Its content is
// 1000 tall in a 200 tall viewport, which leaves 800 of travel: the content's y is 0 at the top
// and 800 at the bottom.
class ScrollTest : public EventTest {
protected:
    // The base fixture has to run first because the nodes here are parented to its canvas.
    void SetUp() override {
        EventTest::SetUp();
        view = MakeNode("Scroll", canvas, {100, 50, 200, 200});
        view->AddComponent<Image>();
        scroll = view->AddComponent<ScrollView>();
        SceneObject* content = MakeNode("Content", view, {0, 0, 200, 1000});
        // Content hangs from the top of the viewport and extends below it.
        Rt(content).SetPivot({0, 1});
        Rt(content).SetAnchorMin({0, 1});
        Rt(content).SetAnchorMax({0, 1});
        Rt(content).SetAnchoredPosition({0, 0});
        scroll->Content = &Rt(content);
        scroll->Horizontal = false;
        // Without inertia the content stays where a drag leaves it, so tests can compare exact
        // positions. The inertia test turns it back on for itself.
        scroll->Inertia = false;
        scroll->OnValueChanged.AddListener([this](glm::vec2 p) { changes.push_back(p); });
        item = MakeButton("Item", {0, 0, 200, 100}, &itemClicks);
        item->GetTransform().SetParent(&content->GetTransform(), false);
        // The item is built on the canvas and then moved under the content, so its place is set
        // again here. It spans 850 to 950 from the content's bottom, which is 100 to 200 on screen
        // while the content is at the top.
        Rt(&item->GetSceneObject()).SetAnchoredPosition({0, 850});
        Frame();
    }
    float ContentY() const { return static_cast<RectTransform&>(*scroll->Content).AnchoredPosition().y; }

    SceneObject* view = nullptr;
    ScrollView* scroll = nullptr;
    Button* item = nullptr;
    int itemClicks = 0;
    std::vector<glm::vec2> changes;
};

// The pointer rises 100 in steps of 10 and the content must rise by the full 100, so no distance
// is lost to recognising the drag. Of 800 travel that leaves a normalized position of 0.875, and
// the last reported change must agree with it.
TEST_F(ScrollTest, DragScrollsTheContent) {
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    Down({200, 100});
    for (int y = 110; y <= 200; y += 10) Move({200, static_cast<float>(y)});
    Up({200, 200});
    EXPECT_NEAR(ContentY(), 100.0f, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f - 100.0f / 800.0f, 1e-4f);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().y, scroll->VerticalNormalizedPosition(), 1e-4f);
}

TEST_F(ScrollTest, DraggingFromAButtonScrollsAndDoesNotClick) {
    // A plain click at the same spot comes first, proving that the item is reachable there and
    // that the drag is what suppresses the second click.
    Click({200, 150});
    EXPECT_EQ(itemClicks, 1);
    Down({200, 150});  // on the item
    Move({200, 130});
    Move({200, 100});
    // The release point is 50 below the press and still over the item, so leaving the button
    // cannot be the reason that no click arrives.
    Up({200, 100});
    EXPECT_EQ(itemClicks, 1);
    EXPECT_LT(ContentY(), 0.0f + 1e-3f) << "pulled down past the top edge: elastic";
}

TEST_F(ScrollTest, ElasticSpringsBackAndClampedNeverLeaves) {
    Down({200, 200});
    Move({200, 100});  // pull the content down by 100: past its top edge
    const float stretched = ContentY();
    EXPECT_LT(stretched, 0.0f);
    EXPECT_GT(stretched, -100.0f) << "rubber band resists";
    Up({200, 100});
    // Gives the spring 120 frames to settle. The tolerance is half a pixel because the content
    // approaches its edge gradually.
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(ContentY(), 0.0f, 0.5f);

    scroll->MovementType = EMovementType::Clamped;
    Down({200, 100});
    // The pointer is now above the viewport's top edge at 250, and the drag goes on regardless.
    // The next move ends 80 below the press, which would put the content near -80, but clamping
    // holds it at 0.
    Move({200, 290});  // up by 190
    Move({200, 20});   // then down past the top
    Up({200, 20});
    EXPECT_NEAR(ContentY(), 0.0f, 1e-3f);
}

TEST_F(ScrollTest, InertiaKeepsMovingAfterRelease) {
    scroll->Inertia = true;
    Down({200, 60});
    for (int y = 80; y <= 200; y += 20) Move({200, static_cast<float>(y)});
    Up({200, 200});
    // Taken after the release, so growth over the next two frames can only come from the speed the
    // drag left behind.
    const float released = ContentY();
    Frame();
    Frame();
    EXPECT_GT(ContentY(), released);
    Down({200, 150});  // a touch stops it
    const float held = ContentY();
    Frame();
    EXPECT_FLOAT_EQ(ContentY(), held);
}

// Position 1 is the top and 0 the bottom, so the content's y is (1 - position) × 800: 0 gives 800
// and 0.25 gives 600.
TEST_F(ScrollTest, NormalizedPositionRoundTrips) {
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(ContentY(), 800.0f, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-4f);
    EXPECT_NEAR(ContentY(), 600.0f, 1e-3f);
}

TEST_F(ScrollTest, ViewportClipsPointerHits) {
    // Scroll up by 100: the item (content y -150..-50 from the top) straddles the viewport's top
    // edge at y 250, covering 200..300 on screen.
    scroll->SetVerticalNormalizedPosition(1.0f - 100.0f / 800.0f);
    Frame();
    const Rect r = Rt(&item->GetSceneObject()).WorldRect();
    // The two clicks below mean something only if the item really straddles the edge, so the test
    // stops here if the geometry is off.
    ASSERT_NEAR(r.Y, 200.0f, 1e-3f);
    Click({200, 270});  // on the item, outside the viewport
    EXPECT_EQ(itemClicks, 0);
    Click({200, 225});
    EXPECT_EQ(itemClicks, 1);
}

TEST_F(EventTest, ToggleFlipsOnClickAndShowsItsCheck) {
    SceneObject* o = MakeNode("Toggle", canvas, {10, 10, 50, 50});
    o->AddComponent<Image>();
    SceneObject* check = MakeNode("Check", o, {10, 10, 30, 30});
    auto* mark = check->AddComponent<Image>();
    auto* toggle = o->AddComponent<Toggle>();
    toggle->CheckGraphic = mark;
    std::vector<bool> values;
    toggle->OnValueChanged.AddListener([&](bool on) { values.push_back(on); });
    Frame();
    EXPECT_TRUE(toggle->IsOn());
    // The point is inside the check mark too, which covers 20 to 50 on both axes, so a click on
    // the child's graphic has to reach the toggle on its parent.
    Click({30, 30});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(mark->AlphaMultiplier(), 0.0f);
    Click({30, 30});
    // The second click turned the toggle on. This call turns it off silently, so the recorded
    // values end at true.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
}

TEST_F(EventTest, SliderFollowsPressAndDragAndMovesItsFill) {
    SceneObject* o = MakeNode("Slider", canvas, {100, 100, 200, 20});
    o->AddComponent<Image>();
    SceneObject* area = MakeNode("FillArea", o, {0, 0, 200, 20});
    SceneObject* fill = MakeNode("Fill", area, {0, 0, 0, 0});
    auto* slider = o->AddComponent<Slider>();
    slider->FillRect = &Rt(fill);
    // The range becomes 0 to 10 before the listener is added, so the list holds only what the
    // pointer causes.
    slider->SetMaxValue(10.0f);
    std::vector<float> values;
    slider->OnValueChanged.AddListener([&](float v) { values.push_back(v); });
    Frame();

    // The track runs from x 100 to 300, so x 150 is 50 / 200 of the way and gives 2.5. The drag to
    // 250 gives 150 / 200, or 7.5.
    Down({150, 110});  // a quarter of the way
    EXPECT_NEAR(slider->Value(), 2.5f, 1e-4f);
    Move({200, 110});
    Move({250, 110});
    Up({250, 110});
    EXPECT_NEAR(slider->Value(), 7.5f, 1e-4f);
    // The fill's rectangle is measured after a frame has laid it out: three quarters of its 200
    // wide area is 150.
    Frame();
    EXPECT_NEAR(Rt(fill).WorldRect().Width, 150.0f, 1e-3f);
    // The first value reported is the press itself, before any movement.
    EXPECT_NEAR(values.front(), 2.5f, 1e-4f);

    slider->SetValue(42.0f);  // clamped to the range
    EXPECT_EQ(slider->Value(), 10.0f);
}

TEST_F(EventTest, ScriptedClickOnANodePathReachesTheButtonThroughInput) {
    int clicks = 0;
    MakeButton("Btn_Start", {300, 200, 80, 60}, &clicks);
    // Input state is shared by the whole process, so it is cleared before the script feeds it and
    // again at the end for the tests that follow.
    Input::Reset();
    auto script = InputScript::Parse(R"([{"frame": 1, "click": "/Canvas/Btn_Start"}])", "click.json");
    ASSERT_NE(script, nullptr);
    for (uint64_t frame = 1; frame <= 4; ++frame) {
        Frame();
        // The order matters: the script queues its pointer events, `BeginFrame` makes them this
        // frame's input, and only then does the event system read them.
        script->Update(0.0f, frame, glm::vec2(kW, kH));
        Input::BeginFrame(glm::vec2(kW, kH));
        EventSystem::Current().ProcessInput();
        if (frame == 1) {
            EXPECT_TRUE(EventSystem::IsPointerOverUI());
        }
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(script->Finished());
    Input::Reset();
}

TEST(UIEventTest, ListenersJoinAndLeaveWhileItRuns) {
    UIEvent<int> e;
    std::vector<std::string> calls;
    // Captured by reference because the second listener's id is known only after the first
    // listener has been added.
    int second = 0;
    const int first = e.AddListener([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.RemoveListener(second);  // leaves before its turn: not called
        // A listener added during a call waits for the next one, so "late 1" never appears.
        e.AddListener([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = e.AddListener([&](int) { calls.push_back("second"); });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    e.RemoveListener(first);
    calls.clear();
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late 2"}));
    EXPECT_EQ(e.ListenerCount(), 1u);
    // Removing an id that has already gone reports false and changes nothing.
    EXPECT_FALSE(e.RemoveListener(first));
}

// Join's place removes the listener when it ends, and ends nothing once the event is gone.
TEST(UIEventTest, JoinedListenerLeavesWithItsPlaceAndAPlaceMayOutliveTheEvent) {
    std::vector<int> calls;
    // Declared outside the block so that it is still alive when the event is destroyed.
    Subscription outlived;
    {
        UIEvent<int> e;
        Subscription place = e.Join([&](int v) { calls.push_back(v); });
        outlived = e.Join([&](int v) { calls.push_back(-v); });
        e.Invoke(1);
        place.Reset();
        e.Invoke(2);
        EXPECT_EQ(e.ListenerCount(), 1u);
    }
    EXPECT_FALSE(outlived.Active());
    outlived.Reset();
    // The first call reaches both listeners, giving 1 and -1. The second reaches only the one
    // still joined, giving -2.
    EXPECT_EQ(calls, (std::vector<int>{1, -1, -2}));
}

}  // namespace
}  // namespace Engine::Test
