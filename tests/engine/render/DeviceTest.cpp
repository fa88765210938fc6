// The drawing device on its own: the sorted draw list, clip rectangles, overlay drawers, bad
// geometry, textures that outlive a device or are handed over to one, and screenshots.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/detail/TextureImpl.h"
#include "tests/support/Asserts.h"
#include "tests/support/TempDir.h"

namespace Engine::Test {
namespace {

const Color32 kBlack = Rgb(0, 0, 0);
const Color32 kRed = Rgb(255, 0, 0);
const Color32 kGreen = Rgb(0, 255, 0);
const Color32 kBlue = Rgb(0, 0, 255);

class DeviceTest : public RenderFixture {
protected:
    FrameImage Frame(const std::function<void(RenderDevice&)>& draw) {
        device->BeginFrame(Color::Black());
        draw(*device);
        device->Flush();
        FrameImage img = device->ReadPixels();
        device->EndFrame();
        return img;
    }
};

TEST_F(DeviceTest, DrawListSortsByKeyAndTiesKeepSubmissionOrder) {
    const FrameImage img = Frame([](RenderDevice& d) {
        d.FillRect({0, 0, 50, 50}, Color(0, 0, 1, 1), 5);   // blue, drawn last by key
        d.FillRect({0, 0, 50, 50}, Color(1, 0, 0, 1), 1);   // red
        d.FillRect({60, 0, 50, 50}, Color(1, 0, 0, 1), 2);  // tie at 2: red, then green over it
        d.FillRect({60, 0, 50, 50}, Color(0, 1, 0, 1), 2);
        d.FillRect({120, 0, 50, 50}, Color(0, 1, 0, 1), -3);
    });
    EXPECT_EQ(img.At(25, 25), kBlue);
    EXPECT_EQ(img.At(85, 25), kGreen);
    EXPECT_EQ(img.At(145, 25), kGreen);
}

TEST_F(DeviceTest, PositionsAreBottomLeftPixels) {
    const FrameImage img = Frame([](RenderDevice& d) { d.FillRect({10, 20, 5, 5}, Color(1, 0, 0, 1)); });
    EXPECT_EQ(img.At(10, 20), kRed);
    EXPECT_EQ(img.At(14, 24), kRed);
    EXPECT_EQ(img.At(15, 24), kBlack);
    EXPECT_EQ(img.At(10, 25), kBlack);
    // In the image's own rows (top first) the rectangle sits near the bottom.
    const size_t row = static_cast<size_t>(kH - 1 - 20);
    EXPECT_EQ(img.Rgba[(row * kW + 10) * 4], 255);
}

TEST_F(DeviceTest, ClipRectanglesNestByIntersectionAndPopRestores) {
    const FrameImage img = Frame([](RenderDevice& d) {
        d.PushClipRect({0, 0, 100, 100});
        d.PushClipRect({50, 0, 100, 50});  // leaves 50..100 x 0..50
        d.FillRect({0, 0, 200, 100}, Color(1, 0, 0, 1));
        d.PopClipRect();
        d.FillRect({0, 60, 200, 10}, Color(0, 1, 0, 1));  // clipped to x < 100 only
        d.PopClipRect();
        {
            // One too many: a programming error, which a release build ignores.
            Gobble::Test::AssertRecorder asserts;
            d.PopClipRect();
            EXPECT_EQ(asserts.Messages().size(), kAssertsEnabled ? 1u : 0u);
        }
        d.FillRect({0, 90, 200, 10}, Color(0, 0, 1, 1));
        d.PushClipRect({300, 300, 10, 10});  // off-screen: nothing drawn through it
        d.FillRect({0, 0, 200, 100}, Color(1, 1, 1, 1));
    });
    EXPECT_EQ(img.At(75, 25), kRed);
    EXPECT_EQ(img.At(40, 25), kBlack);
    EXPECT_EQ(img.At(120, 25), kBlack);
    EXPECT_EQ(img.At(75, 55), kBlack);
    EXPECT_EQ(img.At(50, 65), kGreen);
    EXPECT_EQ(img.At(150, 65), kBlack);
    EXPECT_EQ(img.At(150, 95), kBlue);
}

TEST_F(DeviceTest, SameTextureAndClipBatchIntoOneCall) {
    // Two colours: a texture of one colour is drawn as plain colour, which batches with untextured.
    auto tex = MakeTexture(2, 2, [](int x, int y) { return (x + y) % 2 ? kRed : kGreen; });
    device->BeginFrame(Color::Black());
    for (int i = 0; i < 50; ++i)
        device->SubmitQuad(tex.get(), {float(i), 0, 1, 1}, {0, 0, 1, 1}, Color::White());
    device->Flush();
    EXPECT_EQ(device->DrawCallsThisFrame(), 1);
    // Interleaving two textures at alternating keys costs one call per change.
    for (int i = 0; i < 4; ++i)
        device->SubmitQuad(i % 2 ? tex.get() : nullptr, {0, 0, 1, 1}, {0, 0, 1, 1}, Color::White(), i);
    device->Flush();
    EXPECT_EQ(device->DrawCallsThisFrame(), 5);
    device->EndFrame();
}

// A rectangle reaching past the screen is cut to it with its texture: the part on screen shows the
// texels that fall there, here the middle two of four, each 100 pixels wide.
TEST_F(DeviceTest, RectanglePastTheScreenEdgesShowsTheTexelsOnScreen) {
    const Color32 texels[4] = {kRed, kGreen, kBlue, kRed};
    auto tex = MakeTexture(4, 1, [&](int x, int) { return texels[x]; });
    const FrameImage img = Frame([&](RenderDevice& d) {
        d.SubmitQuad(tex.get(), {-100, -50, 400, 200}, {0, 0, 1, 1}, Color::White());
        d.SubmitQuad(tex.get(), {kW + 10.0f, 0, 50, 50}, {0, 0, 1, 1}, Color::White());  // wholly off
    });
    EXPECT_EQ(img.At(0, 0), kGreen);
    EXPECT_EQ(img.At(99, kH - 1), kGreen);
    EXPECT_EQ(img.At(100, 50), kBlue);
    EXPECT_EQ(img.At(kW - 1, 50), kBlue);
}

// A texture of one colour draws as that colour times the tint, blended like any texture.
TEST_F(DeviceTest, OneColourTextureDrawsAsItsColourTimesTheTint) {
    auto blue = MakeTexture(8, 8, [](int, int) { return Rgb(0, 0, 255); });
    const FrameImage img = Frame([&](RenderDevice& d) {
        d.FillRect({0, 0, 100, 100}, Color(1, 0, 0, 1));
        d.SubmitQuad(blue.get(), {0, 0, 50, 50}, {0, 0, 1, 1}, Color(1, 1, 1, 0.5f));
        d.SubmitQuad(blue.get(), {100, 0, 50, 50}, {0, 0, 1, 1}, Color(0.5f, 0.5f, 0.5f, 1));
    });
    const Color32 half = img.At(25, 25);
    EXPECT_NEAR(half.R, 128, 2);
    EXPECT_EQ(half.G, 0);
    EXPECT_NEAR(half.B, 128, 2);
    EXPECT_EQ(img.At(125, 25), Rgb(0, 0, 128));
    EXPECT_EQ(img.At(75, 25), kRed);
}

// The software backend blits an upright quad as one rectangle only for one order of its corners;
// in any other order it rasterises two triangles, whose texture mapping overflows on a large area
// with a large texture and samples memory outside the texture: stray marks in the art, or a crash.
// A full-screen UI background (a 2048-pixel texture on 1280 x 720) was such a quad.
TEST_F(DeviceTest, LargeUprightQuadInAnyCornerOrderShowsOnlyItsOwnTexture) {
    device->ResizeOffscreen(1280, 720);
    auto big = MakeTexture(2048, 2048, [](int, int) { return Rgb(255, 255, 255); });
    big->SetSmooth(true);
    auto under = MakeTexture(64, 64, [](int x, int y) { return (x + y) % 2 ? kRed : kGreen; });
    const glm::vec2 screen(1280, 720);
    const glm::vec2 corners[4] = {{0, 0}, {1280, 0}, {1280, 720}, {0, 720}};
    const int32_t fan[6] = {0, 1, 2, 0, 2, 3};
    const int32_t strip[6] = {0, 1, 2, 2, 3, 0};
    const Color tint(15 / 255.0f, 47 / 255.0f, 92 / 255.0f, 1.0f);
    const Color32 want = Rgb(15, 47, 92);
    for (int first = 0; first < 4; ++first)
        for (const int turn : {1, 3})  // counter-clockwise, clockwise
            for (const int32_t* indices : {fan, strip}) {
                SCOPED_TRACE(testing::Message() << "first corner " << first << ", turn " << turn << ", "
                                                << (indices == fan ? "fan" : "strip"));
                Vertex v[4];
                for (int k = 0; k < 4; ++k) {
                    const glm::vec2 p = corners[(first + turn * k) % 4];
                    v[k] = {p, p / screen, tint};
                }
                const FrameImage img = Frame([&](RenderDevice& d) {
                    d.SubmitQuad(under.get(), {0, 0, 1280, 720}, {0, 0, 1, 1}, Color::White());
                    d.Submit(big.get(), v, std::span<const int32_t>(indices, 6));
                });
                int stray = 0;
                for (int y = 0; y < img.Height; ++y)
                    for (int x = 0; x < img.Width; ++x) stray += img.At(x, y) == want ? 0 : 1;
                EXPECT_EQ(stray, 0);
            }
}

// A turned quad has to stay two triangles, and the backend's texture mapping for triangles
// overflows once the area times the texture size grows too large: the full-screen art of a turned
// or radially filled image showed stray memory, or crashed.
TEST_F(DeviceTest, LargeTurnedQuadShowsOnlyItsOwnTexture) {
    device->ResizeOffscreen(1280, 720);
    auto big = MakeTexture(2048, 2048, [](int x, int) { return x < 1024 ? kRed : kBlue; });
    big->SetSmooth(true);
    auto under = MakeTexture(64, 64, [](int x, int y) { return (x + y) % 2 ? kGreen : kBlack; });
    const glm::vec2 centre(640, 360);
    // Half a diagonal of 1100 pixels, turned by 30 degrees: far past the screen's corners.
    for (const float half : {400.0f, 1100.0f}) {
        SCOPED_TRACE(testing::Message() << "half diagonal " << half);
        Vertex v[4];
        const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            const float a = glm::radians(30.0f + 45.0f + 90.0f * static_cast<float>(k));
            v[k] = {centre + half * glm::vec2(std::cos(a), std::sin(a)), uv[k], Color::White()};
        }
        const int32_t fan[6] = {0, 1, 2, 0, 2, 3};
        const FrameImage img = Frame([&](RenderDevice& d) {
            d.SubmitQuad(under.get(), {0, 0, 1280, 720}, {0, 0, 1, 1}, Color::White());
            d.Submit(big.get(), v, fan);
        });
        // Inside the turned square (its own frame: |x|, |y| < half / sqrt 2), away from the edges
        // and the seam between the two colours, every pixel is red or blue.
        const float side = half / std::sqrt(2.0f);
        const float c = std::cos(glm::radians(30.0f)), s = std::sin(glm::radians(30.0f));
        int inside = 0, stray = 0;
        for (int y = 0; y < img.Height; y += 3)
            for (int x = 0; x < img.Width; x += 3) {
                const glm::vec2 p = glm::vec2(x + 0.5f, y + 0.5f) - centre;
                const float lx = c * p.x + s * p.y, ly = -s * p.x + c * p.y;
                if (std::fabs(lx) > side - 3 || std::fabs(ly) > side - 3 || std::fabs(lx) < 3) continue;
                ++inside;
                const Color32 want = lx > 0 ? kRed : kBlue;  // u runs against the local x
                stray += img.At(x, y) == want ? 0 : 1;
            }
        EXPECT_GT(inside, 1000);
        EXPECT_EQ(stray, 0);
    }
}

// The backend's rectangle blit cuts a fractional position and size to whole pixels separately,
// so neighbours meeting at a fractional edge could leave a gap or overlap by a pixel.
TEST_F(DeviceTest, QuadsMeetingAtFractionalEdgesNeitherGapNorOverlap) {
    const float edges[] = {-3.7f, 10.6f, 20.4f, 30.2f, 41.5f, 52.5f, 60.0f};
    const Color half(1, 1, 1, 0.5f);
    // Corner orders: the device's own quad, and top-left first as the backend's rectangle.
    auto quad = [&](RenderDevice& d, const Rect& r, bool topLeftFirst) {
        if (!topLeftFirst) return d.FillRect(r, half);
        const Vertex v[4] = {{{r.XMin(), r.YMax()}, {0, 1}, half},
                             {{r.XMax(), r.YMax()}, {1, 1}, half},
                             {{r.XMax(), r.YMin()}, {1, 0}, half},
                             {{r.XMin(), r.YMin()}, {0, 0}, half}};
        const int32_t idx[6] = {0, 1, 2, 0, 2, 3};
        d.Submit(nullptr, v, idx);
    };
    for (const bool topLeftFirst : {false, true}) {
        SCOPED_TRACE(topLeftFirst ? "top-left first" : "device quad");
        const FrameImage img = Frame([&](RenderDevice& d) {
            for (size_t i = 0; i + 1 < std::size(edges); ++i) {
                quad(d, {edges[i], 10.4f, edges[i + 1] - edges[i], 20.2f}, topLeftFirst);     // a row
                quad(d, {150.3f, edges[i] + 30, 20, edges[i + 1] - edges[i]}, topLeftFirst);  // a column
            }
        });
        // Pixel k is covered when its centre k + 0.5 is: the row spans x 0..59, y 10..30. Covered
        // once is half grey; a gap would be black, an overlap three quarters grey. Pieces of one
        // size may be drawn from a prepared image, whose blending rounds a step apart.
        auto once = [](Color32 c) {
            return c.A == 255 && c.R >= 126 && c.R <= 130 && c.R == c.G && c.G == c.B;
        };
        EXPECT_TRUE(once(img.At(5, 15)));
        for (int x = 0; x < 60; ++x) EXPECT_TRUE(once(img.At(x, 15))) << "x " << x;
        EXPECT_EQ(img.At(60, 15), kBlack);
        for (int y = 10; y <= 30; ++y) EXPECT_TRUE(once(img.At(12, y))) << "y " << y;
        EXPECT_EQ(img.At(12, 9), kBlack);
        EXPECT_EQ(img.At(12, 31), kBlack);
        // The column spans y 26..89 (x 150..169).
        for (int y = 26; y < 90; ++y) EXPECT_TRUE(once(img.At(160, y))) << "y " << y;
        EXPECT_EQ(img.At(160, 25), kBlack);
        EXPECT_EQ(img.At(160, 90), kBlack);
        EXPECT_EQ(img.At(149, 50), kBlack);
        EXPECT_TRUE(once(img.At(150, 50)));
        EXPECT_TRUE(once(img.At(169, 50)));
        EXPECT_EQ(img.At(170, 50), kBlack);
    }
}

TEST_F(DeviceTest, GeometryWithBadIndicesIsSkippedWithOneError) {
    LogCapture log;
    const Vertex v[3] = {{{0, 0}, {0, 0}, Color(1, 0, 0, 1)},
                         {{50, 0}, {0, 0}, Color(1, 0, 0, 1)},
                         {{0, 50}, {0, 0}, Color(1, 0, 0, 1)}};
    const int32_t bad[3] = {0, 1, 3};
    const int32_t negative[3] = {0, -1, 2};
    const int32_t partial[4] = {0, 1, 2, 0};  // the leftover index is ignored
    Gobble::Test::AssertRecorder asserts;     // a programming error, which a release build skips
    const FrameImage img = Frame([&](RenderDevice& d) {
        d.Submit(nullptr, v, bad);
        d.Submit(nullptr, v, negative);
    });
    EXPECT_EQ(asserts.Messages().size(), kAssertsEnabled ? 2u : 0u);
    EXPECT_EQ(img.At(5, 5), kBlack);
    EXPECT_EQ(log.Count("RenderDevice: geometry with an index out of range was skipped"), 1u);
    EXPECT_EQ(Frame([&](RenderDevice& d) { d.Submit(nullptr, v, partial); }).At(5, 5), kRed);
}

TEST_F(DeviceTest, OverlaysDrawAfterTheWorldInOrderAndMayRemoveThemselves) {
    std::vector<int> calls;
    int selfRemoving = 0;
    const int top = RenderSystem::AddOverlayDrawer(10, [&](RenderDevice& d) {
        calls.push_back(10);
        d.FillRect({0, 0, 20, 20}, Color(0, 0, 1, 1), -100);  // a low key still covers lower overlays
    });
    const int bottom = RenderSystem::AddOverlayDrawer(0, [&](RenderDevice& d) {
        calls.push_back(0);
        d.FillRect({0, 0, 20, 20}, Color(1, 0, 0, 1), 100);
        d.PushClipRect({0, 0, 1, 1});  // left pushed: must not clip the next drawer
    });
    selfRemoving = RenderSystem::AddOverlayDrawer(0, [&](RenderDevice&) {
        calls.push_back(1);
        RenderSystem::RemoveOverlayDrawer(selfRemoving);
    });
    MakeCamera(0.5f, {0, 0}, Color(0, 1, 0, 1));
    MakeSprite(SolidSprite(200, 200, kGreen), {0, 0}, 1000);
    EXPECT_EQ(Draw().At(10, 10), kBlue);
    Draw();
    RenderSystem::RemoveOverlayDrawer(top);
    RenderSystem::RemoveOverlayDrawer(bottom);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 10, 0, 10}));
    EXPECT_EQ(Draw().At(10, 10), kGreen);
}

