// The UI drawn by the headless software renderer and read back: fills, 9-slices, clipping by a
// scroll view's viewport, text, mesh effects and canvas-group opacity.

#include <gtest/gtest.h>

#include <cmath>

#include "UITestKit.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SystemFont.h"
#include "engine/ui/Text.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/TempDir.h"

namespace Engine::Test {
namespace {

// Checks UI drawing by its pixels: a test builds nodes under the fixture's canvas, calls Draw() to
// run a frame and read the picture back, then probes or counts colours in it. MakeSprite paints
// small test art in pure colours, so slices can be told apart and counted exactly, while pie
// edges, glyphs and blended alpha get tolerances. Positions are in pixels with y going up from the
// bottom. State that outlives one test, namely the resource root, the text size scale and the
// system font lookup, is reset by SetUp or by small guard objects, so one test does not change the
// next.
const Pixel kBlack{0, 0, 0, 255};
const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlue{0, 0, 255, 255};

// A texture of w × h whose colour is fn(x, yFromBottom), sampled nearest.
template <class F>
std::shared_ptr<Sprite> MakeSprite(int w, int h, F fn, SpriteDesc desc = {}) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are stored top first while fn counts from the bottom, so the row is turned
            // over: in a 30-high texture, stored row 0 asks fn for y = 29.
            const Pixel c = fn(x, h - 1 - y);
            // Four bytes per texel, row after row. The cast comes first so that the product is
            // computed in size_t rather than int.
            const size_t at = (static_cast<size_t>(y) * w + x) * 4;
            px[at] = c.R, px[at + 1] = c.G, px[at + 2] = c.B, px[at + 3] = c.A;
        }
    auto t = Texture::FromPixels(w, h, px);
    // Smooth filtering would mix neighbouring colours at the seams, and the exact colour counts
    // below would fail.
    t->SetSmooth(false);
    return Sprite::Create(t, desc);
}

class DrawTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Set before each test, so a test that pointed the root elsewhere leaves nothing behind
        // for the next one.
        Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
        probe = std::make_unique<PixelProbe>(static_cast<int>(kW), static_cast<int>(kH));
        // A fatal failure here makes GoogleTest skip the test body, so no test draws through a
        // probe that did not start.
        ASSERT_TRUE(probe->Ok());
    }
    void TearDown() override {
        // The probe is released before the base fixture takes down what it set up.
        probe.reset();
        UITest::TearDown();
    }
    Image* MakeImage(const char* name, SceneObject* parent, Rect r, Color c) {
        auto* img = MakeNode(name, parent, r)->AddComponent<Image>();
        img->SetColor(c);
        return img;
    }
    // Frame() comes first, so a test can change a property, call Draw() again and see the effect
    // in the returned picture.
    PixelFrame Draw() {
        Frame();
        return probe->Draw();
    }
    std::unique_ptr<PixelProbe> probe;
};

TEST_F(DrawTest, FilledImageCoversItsFillAmount) {
    Image* img = MakeImage("Fill", canvas, {100, 100, 200, 100}, Color(1, 0, 0, 1));
    img->Type = EImageType::Filled;
    struct Case {
        EFillMethod Method;
        int Origin;
        float Amount;
        int X0, Y0, X1, Y1;  // the part that must be all red; the rest of the rectangle black
    };
    // The rectangle spans x 100..300 and y 100..200. Origin 1 fills from the far side: a vertical
    // amount of 0.25 is 25 of the 100 rows, counted down from the top, so y 175..200.
    const Case cases[] = {
        {EFillMethod::Horizontal, 0, 0.5f, 100, 100, 200, 200},
        {EFillMethod::Horizontal, 1, 0.5f, 200, 100, 300, 200},
        {EFillMethod::Vertical, 0, 0.5f, 100, 100, 300, 150},
        {EFillMethod::Vertical, 1, 0.25f, 100, 175, 300, 200},
    };
    for (const auto& c : cases) {
        // The first three cases share the amount 0.5, so between them only the method and origin
        // written here can change the picture.
        img->FillMethod = c.Method;
        img->FillOrigin = c.Origin;
        img->SetFillAmount(c.Amount);
        const auto f = Draw();
        const int area = (c.X1 - c.X0) * (c.Y1 - c.Y0);
        // Three counts with one expected area: the part is solid red, the rest of the rectangle
        // has no red, and neither has the rest of the screen.
        EXPECT_EQ(f.Count(kRed, c.X0, c.Y0, c.X1, c.Y1), area)
            << static_cast<int>(c.Method) << " " << c.Origin;
        EXPECT_EQ(f.Count(kRed, 100, 100, 300, 200), area) << "nothing else of the rectangle";
        EXPECT_EQ(f.Count(kRed, 0, 0, static_cast<int>(kW), static_cast<int>(kH)), area);
    }
}

