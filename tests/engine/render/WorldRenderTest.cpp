// Real pixels from the software renderer: where sprites land, which one wins an overlap, what
// tint, flips, 9-slicing, lines and inactive objects do.

#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "engine/render/LineRenderer.h"
#include "tests/support/AllocCounter.h"

namespace Engine::Test {
namespace {

const Color32 kBlack = Rgb(0, 0, 0);
const Color32 kRed = Rgb(255, 0, 0);
const Color32 kGreen = Rgb(0, 255, 0);
const Color32 kBlue = Rgb(0, 0, 255);

using WorldRenderTest = RenderFixture;

// Checks that exactly the pixels inside [x0, x1) x [y0, y1) (bottom-left origin) have `inside`,
// probing the rectangle's edges from both sides.
void ExpectRect(const FrameImage& img, int x0, int y0, int x1, int y1, Color32 inside, Color32 outside) {
    const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    EXPECT_EQ(img.At(x0, my), inside) << "left edge";
    EXPECT_EQ(img.At(x1 - 1, my), inside) << "right edge";
    EXPECT_EQ(img.At(mx, y0), inside) << "bottom edge";
    EXPECT_EQ(img.At(mx, y1 - 1), inside) << "top edge";
    EXPECT_EQ(img.At(x0 - 1, my), outside) << "left of it";
    EXPECT_EQ(img.At(x1, my), outside) << "right of it";
    EXPECT_EQ(img.At(mx, y0 - 1), outside) << "below it";
    EXPECT_EQ(img.At(mx, y1), outside) << "above it";
}

TEST_F(WorldRenderTest, SpriteLandsOnExpectedPixels) {
    struct Case {
        const char* name;
        glm::vec2 pivot;
        glm::vec2 position;
        glm::vec2 camera;
        float ortho;
        int x0, y0, x1, y1;  // expected pixels
    };
    // A 20x20-pixel sprite at 100 pixels per unit is 0.2 units; ortho 0.5 on a 100-pixel-high
    // screen draws 100 screen pixels per unit, ortho 1 draws 50.
    const Case cases[] = {
        {"centred at the origin", {0.5f, 0.5f}, {0, 0}, {0, 0}, 0.5f, 90, 40, 110, 60},
        {"right and up (y is up)", {0.5f, 0.5f}, {0.5f, 0.3f}, {0, 0}, 0.5f, 140, 70, 160, 90},
        {"pivot at its bottom-left", {0, 0}, {0, 0}, {0, 0}, 0.5f, 100, 50, 120, 70},
        {"pivot at its top-right", {1, 1}, {0, 0}, {0, 0}, 0.5f, 80, 30, 100, 50},
        {"camera moved left", {0.5f, 0.5f}, {0, 0}, {-0.5f, 0}, 0.5f, 140, 40, 160, 60},
        {"camera zoomed out", {0.5f, 0.5f}, {0.4f, 0}, {0, 0}, 1.0f, 115, 45, 125, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Clear();
        MakeCamera(c.ortho, c.camera);
        SpriteDesc desc;
        desc.Pivot = c.pivot;
        MakeSprite(SolidSprite(20, 20, kRed, desc), c.position);
        ExpectRect(Draw(), c.x0, c.y0, c.x1, c.y1, kRed, kBlack);
    }
}

TEST_F(WorldRenderTest, ArtIsDrawnUprightAndFlipsMirrorIt) {
    // Top half green, bottom half blue; left column red.
    auto texture =
        MakeTexture(20, 20, [](int x, int y) { return x < 5 ? kRed : (y >= 10 ? kGreen : kBlue); });
    MakeCamera();
    SpriteRenderer* r = MakeSprite(Sprite::Create(texture), {0, 0});
    FrameImage img = Draw();
    EXPECT_EQ(img.At(105, 57), kGreen);  // the art's top is the screen's top
    EXPECT_EQ(img.At(105, 42), kBlue);
    EXPECT_EQ(img.At(91, 50), kRed);  // its left is the screen's left

    r->FlipX = true;
    img = Draw();
    EXPECT_EQ(img.At(108, 50), kRed);
    EXPECT_EQ(img.At(91, 57), kGreen);

    r->FlipX = false;
    r->FlipY = true;
    img = Draw();
    EXPECT_EQ(img.At(105, 57), kBlue);
    EXPECT_EQ(img.At(105, 42), kGreen);
}

TEST_F(WorldRenderTest, RotationIsCounterClockwiseAndScaleGrows) {
    auto texture = MakeTexture(20, 20, [](int, int y) { return y >= 10 ? kGreen : kBlue; });
    MakeCamera();
    SpriteRenderer* r = MakeSprite(Sprite::Create(texture), {0, 0});
    // +90 degrees turns the art's top (+y) to the left (−x).
    r->GetTransform().SetLocalAngle(90.0f);
    FrameImage img = Draw();
    EXPECT_EQ(img.At(93, 50), kGreen);
    EXPECT_EQ(img.At(107, 50), kBlue);

    // A quarter turn the other way, mirrored: the art's top (+y) is flipped down, then turned to
    // the left. Axis-aligned on screen, yet not an upright blit.
    auto tall = MakeTexture(20, 40, [](int, int y) { return y >= 20 ? kGreen : kBlue; });
    tall->SetSmooth(true);  // scaled and filtered, as art is
    SpriteRenderer* turned = MakeSprite(Sprite::Create(tall), {0.5f, 0}, 5);
    turned->GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});
    turned->GetTransform().SetLocalAngle(-90.0f);
    turned->FlipY = true;
    img = Draw();  // 32 wide, 16 high around (150, 50)
    EXPECT_EQ(img.At(138, 50), kGreen);
    EXPECT_EQ(img.At(162, 50), kBlue);
    EXPECT_EQ(img.At(150, 55), img.At(150, 45)) << "drawn turned, not upright";
    turned->FlipY = false;
    img = Draw();
    EXPECT_EQ(img.At(162, 50), kGreen);
    EXPECT_EQ(img.At(138, 50), kBlue);
    turned->GetSceneObject().SetActive(false);