TEST_F(DeviceTest, TexturesOutliveTheirDeviceAndUploadToTheNextOne) {
    auto tex = MakeTexture(4, 4, [](int, int) { return kRed; });
    auto draw = [&](RenderDevice& d) {
        d.SubmitQuad(tex.get(), {0, 0, 10, 10}, {0, 0, 1, 1}, Color::White());
    };
    EXPECT_EQ(Frame(draw).At(5, 5), kRed);
    device.reset();  // the backend texture goes with it
    RenderDeviceDesc desc;
    desc.Headless = true;
    desc.Width = kW;
    desc.Height = kH;
    device = RenderDevice::Create(desc);
    EXPECT_EQ(Frame(draw).At(5, 5), kRed);
    // An in-place update shows on the next draw, even at another size.
    const uint8_t blue[4 * 4 * 4 / 2] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255,
                                         0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    ASSERT_TRUE(tex->Update(4, 2, blue));
    EXPECT_EQ(Frame(draw).At(5, 5), kBlue);
    EXPECT_FALSE(tex->Update(4, 4, blue));  // too short: kept as it was
    EXPECT_EQ(tex->Height(), 2);
}

// A renderer that keeps its own copy of each texture takes the pixels over on upload. What the
// texture is still holds without them (its one colour, a change of sampling, new pixels given
// later); once that device has gone, it says so once and draws nothing until given new pixels.
TEST(HandedOverTextureTest, PixelsGoWithTheUploadAndComeBackOnlyWithNewOnes) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    auto drawn = [&](SDL_Texture* t) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, t, nullptr, nullptr);
        SDL_RenderFlush(renderer);
        const auto* p = static_cast<const uint8_t*>(target->pixels);
        return Color32{p[0], p[1], p[2], p[3]};
    };
    constexpr uint64_t kGone = ~uint64_t{0} - 1, kNext = kGone + 1;  // no real device's serials
    LogCapture log;
    auto tex = MakeTexture(2, 2, [](int, int) { return kRed; });
    Texture::Impl& impl = tex->GetImpl();
    SDL_Texture* gpu = impl.Acquire(renderer, kGone, false);
    ASSERT_NE(gpu, nullptr);
    EXPECT_TRUE(impl.Pixels.empty());
    EXPECT_EQ(drawn(gpu), kRed);
    uint8_t rgba[4] = {};
    EXPECT_TRUE(impl.IsUniform(rgba));
    EXPECT_EQ((Color32{rgba[0], rgba[1], rgba[2], rgba[3]}), kRed);
    tex->SetSmooth(true);
    EXPECT_EQ(impl.Acquire(renderer, kGone, false), gpu);
    const uint8_t blue[2 * 2 * 4] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    ASSERT_TRUE(tex->Update(2, 2, blue));
    EXPECT_EQ(impl.Acquire(renderer, kGone, false), gpu);
    EXPECT_EQ(drawn(gpu), kBlue);
    EXPECT_TRUE(log.Errors().empty());

    Texture::Impl::ReleaseAllFor(kGone);
    EXPECT_EQ(impl.Acquire(renderer, kNext, true), nullptr);
    EXPECT_EQ(impl.Acquire(renderer, kNext, true), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Errors()[0].starts_with("Texture: the pixels of a 2x2 texture went with the device"))
        << log.Errors()[0];
    ASSERT_TRUE(tex->Update(2, 2, blue));
    gpu = impl.Acquire(renderer, kNext, true);
    ASSERT_NE(gpu, nullptr);
    EXPECT_EQ(drawn(gpu), kBlue);
    EXPECT_FALSE(impl.Pixels.empty());  // kept for a renderer that draws from them

    impl.ReleaseGpu();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST_F(DeviceTest, HeadlessSurfaceResizes) {
    device->ResizeOffscreen(64, 32);
    EXPECT_EQ(device->ScreenSize(), glm::ivec2(64, 32));
    const FrameImage img = Frame([](RenderDevice& d) { d.FillRect({60, 28, 4, 4}, Color(1, 0, 0, 1)); });
    EXPECT_EQ(img.Width, 64);
    EXPECT_EQ(img.At(62, 30), kRed);
}

TEST_F(DeviceTest, ScreenshotWritesTheLastFrameAsPng) {
    device.reset();
    Gobble::Test::TempDir dir;
    RenderDeviceDesc desc;
    desc.Headless = true;
    desc.Width = 64;
    desc.Height = 32;
    RenderSystem system(desc);
    system.SetCaptureLastFrame(true);
    MakeCamera(0.5f, {0, 0}, Color(1, 0, 0, 1));
    system.RenderFrame();
    const std::string file = (dir.Path() / "shot.png").string();
    ASSERT_TRUE(system.WriteScreenshot(file));
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 64);
    EXPECT_EQ(s->h, 32);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* px = static_cast<const uint8_t*>(rgba->pixels);
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);

    LogCapture log;
    EXPECT_FALSE(system.WriteScreenshot((dir.Path() / "no" / "such" / "dir.png").string()));
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace Engine::Test