TEST_F(DrawTest, RadialFillSweepsItsShareOfTheRectangle) {
    // The pie's centre is at (200, 150), so the halves and quarters below meet at x = 200 and y =
    // 150.
    Image* img = MakeImage("Pie", canvas, {100, 50, 200, 200}, Color(1, 0, 0, 1));
    img->Type = EImageType::Filled;
    img->FillMethod = EFillMethod::Radial360;
    img->FillOrigin = 0;  // from the bottom
    img->FillClockwise = true;
    img->SetFillAmount(0.5f);
    auto f = Draw();
    // Half, clockwise from the bottom: the left half.
    EXPECT_NEAR(f.Count(kRed, 100, 50, 200, 250), 100 * 200, 200);
    // Starts at 201 to leave out the column on the seam, where a pixel may fall to either side.
    EXPECT_LT(f.Count(kRed, 201, 50, 300, 250), 200);
    img->SetFillAmount(0.25f);  // bottom-left quarter
    f = Draw();
    EXPECT_NEAR(f.Count(kRed, 100, 50, 200, 150), 100 * 100, 150);
    EXPECT_EQ(f.Count(kRed, 100, 151, 300, 250), 0);
    // The amount stays at a quarter; only the direction changes, which mirrors the wedge from left
    // to right.
    img->FillClockwise = false;  // bottom-right quarter
    f = Draw();
    EXPECT_NEAR(f.Count(kRed, 200, 50, 300, 150), 100 * 100, 150);
    EXPECT_EQ(f.Count(kRed, 100, 50, 199, 250), 0);
}

TEST_F(DrawTest, SlicedImageKeepsItsBorders) {
    // 30 × 30: a 10-pixel red frame around a blue centre, with green edge middles.
    SpriteDesc desc;
    // Equal to the frame painted below, so each of the nine slices has a single colour and a
    // misplaced cut shows as a wrong count.
    desc.Border = {10, 10, 10, 10};
    auto sprite = MakeSprite(
        30, 30,
        [](int x, int y) {
            const bool ex = x < 10 || x >= 20, ey = y < 10 || y >= 20;
            if (ex && ey) return kRed;
            if (ex || ey) return kGreen;
            return kBlue;
        },
        desc);
    // Covers x 50..350 and y 50..250, so with 10-pixel borders the centre runs from 60 to 340
    // across and 60 to 240 up.
    Image* img = MakeImage("Panel", canvas, {50, 50, 300, 200}, Color::White());
    img->SetSprite(sprite);
    img->Type = EImageType::Sliced;
    const auto f = Draw();
    EXPECT_EQ(f.At(55, 55), kRed);  // corners stay 10 pixels
    EXPECT_EQ(f.At(344, 244), kRed);
    EXPECT_EQ(f.At(61, 61), kBlue);    // the centre stretches
    EXPECT_EQ(f.At(55, 150), kGreen);  // edges stretch one way
    EXPECT_EQ(f.At(200, 245), kGreen);
    // Exactly four 10 × 10 corners: a row on an edge shared with a neighbour belongs to one side.
    EXPECT_EQ(f.Count(kRed, 50, 50, 350, 250), 4 * 100);
    EXPECT_EQ(f.Count(kRed, 50, 50, 60, 60), 100);
    EXPECT_EQ(f.Count(kRed, 340, 240, 350, 250), 100);

    img->FillCenter = false;
    EXPECT_EQ(Draw().At(200, 150), kBlack);
}