    r->GetTransform().SetLocalAngle(0.0f);
    r->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    img = Draw();  // 40 x 40 pixels now: x 80..120, y 30..70
    EXPECT_EQ(img.At(81, 68), kGreen);
    EXPECT_EQ(img.At(118, 31), kBlue);
    EXPECT_EQ(img.At(79, 50), kBlack);
    EXPECT_EQ(img.At(120, 50), kBlack);
    EXPECT_EQ(img.At(100, 70), kBlack);
}

// A turned quad that lands axis-aligned on screen looks like an upright rectangle; drawn as one
// it loses its turn, and a quarter turn at any scale but 1 came out half a turn wrong.
TEST_F(WorldRenderTest, QuarterAndHalfTurnsKeepTheirTurnAndMirrorAtAnyScale) {
    // Four quadrants of distinct colours, so both the turn and a mirror show.
    const Color32 kYellow = Rgb(255, 255, 0);
    auto texture = MakeTexture(
        40, 40, [&](int x, int y) { return x < 20 ? (y < 20 ? kRed : kGreen) : (y < 20 ? kBlue : kYellow); });
    struct Quadrant {
        glm::vec2 At;  // its centre in the art, pixels from the sprite's centre, y up
        Color32 Colour;
    };
    const Quadrant quadrants[] = {
        {{-10, -10}, kRed}, {{-10, 10}, kGreen}, {{10, -10}, kBlue}, {{10, 10}, kYellow}};
    MakeCamera();
    SpriteRenderer* r = MakeSprite(Sprite::Create(texture), {0, 0});
    for (const float angle : {-90.0f, 90.0f, 180.0f, -180.0f, 270.0f, -89.0f, 0.0f})
        for (const float scale : {0.7f, 1.0f, 1.3f})
            for (const bool flipX : {false, true})
                for (const bool flipY : {false, true}) {
                    SCOPED_TRACE(::testing::Message()
                                 << "angle " << angle << ", scale " << scale
                                 << (flipX ? ", flipped in x" : "") << (flipY ? ", flipped in y" : ""));
                    r->GetTransform().SetLocalAngle(angle);
                    r->GetTransform().SetLocalScale({scale, scale, 1.0f});
                    r->FlipX = flipX;
                    r->FlipY = flipY;
                    const FrameImage img = Draw();
                    const float a = glm::radians(angle);
                    for (const Quadrant& q : quadrants) {
                        const glm::vec2 m{flipX ? -q.At.x : q.At.x, flipY ? -q.At.y : q.At.y};
                        const glm::vec2 p = scale * glm::vec2(std::cos(a) * m.x - std::sin(a) * m.y,
                                                              std::sin(a) * m.x + std::cos(a) * m.y);
                        const int x = static_cast<int>(std::floor(100.0f + p.x));
                        const int y = static_cast<int>(std::floor(50.0f + p.y));
                        EXPECT_EQ(img.At(x, y), q.Colour) << "quadrant at " << q.At.x << ", " << q.At.y;
                    }
                }
}

TEST_F(WorldRenderTest, TintMultipliesColourAndAlphaBlends) {
    MakeCamera(0.5f, {0, 0}, Color(0.0f, 0.0f, 1.0f, 1.0f));
    SpriteRenderer* r = MakeSprite(SolidSprite(20, 20, Rgb(255, 255, 255)), {0, 0});
    r->Color = Color(1.0f, 0.0f, 0.0f, 0.5f);
    const Color32 c = Draw().At(100, 50);
    EXPECT_NEAR(c.R, 128, 2);  // half red over blue
    EXPECT_EQ(c.G, 0);
    EXPECT_NEAR(c.B, 127, 2);

    r->Color = Color(1.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(Draw().At(100, 50), kBlue);
}

TEST_F(WorldRenderTest, SortingOrderDecidesOverlapAndTiesKeepEnableOrder) {
    MakeCamera();
    // Red is created first but has the higher order: it covers blue.
    SpriteRenderer* red = MakeSprite(SolidSprite(20, 20, kRed), {0, 0}, 1, "Red");
    SpriteRenderer* blue = MakeSprite(SolidSprite(20, 20, kBlue), {0.05f, 0}, 0, "Blue");
    FrameImage img = Draw();
    EXPECT_EQ(img.At(100, 50), kRed);
    EXPECT_EQ(img.At(113, 50), kBlue);  // blue's own part

    red->SortingOrder = -1;
    EXPECT_EQ(Draw().At(100, 50), kBlue);

    // Same order: the later-enabled renderer draws over the earlier one, frame after frame.
    red->SortingOrder = 0;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Draw().At(100, 50), kBlue);
    // Enabling again puts a renderer last among its ties.
    red->SetEnabled(false);
    red->SetEnabled(true);
    EXPECT_EQ(Draw().At(100, 50), kRed);
    blue->GetSceneObject().SetActive(false);
    blue->GetSceneObject().SetActive(true);
    EXPECT_EQ(Draw().At(100, 50), kBlue);
}

TEST_F(WorldRenderTest, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
    MakeCamera();
    SceneObject* parent = SceneObject::Create("Parent");
    SceneObject* child = SceneObject::Create("Child", &parent->GetTransform());
    auto* r = child->AddComponent<SpriteRenderer>();
    r->Sprite = SolidSprite(20, 20, kRed);
    EXPECT_EQ(Draw().At(100, 50), kRed);
    parent->SetActive(false);
    EXPECT_EQ(Draw().At(100, 50), kBlack);
    parent->SetActive(true);
    r->SetEnabled(false);
    EXPECT_EQ(Draw().At(100, 50), kBlack);
    r->SetEnabled(true);
    SceneObject::Destroy(child);
    World::ProcessDestroyQueue();
    EXPECT_EQ(Draw().At(100, 50), kBlack);
}

TEST_F(WorldRenderTest, NoCameraClearsToBlackAndDrawsNoWorld) {
    MakeSprite(SolidSprite(20, 20, kRed), {0, 0});
    EXPECT_EQ(Draw().At(100, 50), kBlack);
    Camera* cam = MakeCamera(0.5f, {0, 0}, Color(0, 1, 0, 1));
    EXPECT_EQ(Draw().At(0, 0), kGreen);
    // A camera flagged main wins over the first enabled one.
    Camera* other = MakeCamera(0.5f, {0, 0}, Color(0, 0, 1, 1));
    EXPECT_EQ(Camera::Main(), cam);
    other->IsMain = true;
    EXPECT_EQ(Camera::Main(), other);
    EXPECT_EQ(Draw().At(0, 0), kBlue);
}

TEST_F(WorldRenderTest, SlicedSpriteKeepsBordersAndStretchesTheCentre) {
    // 30x30 pixels: a 10-pixel red frame around a green centre, borders declared as 10 pixels.
    auto texture = MakeTexture(
        30, 30, [](int x, int y) { return (x < 10 || x >= 20 || y < 10 || y >= 20) ? kRed : kGreen; });
    SpriteDesc desc;
    desc.Border = {10, 10, 10, 10};
    MakeCamera();
    SpriteRenderer* r = MakeSprite(Sprite::Create(texture, desc), {0, 0});
    r->DrawMode = ESpriteDrawMode::Sliced;
    r->Size = {1.6f, 0.8f};  // 160 x 80 pixels: x 20..180, y 10..90
    FrameImage img = Draw();
    EXPECT_EQ(img.At(25, 50), kRed);    // left border, 10 pixels wide
    EXPECT_EQ(img.At(31, 50), kGreen);  // centre starts right after it
    EXPECT_EQ(img.At(168, 50), kGreen);
    EXPECT_EQ(img.At(175, 50), kRed);
    EXPECT_EQ(img.At(100, 85), kRed);  // top border
    EXPECT_EQ(img.At(100, 78), kGreen);
    EXPECT_EQ(img.At(19, 50), kBlack);
    EXPECT_EQ(img.At(180, 50), kBlack);

    // Smaller than its borders: they shrink alike and meet in the middle; no centre shows.
    r->Size = {0.1f, 0.1f};
    img = Draw();
    EXPECT_EQ(img.At(97, 50), kRed);
    EXPECT_EQ(img.At(102, 50), kRed);
}

TEST_F(WorldRenderTest, TiledSpriteRepeatsOverItsSize) {
    // 10x10 pixels, left half red, right half blue: repeats every 10 screen pixels.
    auto texture = MakeTexture(10, 10, [](int x, int) { return x < 5 ? kRed : kBlue; });
    MakeCamera();
    SpriteDesc desc;
    desc.Pivot = {0, 0};
    SpriteRenderer* r = MakeSprite(Sprite::Create(texture, desc), {0, 0});
    r->DrawMode = ESpriteDrawMode::Tiled;
    r->Size = {0.35f, 0.1f};  // three and a half tiles from x = 100
    FrameImage img = Draw();
    for (int tile = 0; tile < 3; ++tile) {
        EXPECT_EQ(img.At(101 + 10 * tile, 55), kRed) << tile;
        EXPECT_EQ(img.At(107 + 10 * tile, 55), kBlue) << tile;
    }
    EXPECT_EQ(img.At(132, 55), kRed);  // the half tile shows its left half only
    EXPECT_EQ(img.At(136, 55), kBlack);
}

TEST_F(WorldRenderTest, LineRendersWithItsWidthAndLoopCloses) {
    MakeCamera();
    SceneObject* o = SceneObject::Create("Line");
    auto* line = o->AddComponent<LineRenderer>();
    line->Positions = {{-0.5f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}};
    line->WidthMultiplier = 0.1f;  // 10 pixels
    line->Color = Color(0, 1, 0, 1);
    FrameImage img = Draw();
    EXPECT_EQ(img.At(100, 50), kGreen);
    EXPECT_EQ(img.At(60, 53), kGreen);
    EXPECT_EQ(img.At(60, 57), kBlack);
    EXPECT_EQ(img.At(45, 50), kBlack);  // ends at x = 50
    EXPECT_EQ(img.At(155, 50), kBlack);

    // A square in local space, closed: its left side (the closing segment) is drawn too.
    line->Positions = {{-0.3f, -0.3f, 0}, {0.3f, -0.3f, 0}, {0.3f, 0.3f, 0}, {-0.3f, 0.3f, 0}};
    line->UseWorldSpace = false;
    line->Loop = true;
    o->GetTransform().SetPosition({0.5f, 0.0f, 0.0f});
    img = Draw();
    EXPECT_EQ(img.At(120, 50), kGreen);  // left side at x = 150 - 30
    EXPECT_EQ(img.At(180, 50), kGreen);
    EXPECT_EQ(img.At(150, 80), kGreen);
    EXPECT_EQ(img.At(150, 50), kBlack);  // hollow

    line->Loop = false;
    EXPECT_EQ(Draw().At(120, 50), kBlack);

    // A diagonal is true triangles, not rectangles the backend could take a shortcut with.
    line->Positions = {{-0.3f, -0.3f, 0}, {0.3f, 0.3f, 0}};
    img = Draw();
    EXPECT_EQ(img.At(160, 60), kGreen);
    EXPECT_EQ(img.At(170, 50), kBlack);

    // Degenerate input draws nothing and does not fail.
    line->Positions = {{0, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(Draw().At(150, 50), kBlack);
}

TEST_F(WorldRenderTest, SteadyFramesAllocateNothing) {
    MakeCamera();
    auto a = SolidSprite(8, 8, kRed), b = SolidSprite(8, 8, kBlue);
    for (int i = 0; i < 200; ++i) {
        const int row = i / 20;
        MakeSprite(i % 3 ? a : b, {(i % 20) * 0.1f - 1.0f, static_cast<float>(row) * 0.1f - 0.5f}, i % 5);
    }
    SceneObject* o = SceneObject::Create("Line");
    auto* line = o->AddComponent<LineRenderer>();
    line->Positions = {{-1, 0, 0}, {0, 0.4f, 0}, {1, 0, 0}};
    line->Loop = true;
    // Warm up: textures upload, buffers grow to size.
    for (int i = 0; i < 2; ++i) {
        device->BeginFrame(Color::Black());
        DrawWorld(*device, *Camera::Main());
        device->EndFrame();
    }
    Gobble::Test::AllocScope scope;
    for (int i = 0; i < 3; ++i) {
        device->BeginFrame(Color::Black());
        DrawWorld(*device, *Camera::Main());
        RenderSystem::DrawOverlays(*device);
        device->EndFrame();
    }
    EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
}  // namespace Engine::Test
