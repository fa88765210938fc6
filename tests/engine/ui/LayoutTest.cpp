// Rectangles from anchors, pivots, positions and offsets; screen canvases scaled from their
// reference resolution.

#include <gtest/gtest.h>

#include "UITestKit.h"

namespace Engine::Test {
namespace {

// Checks how UI rectangles are worked out from anchors, pivot, position and size, and how a screen
// canvas picks its scale. The tests set layout values, ask the UI system to refresh, and then
// compare world rectangles, because a rectangle is read only after the layout has caught up.
// Rectangles are given as lower-left corner, width and height, with y growing upwards.
class LayoutTest : public UITest {};

TEST_F(LayoutTest, RectanglesFollowAnchorsPivotAndOffsets) {
    SceneObject* parent = MakeNode("Parent", canvas, {100, 50, 200, 100});
    struct Case {
        const char* Name;
        glm::vec2 AnchorMin, AnchorMax, Pivot, Position, SizeDelta;
        Rect World;
    };
    // The size is the span between the anchors plus `SizeDelta`, and the pivot sits at `Position`
    // from the anchor point. For the top-right case the parent's corner is (300, 150), so the
    // pivot lands on (295, 145), and taking off the 20 by 10 size gives (275, 135). For the inset
    // case the width is 200 - 20 = 180.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 10}, {190, 95, 20, 10}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {20, 10}, {275, 135, 20, 10}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 200, 100}},
        {"stretched, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {110, 55, 180, 90}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {100, 55, 200, 30}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {100, 50, 100, 100}},
    };
    for (const auto& c : cases) {
        SceneObject* o =
            SceneObject::Create(c.Name, &parent->GetTransform(), std::make_unique<RectTransform>());
        auto& rt = Rt(o);
        rt.SetAnchorMin(c.AnchorMin);
        rt.SetAnchorMax(c.AnchorMax);
        rt.SetPivot(c.Pivot);
        rt.SetAnchoredPosition(c.Position);
        rt.SetSizeDelta(c.SizeDelta);
        UISystem::Instance().Refresh();
        const Rect w = rt.WorldRect();
        EXPECT_NEAR(w.X, c.World.X, 1e-3f) << c.Name;
        EXPECT_NEAR(w.Y, c.World.Y, 1e-3f) << c.Name;
        EXPECT_NEAR(w.Width, c.World.Width, 1e-3f) << c.Name;
        EXPECT_NEAR(w.Height, c.World.Height, 1e-3f) << c.Name;
    }
}

TEST_F(LayoutTest, OffsetsAndSizeAgree) {
    SceneObject* parent = MakeNode("Parent", canvas, {0, 0, 200, 100});
    SceneObject* o = MakeNode("Child", parent, {0, 0, 10, 10});
    auto& rt = Rt(o);
    rt.Stretch();
    // Offsets run from the parent's lower-left and upper-right corners, so an inset at the upper
    // right is negative. The width is 200 - 10 - 30 = 160 and the height 100 - 20 - 5 = 75.
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -5});
    EXPECT_EQ(rt.OffsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rt.OffsetMax(), glm::vec2(-30, -5));
    UISystem::Instance().Refresh();
    const Rect w = rt.WorldRect();
    EXPECT_NEAR(w.X, 10.0f, 1e-4f);
    EXPECT_NEAR(w.Y, 20.0f, 1e-4f);
    EXPECT_NEAR(w.Width, 160.0f, 1e-4f);
    EXPECT_NEAR(w.Height, 75.0f, 1e-4f);

    // A stretched child follows its parent's new size.
    Rt(parent).SetSizeDelta({400, 100});
    UISystem::Instance().Refresh();
    // The insets stay fixed while the parent widens: 400 - 40 = 360.
    EXPECT_NEAR(rt.WorldRect().Width, 360.0f, 1e-4f);
}

TEST_F(LayoutTest, WritingTheLocalPositionMovesTheAnchoredPosition) {
    SceneObject* o = MakeNode("Child", canvas, {10, 10, 10, 10});
    auto& rt = Rt(o);
    // The local position is moved by a difference, so the test need not know where its origin
    // lies. The anchored position must shift by the same (5, 7).
    rt.SetLocalPosition(rt.LocalPosition() + glm::vec3(5, 7, 0));
    EXPECT_EQ(rt.AnchoredPosition(), glm::vec2(15, 17));
    UISystem::Instance().Refresh();  // layout keeps the moved place
    EXPECT_NEAR(rt.WorldRect().X, 15.0f, 1e-4f);
}

TEST_F(LayoutTest, ScreenCanvasScalesFromItsReferenceResolution) {
    auto* c = canvas->GetComponent<Canvas>();
    c->ScaleMode = EUIScaleMode::ScaleWithScreenSize;
    c->ReferenceResolution = {1920, 1080};
    struct Case {
        glm::vec2 Screen;
        float Match;
        float Scale;
        // Zero sets no minimum, so the cases that omit it test the blend alone.
        glm::vec2 MinLayout{0.0f};
    };
    // The blend is (width / 1920)^(1 - match) × (height / 1080)^match. The minimum layout size
    // then caps it at the smaller of screen / minimum on each axis. For 2560 by 1080 at 0.5 the
    // blend is about 1.155, but the height allows only 1080 / 1080 = 1.
    const Case cases[] = {
        {{1280, 720}, 0.0f, 2.0f / 3.0f},  // same aspect: any match
        {{1280, 720}, 1.0f, 2.0f / 3.0f},
        {{960, 1080}, 0.0f, 0.5f},  // narrower: width decides
        {{960, 1080}, 1.0f, 1.0f},  // height decides
        {{960, 1080}, 0.5f, std::sqrt(0.5f)},
        // A least layout size the blend already leaves room for changes nothing.
        {{1280, 720}, 0.5f, 2.0f / 3.0f, {1560, 1080}},
        {{1024, 768}, 0.5f, std::sqrt((1024.0f / 1920.0f) * (768.0f / 1080.0f)), {1560, 1080}},
        // One it does not: the factor shrinks to fit the narrow width, or the short height.
        {{960, 1080}, 0.5f, 960.0f / 1600.0f, {1600, 0}},
        {{2560, 1080}, 0.5f, 1.0f, {1560, 1080}},
        {{1920, 600}, 0.5f, 600.0f / 1080.0f, {1560, 1080}},
    };
    SceneObject* corner = MakeNode("Corner", canvas, {0, 0, 1920, 1080});
    for (const auto& k : cases) {
        c->MatchWidthOrHeight = k.Match;
        // Both settings are written on each pass, so no case inherits a minimum from the one
        // before.
        c->MinLayoutSize = k.MinLayout;
        UISystem::Instance().SetScreenSizeOverride(k.Screen);
        UISystem::Instance().Refresh();
        EXPECT_NEAR(c->CurrentScale(), k.Scale, 1e-4f) << k.Screen.x << " match " << k.Match;
        // The canvas covers the screen; its lower-left is the screen's.
        const Rect w = Rt(canvas).WorldRect();
        EXPECT_NEAR(w.X, 0.0f, 1e-3f);
        EXPECT_NEAR(w.Width, k.Screen.x, 1e-2f);
        EXPECT_NEAR(w.Height, k.Screen.y, 1e-2f);
        // A node 1920 layout units wide measures 1920 × scale on screen, while the canvas itself
        // keeps the screen's size at any scale.
        EXPECT_NEAR(Rt(corner).WorldRect().Width, 1920.0f * k.Scale, 1e-2f);
    }
}

}  // namespace
}  // namespace Engine::Test