// Borders that take the whole art leave the stretched middle no texels of its own: it has to
// stretch the texels on the seam, not come out in the plain tint.
TEST_F(DrawTest, SlicedImageWhoseBordersMeetStretchesTheSeamNotTheTint) {
    // No texel of the art is white, but the image's tint is, so a white pixel can only be tint
    // drawn without art.
    const Pixel kWhite{255, 255, 255, 255};
    const Pixel kYellow{255, 255, 0, 255};
    SpriteDesc desc;
    // Two borders of 10 use up all 20 texels, leaving the centre 20 - 10 - 10 = 0 wide and high.
    desc.Border = {10, 10, 10, 10};
    auto sprite = MakeSprite(
        20, 20, [&](int x, int y) { return y < 10 ? (x < 10 ? kRed : kGreen) : (x < 10 ? kBlue : kYellow); },
        desc);
    Image* img = MakeImage("Bar", canvas, {50, 50, 200, 100}, Color::White());
    img->SetSprite(sprite);
    img->Type = EImageType::Sliced;
    const auto f = Draw();
    EXPECT_EQ(f.Count(kWhite, 50, 50, 250, 150), 0);
    EXPECT_EQ(f.At(55, 55), kRed);
    EXPECT_EQ(f.At(244, 144), kYellow);
    const Pixel middleBottom = f.At(150, 55), middleLeft = f.At(55, 100);
    // The stretched part may take the texel on either side of the seam, so both neighbours'
    // colours are accepted.
    EXPECT_TRUE(middleBottom == kRed || middleBottom == kGreen);
    EXPECT_TRUE(middleLeft == kRed || middleLeft == kBlue);
}

TEST_F(DrawTest, ScrollViewDrawsNothingOutsideItsViewport) {
    SceneObject* view = MakeNode("Scroll", canvas, {100, 50, 200, 150});
    auto* scroll = view->AddComponent<ScrollView>();
    // Larger than the view both ways and overhanging it on each side, so clipping has something to
    // cut off at all four edges.
    Image* content = MakeImage("Content", view, {-50, -300, 400, 1000}, Color(0, 1, 0, 1));
    scroll->Content = content->GetRectTransform();
    const auto f = Draw();
    EXPECT_EQ(f.Count(kGreen, 100, 50, 300, 200), 200 * 150);
    // The same count over the whole screen as inside the viewport means no green pixel lies
    // outside it.
    EXPECT_EQ(f.Count(kGreen, 0, 0, static_cast<int>(kW), static_cast<int>(kH)), 200 * 150);
}

TEST_F(DrawTest, TextRendersInsideItsRectangle) {
    SceneObject* o = MakeNode("Label", canvas, {50, 100, 300, 80});
    auto* text = o->AddComponent<Text>();
    text->SetText("Gobble 123");
    text->FontSize = 40;
    text->Alignment = ETextAnchor::MiddleCenter;
    text->SetColor(Color(1, 1, 1, 1));
    auto f = Draw();
    // Counts whatever is not black, so partly covered glyph edges count too. The number is kept as
    // the baseline for the outline check.
    const int inside = f.CountNot(kBlack, 50, 100, 350, 180);
    EXPECT_GT(inside, 300) << "glyphs cover part of the label";
    EXPECT_LT(inside, 300 * 80 / 2);
    EXPECT_EQ(f.CountNot(kBlack, 0, 0, static_cast<int>(kW), 100), 0);
    EXPECT_EQ(f.CountNot(kBlack, 0, 180, static_cast<int>(kW), static_cast<int>(kH)), 0);

    // An outline draws around the glyphs in its own colour.
    auto* outline = o->AddComponent<Outline>();
    outline->EffectColor = Color(1, 0, 0, 1);
    outline->EffectDistance = {2, -2};
    f = Draw();
    EXPECT_GT(f.CountNot(kBlack, 50, 100, 350, 180), inside);
    EXPECT_GT(f.Count(kRed, 50, 100, 350, 180), 100);

    // Wrapping into a narrow rectangle makes more lines.
    Rt(o).SetSizeDelta({120, 200});
    // Drawn only so that the text is laid out again at the new size; LineCount() is read
    // afterwards.
    Draw();
    EXPECT_GE(text->LineCount(), 2);
}

