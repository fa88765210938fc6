// Rectangles the software renderer draws from prepared images: the first frame draws a rectangle
// directly, a later one copies it from an image made for it (scaled, mirrored, tinted), and the
// two frames must look the same. The image must follow its texture when that changes and must
// never show another texture's pixels.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/detail/PreparedRects.h"

namespace Engine::Test {
namespace {

const Color kBackdrop(0.2f, 0.3f, 0.4f, 1.0f);

// The largest difference of any channel between two frames, and where it is.
struct Difference {
    int Most = 0;
    int X = -1, Y = -1;
};

Difference Compare(const FrameImage& a, const FrameImage& b) {
    Difference d;
    for (int y = 0; y < a.Height; ++y)
        for (int x = 0; x < a.Width; ++x) {
            const Color32 p = a.At(x, y), q = b.At(x, y);
            const int most = std::max(
                {std::abs(p.R - q.R), std::abs(p.G - q.G), std::abs(p.B - q.B), std::abs(p.A - q.A)});
            if (most > d.Most) d = {most, x, y};
        }
    return d;
}

class PreparedDrawTest : public RenderFixture {
protected:
    // Draws `draw` over the backdrop as a frame and reads it back.
    FrameImage Frame(const std::function<void(RenderDevice&)>& draw) {
        device->BeginFrame(Color::Black());
        device->FillRect({0, 0, kW, kH}, kBackdrop);
        draw(*device);
        device->Flush();
        FrameImage img = device->ReadPixels();
        device->EndFrame();
        return img;
    }
};

std::shared_ptr<Texture> Gradient(int w, int h, bool smooth) {
    auto t = MakeTexture(w, h, [w, h](int x, int y) {
        return Color32{static_cast<uint8_t>(255 * x / (w - 1)), static_cast<uint8_t>(255 * y / (h - 1)), 90,
                       static_cast<uint8_t>(x % 3 == 0 ? 120 : 255)};
    });
    t->SetSmooth(smooth);
    return t;
}

// 8x8 texels of `c` but for a clear corner, so that it is not drawn as a plain fill.
std::vector<uint8_t> Pixels8x8(Color32 c) {
    std::vector<uint8_t> px(size_t{8} * 8 * 4);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = c.R, px[i + 1] = c.G, px[i + 2] = c.B, px[i + 3] = c.A;
    px[3] = 0;
    return px;
}

// A square turned on its corner-ish: corners on whole pixels, at `at` plus (dx, dy).
void TurnedQuad(RenderDevice& d, const Texture* tex, Color tint, float dx = 0, float dy = 0) {
    const Vertex v[4] = {{{100 + dx, 20 + dy}, {0, 0}, tint},
                         {{140 + dx, 40 + dy}, {1, 0}, tint},
                         {{120 + dx, 80 + dy}, {1, 1}, tint},
                         {{80 + dx, 60 + dy}, {0, 1}, tint}};
    const int32_t idx[6] = {0, 1, 2, 0, 2, 3};
    d.Submit(tex, v, idx);
}

struct Case {
    const char* Name;
    std::function<void(RenderDevice&)> Draw;
    int Prepared;  // rectangles drawn from prepared images once they are
};

TEST_F(PreparedDrawTest, LaterFramesLookLikeTheFirst) {
    auto smooth = Gradient(16, 8, true);
    auto nearest = Gradient(8, 8, false);
    const Color32 strip[4] = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 0, 0)};
    auto stripes = MakeTexture(4, 1, [&](int x, int) { return strip[x]; });
    auto oneColour = MakeTexture(4, 4, [](int, int) { return Color32{0, 200, 100, 255}; });
    auto margins = MakeTexture(16, 16, [](int x, int y) {
        const bool art = x >= 5 && x < 9 && y >= 6 && y < 12;
        return art ? Color32{250, static_cast<uint8_t>(40 * x), 30, 200} : Color32{90, 90, 90, 0};
    });
    const Case cases[] = {
        {"stretched, smooth",
         [&](RenderDevice& d) {
             d.SubmitQuad(smooth.get(), {20, 10, 120, 60}, {0, 0, 1, 1}, Color::White());
         },
         1},
        {"stretched, nearest",
         [&](RenderDevice& d) {
             d.SubmitQuad(nearest.get(), {10, 10, 77, 43}, {0, 0, 1, 1}, Color::White());
         },
         1},
        {"mirrored across",
         [&](RenderDevice& d) {
             d.SubmitQuad(nearest.get(), {30, 20, 64, 40}, {1, 0, -1, 1}, Color::White());
         },
         1},
        {"mirrored up and down",
         [&](RenderDevice& d) {
             d.SubmitQuad(nearest.get(), {30, 20, 64, 40}, {0, 1, 1, -1}, Color::White());
         },
         1},
        {"tinted and translucent",
         [&](RenderDevice& d) {
             d.SubmitQuad(smooth.get(), {40, 5, 100, 80}, {0, 0, 1, 1}, Color(1, 0.5f, 0.25f, 0.6f));
         },
         1},
        {"a part of the texture",
         [&](RenderDevice& d) {
             d.SubmitQuad(nearest.get(), {10, 10, 100, 50}, {0.25f, 0.25f, 0.5f, 0.5f}, Color::White());
         },
         1},
        {"at its own size, tinted",
         [&](RenderDevice& d) {
             d.SubmitQuad(nearest.get(), {50, 50, 8, 8}, {0, 0, 1, 1}, Color(0.5f, 1, 1, 1));
             d.SubmitQuad(smooth.get(), {70, 50, 16, 8}, {0, 0, 1, 1}, Color(1, 1, 1, 0.5f));
         },
         2},
        {"past the screen's edges",
         [&](RenderDevice& d) {
             d.SubmitQuad(stripes.get(), {-100, -50, 400, 200}, {0, 0, 1, 1}, Color::White());
         },
         1},
        {"an opaque image faded as a whole",
         [&](RenderDevice& d) {
             d.SubmitQuad(stripes.get(), {15, 15, 160, 60}, {0, 0, 1, 1}, Color(0.8f, 1, 1, 0.45f));
         },
         1},
        {"art with clear margins",
         [&](RenderDevice& d) {
             d.SubmitQuad(margins.get(), {10, 5, 150, 90}, {0, 0, 1, 1}, Color::White());
         },
         1},
        {"turned, art with clear margins",
         [&](RenderDevice& d) { TurnedQuad(d, margins.get(), Color(1, 1, 1, 0.9f)); }, 1},
        {"turned", [&](RenderDevice& d) { TurnedQuad(d, smooth.get(), Color::White()); }, 1},
        {"turned, tinted and translucent",
         [&](RenderDevice& d) { TurnedQuad(d, nearest.get(), Color(0.3f, 1, 0.6f, 0.7f)); }, 1},
        {"a translucent fill",
         [&](RenderDevice& d) {
             d.FillRect({30, 20, 100, 50}, Color(0, 0.5f, 1, 0.4f));
         },
         1},
        {"a one-colour texture, translucent",
         [&](RenderDevice& d) {
             d.SubmitQuad(oneColour.get(), {0, 0, kW, kH}, {0, 0, 1, 1}, Color(1, 1, 1, 0.3f));
         },
         1},
        {"an opaque fill over translucent ones",
         [&](RenderDevice& d) {
             d.FillRect({10, 10, 60, 60}, Color(1, 0, 0, 0.5f));
             d.FillRect({40, 40, 60, 40}, Color(0, 1, 0, 1));
             d.FillRect({20, 30, 60, 55}, Color(1, 0, 0, 0.5f));
         },
         2},
        {"nothing to see",
         [&](RenderDevice& d) {
             d.SubmitQuad(smooth.get(), {20, 10, 120, 60}, {0, 0, 1, 1}, Color(1, 1, 1, 0));
             d.SubmitQuad(smooth.get(), {kW + 5.0f, 10, 120, 60}, {0, 0, 1, 1}, Color(1, 0, 1, 1));
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const FrameImage first = Frame(c.Draw);
        EXPECT_EQ(device->PreparedDrawsThisFrame(), 0);
        Frame(c.Draw);
        const FrameImage later = Frame(c.Draw);
        EXPECT_EQ(device->PreparedDrawsThisFrame(), c.Prepared);
        // Blending a prepared image rounds at most a step or two apart from the backend's own
        // blending of the tinted original.
        const Difference d = Compare(first, later);
        EXPECT_LE(d.Most, 3) << "at (" << d.X << ", " << d.Y << ")";
    }
}

// A clip rectangle cuts what is drawn through it and moves nothing: inside the clip, a rectangle
// shows what it shows unclipped. (The backend's own scaled blit maps the cut part back to texels
// in whole numbers, which can shift the image inside the clip by up to a texel.)
TEST_F(PreparedDrawTest, AClipCutsAPreparedRectangleWithoutMovingIt) {
    auto smooth = Gradient(16, 8, true);
    const Rect clip(50, 20, 60, 40);
    auto draw = [&](bool clipped) {
        return [&, clipped](RenderDevice& d) {
            if (clipped) d.PushClipRect(clip);
            d.SubmitQuad(smooth.get(), {20, 10, 120, 60}, {0, 0, 1, 1}, Color(1, 1, 1, 0.8f));
            if (clipped) d.PopClipRect();
        };
    };
    for (int i = 0; i < 2; ++i) Frame(draw(false));
    const FrameImage whole = Frame(draw(false));
    const FrameImage cut = Frame(draw(true));
    EXPECT_EQ(device->PreparedDrawsThisFrame(), 1);
    const FrameImage backdrop = Frame([](RenderDevice&) {});
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool inside = x >= 50 && x < 110 && y >= 20 && y < 60;
            ASSERT_EQ(cut.At(x, y), inside ? whole.At(x, y) : backdrop.At(x, y))
                << "(" << x << ", " << y << ")";
        }
}

// A sprite at an angle that moves without turning is drawn from the image prepared for it.
TEST_F(PreparedDrawTest, ATurnedSpriteMovedByWholePixelsKeepsItsImage) {
    auto smooth = Gradient(16, 8, true);
    for (int i = 0; i < 3; ++i) Frame([&](RenderDevice& d) { TurnedQuad(d, smooth.get(), Color::White()); });
    const FrameImage here = Frame([&](RenderDevice& d) { TurnedQuad(d, smooth.get(), Color::White()); });
    const FrameImage moved =
        Frame([&](RenderDevice& d) { TurnedQuad(d, smooth.get(), Color::White(), 7, -3); });
    EXPECT_EQ(device->PreparedDrawsThisFrame(), 1);
    for (int y = 10; y < 90; ++y)
        for (int x = 70; x < 150; ++x)
            ASSERT_EQ(moved.At(x + 7, y - 3), here.At(x, y)) << "(" << x << ", " << y << ")";
}

// A sort key that brings a prepared rectangle between two parts of one batch keeps its place.
TEST_F(PreparedDrawTest, PreparedRectanglesKeepTheirPlaceInTheDrawOrder) {
    auto draw = [](RenderDevice& d) {
        d.FillRect({0, 0, 100, 100}, Color(1, 0, 0, 1), 1);
        d.FillRect({0, 0, 100, 100}, Color(0, 0, 1, 0.5f), 2);
        d.FillRect({0, 0, 50, 50}, Color(0, 1, 0, 1), 3);
    };
    Frame(draw);
    Frame(draw);
    const FrameImage img = Frame(draw);
    EXPECT_EQ(device->PreparedDrawsThisFrame(), 1);
    EXPECT_EQ(img.At(25, 25), Rgb(0, 255, 0));
    const Color32 mixed = img.At(75, 75);
    EXPECT_NEAR(mixed.R, 128, 2);
    EXPECT_EQ(mixed.G, 0);
    EXPECT_NEAR(mixed.B, 128, 2);
}

// A text's texture is rewritten in place when the text changes: what is drawn from it next must
// be the new pixels, not the image prepared from the old ones.
TEST_F(PreparedDrawTest, ATextureChangedInPlaceIsPreparedAgain) {
    auto tex = Texture::FromPixels(8, 8, Pixels8x8(Rgb(20, 30, 240)));
    auto draw = [&](RenderDevice& d) {
        d.SubmitQuad(tex.get(), {20, 10, 100, 50}, {0, 0, 1, 1}, Color(1, 1, 1, 0.5f));
    };
    Frame(draw);
    Frame(draw);
    const Color32 before = Frame(draw).At(60, 30);
    tex->Update(8, 8, Pixels8x8(Rgb(250, 240, 10)));
    const FrameImage after = Frame(draw);
    EXPECT_EQ(device->PreparedDrawsThisFrame(), 1);
    EXPECT_NE(after.At(60, 30), before);
    const Color32 blended = Frame(draw).At(60, 30);  // half of it over the backdrop
    const auto half = [](int image, int backdrop) { return (image + backdrop) / 2; };
    EXPECT_NEAR(blended.R, half(250, 51), 2);
    EXPECT_NEAR(blended.G, half(240, 77), 2);
    EXPECT_NEAR(blended.B, half(10, 102), 2);
}

// Textures come and go (a text rebuilt, a sprite unloaded); a new one may even sit where a freed
// one was. It shows its own pixels, whatever was prepared before.
TEST_F(PreparedDrawTest, ANewTextureNeverShowsAnImagePreparedForAnother) {
    for (int round = 0; round < 4; ++round) {
        const Color32 colour = round % 2 ? Rgb(0, 250, 0) : Rgb(250, 0, 250);
        auto tex = Texture::FromPixels(8, 8, Pixels8x8(colour));
        auto draw = [&](RenderDevice& d) {
            d.SubmitQuad(tex.get(), {20, 10, 100, 50}, {0, 0, 1, 1}, Color::White());
        };
        for (int i = 0; i < 3; ++i) {
            const FrameImage img = Frame(draw);
            EXPECT_EQ(img.At(70, 35), colour) << "round " << round << ", frame " << i;
        }
    }
}

// The offscreen surface resized replaces the renderer, and with it every backend texture.
TEST_F(PreparedDrawTest, DrawingGoesOnAfterTheRendererIsReplaced) {
    auto tex = Gradient(16, 8, true);
    auto draw = [&](RenderDevice& d) {
        d.SubmitQuad(tex.get(), {20, 10, 120, 60}, {0, 0, 1, 1}, Color::White());
    };
    const FrameImage first = Frame(draw);
    Frame(draw);
    device->ResizeOffscreen(kW + 20, kH);
    device->ResizeOffscreen(kW, kH);
    Frame(draw);
    const FrameImage later = Frame(draw);
    EXPECT_EQ(device->PreparedDrawsThisFrame(), 1);
    EXPECT_LE(Compare(first, later).Most, 3);
}

// Images not drawn for a while give their memory back, and are made again when drawn again.
TEST(PreparedRectsTest, IdleImagesAreDroppedAndMadeAgainWhenNeeded) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    PreparedRects prepared;
    PreparedKey fill;
    fill.Width = 40, fill.Height = 30, fill.Tint = {10, 20, 30, 128};
    EXPECT_EQ(prepared.Use(fill, 1), -1);  // first sight: drawn directly
    const int entry = prepared.Use(fill, 1);
    ASSERT_GE(entry, 0);
    SDL_Rect part{};
    EXPECT_NE(prepared.Acquire(entry, renderer, nullptr, part), nullptr);
    EXPECT_EQ(part.w, 40);
    EXPECT_EQ(prepared.Bytes(), 40u * 30u * 4u);
    // Drawn on every frame, it stays; left undrawn, a sweep round the table drops it.
    for (uint32_t frame = 2; frame < 2 + PreparedRects::kIdleFrames; ++frame) {
        prepared.Sweep(frame);
        EXPECT_EQ(prepared.Use(fill, frame), entry);
    }
    const uint32_t last = 1 + PreparedRects::kIdleFrames;
    for (uint32_t frame = last + 1; frame <= last + PreparedRects::kIdleFrames + 2; ++frame)
        prepared.Sweep(frame);
    EXPECT_EQ(prepared.Bytes(), 0u);
    const uint32_t later = last + PreparedRects::kIdleFrames + 3;
    EXPECT_EQ(prepared.Use(fill, later), entry);  // seen before: prepared again at once
    EXPECT_NE(prepared.Acquire(entry, renderer, nullptr, part), nullptr);
    EXPECT_EQ(prepared.Bytes(), 40u * 30u * 4u);
    prepared.Clear();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// A window asks for an accelerated renderer first and takes the software one only when there is
// none, saying so; prepared rectangles then work on the window as they do offscreen. The dummy
// video driver has windows but nothing accelerated.
TEST(WindowedDeviceTest, WithoutAnAcceleratedRendererTheSoftwareOneDrawsTheWindow) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    LogCapture log;
    RenderDeviceDesc desc;
    desc.Width = 320;
    desc.Height = 200;
    desc.VSync = false;
    desc.HighDpi = false;
    std::unique_ptr<RenderDevice> device = RenderDevice::Create(desc);
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->IsHeadless());
    const std::vector<std::string> warnings = log.Texts(ELogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("RenderDevice: no accelerated renderer (")) << warnings[0];
    const std::vector<std::string> infos = log.Texts(ELogLevel::Info);
    EXPECT_TRUE(std::any_of(infos.begin(), infos.end(), [](const std::string& line) {
        return line.starts_with("RenderDevice: window 320x200, renderer 'software'");
    }));
    auto tex = Gradient(16, 8, true);
    for (int i = 0; i < 3; ++i) {
        device->BeginFrame(kBackdrop);
        device->SubmitQuad(tex.get(), {20, 10, 120, 60}, {0, 0, 1, 1}, Color(1, 1, 1, 0.5f));
        device->Flush();
        if (i == 2) {
            EXPECT_EQ(device->PreparedDrawsThisFrame(), 1);
            const FrameImage img = device->ReadPixels();
            EXPECT_NE(img.At(80, 40), img.At(5, 5));
            EXPECT_EQ(img.At(5, 5), Rgb(51, 77, 102));
        }
        device->EndFrame();
    }
}

}  // namespace
}  // namespace Engine::Test