// The player's larger text: a label with room grows to the asked size, one without room grows as
// far as its rectangle allows, and none is drawn below its own size.
TEST_F(DrawTest, LargerTextGrowsAsFarAsItsRectangleAllows) {
    struct SizeBack {
        // The scale is static and shared by all Text objects, so the destructor puts it back
        // however the test is left.
        ~SizeBack() { Text::SetSizeScale(1.0f); }
    } back;
    auto label = [&](const char* name, Rect r, const char* words, bool wrap) {
        auto* t = MakeNode(name, canvas, r)->AddComponent<Text>();
        t->SetText(words);
        t->FontSize = 20;
        t->Wrap = wrap;
        return t;
    };
    Text* roomy = label("Roomy", {0, 200, 400, 100}, "Play", false);
    Text* tight = label("Tight", {0, 100, 170, 40}, "Levels and more", false);
    Text* over = label("Over", {0, 50, 40, 10}, "Already too big", false);
    Text* para = label("Para", {200, 0, 200, 100}, "Eat fish smaller than you and grow big", true);
    Draw();
    EXPECT_EQ(roomy->ShownSize(), 20);
    // The tight label's size at normal scale, the floor it must not fall below when larger text is
    // asked for.
    const int tightBase = tight->ShownSize();
    for (float scale : {1.25f, 1.5f}) {
        Text::SetSizeScale(scale);
        Draw();
        EXPECT_EQ(roomy->ShownSize(), static_cast<int>(std::lround(20 * scale))) << scale;
        EXPECT_GE(tight->ShownSize(), tightBase) << scale;
        EXPECT_LT(tight->ShownSize(), static_cast<int>(std::lround(20 * scale))) << scale;
        // Scales the preferred width from font size 20 to the shown size and compares it with the
        // 170-pixel rectangle, allowing 2 pixels of slack.
        EXPECT_LE(tight->PreferredSize().x * tight->ShownSize() / 20.0f, 170.0f + 2.0f) << scale;
        EXPECT_EQ(over->ShownSize(), 20) << scale;  // never below its own size
        EXPECT_GE(para->ShownSize(), 20) << scale;
        // Estimates the paragraph's height at 1.3 times the size per line, with one size of slack.
        // At size 30 the limit is 130: three lines make 117 and pass, four make 156 and fail.
        EXPECT_LE(para->LineCount() * para->ShownSize() * 1.3f, 100.0f + para->ShownSize()) << scale;
    }
}

// A mesh effect that paints every vertex blue.
struct PaintBlue : BaseMeshEffect {
    void ModifyMesh(UIMesh& mesh) override {
        // Replaces the tint outright, so the red image below turns blue only if the effect runs
        // after the image's own colour is in the mesh.
        for (auto& v : mesh.Vertices) v.Tint = Color(0, 0, 1, 1);
    }
};

TEST_F(DrawTest, MeshEffectsRewriteTheMeshAndInvisibleTargetsDrawNothing) {
    Image* img = MakeImage("Quad", canvas, {0, 0, 100, 100}, Color(1, 0, 0, 1));
    auto* effect = img->GetSceneObject().AddComponent<PaintBlue>();
    EXPECT_EQ(Draw().At(50, 50), kBlue);
    // Nothing on the image itself changes here, so switching the effect off must be enough to
    // bring the red back.
    effect->SetEnabled(false);
    EXPECT_EQ(Draw().At(50, 50), kRed);

    MakeNode("Catcher", canvas, {200, 0, 100, 100})->AddComponent<NonDrawingGraphic>();
    const auto f = Draw();
    EXPECT_EQ(f.CountNot(kBlack, 200, 0, 300, 100), 0);
    // The middle of the catcher, which spans x 200..300: it draws no pixel yet still has to catch
    // the pointer.
    Move({250, 50});
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
}

TEST_F(DrawTest, CanvasGroupAlphaAffectsChildren) {
    SceneObject* panel = MakeNode("Panel", canvas, {0, 0, 200, 200});
    MakeImage("Child", panel, {0, 0, 100, 100}, Color(1, 1, 1, 1));
    auto* group = panel->AddComponent<CanvasGroup>();
    // The group sits on the panel and the image on its child, so the opacity has to pass down the
    // tree.
    group->Alpha = 0.0f;
    EXPECT_EQ(Draw().At(50, 50), kBlack);
    group->Alpha = 0.5f;
    const Pixel half = Draw().At(50, 50);
    // Half of 255 is 127.5, so the tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(half.R, 128, 2);
    group->Alpha = 1.0f;
    // The extra parentheses keep the commas inside the braces from being read as separators of the
    // macro's arguments.
    EXPECT_EQ(Draw().At(50, 50), (Pixel{255, 255, 255, 255}));
}

TEST_F(DrawTest, SteadyFramesDoNotAllocate) {
    SceneObject* view = MakeNode("Scroll", canvas, {100, 50, 200, 150});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollView>();
    Image* content = MakeImage("Content", view, {0, -300, 200, 450}, Color(0, 1, 0, 1));
    scroll->Content = content->GetRectTransform();
    Image* fill = MakeImage("Fill", canvas, {0, 0, 100, 100}, Color(1, 0, 0, 1));
    fill->Type = EImageType::Filled;
    fill->SetFillAmount(0.3f);
    auto* label = MakeNode("Label", canvas, {0, 200, 300, 60})->AddComponent<Text>();
    label->SetText("Score 42");
    label->GetSceneObject().AddComponent<Outline>();
    // Warm-up frames, so that work done only on first use is over before counting starts.
    for (int i = 0; i < 3; ++i) {
        Move({150, 100});
        probe->DrawOnly();
    }
    Gobble::Test::AllocScope scope;
    for (int i = 0; i < 10; ++i) {
        UISystem::Instance().Refresh();
        // The pointer swaps between x = 150 and 151, so the measured frames include pointer
        // movement and not only a resting one.
        EventSystem::Current().Process(true, false, false, {150.0f + static_cast<float>(i % 2), 100.0f});
        probe->DrawOnly();
    }
    EXPECT_EQ(scope.Count(), 0u);
}

TEST_F(DrawTest, MissingDefaultFontIsReportedOnceNotEveryFrame) {
    Gobble::Test::TempDir empty;
    // An empty folder as the root, so the default font cannot be found in the content.
    Resources::SetRoot(empty.Path());
    // Missing everywhere: neither in the content nor among the system's fonts.
    SetSystemFontLookupEnabled(false);
    struct LookupBackOn {
        // Turns the lookup on again when the test ends, since the switch would otherwise stay off
        // for later tests.
        ~LookupBackOn() { SetSystemFontLookupEnabled(true); }
    } backOn;
    LogCapture log;
    for (const char* name : {"A", "B"})
        MakeNode(name, canvas, {0, 0, 100, 40})->AddComponent<Text>()->SetText(name);
    // Two labels over three frames give six chances to report the missing font; the log must hold
    // one error.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Draw().CountNot(kBlack, 0, 0, 100, 40), 0);
    EXPECT_EQ(log.Errors().size(), 1u);
    Resources::SetRoot(GOBBLE_SOURCE_ASSETS);  // a root with the font: found again
    // The same labels now draw, so the earlier failure to find the font must not be remembered
    // after the root changes.
    EXPECT_GT(Draw().CountNot(kBlack, 0, 0, 100, 40), 0);
}

}  // namespace
}  // namespace Engine::Test
