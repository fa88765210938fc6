// Where a window opens on the displays connected now: sizes bounded by the display (and headless
// by a fixed ceiling), positions not mostly on any display moved onto the nearest one, a line for
// each value changed and none when nothing is.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/render/WindowFit.h"

namespace {

using Engine::DisplayArea;
using Engine::FitWindow;

const std::vector<DisplayArea> kOne = {{{0, 0}, {1920, 1080}}};
// A laptop with a larger monitor to its left.
const std::vector<DisplayArea> kTwo = {{{0, 0}, {1366, 768}}, {{-2560, -300}, {2560, 1440}}};

bool FullyOn(glm::ivec2 at, glm::ivec2 size, const DisplayArea& d) {
    return at.x >= d.Position.x && at.y >= d.Position.y && at.x + size.x <= d.Position.x + d.Size.x &&
           at.y + size.y <= d.Position.y + d.Size.y;
}

TEST(WindowFitTest, APlaceOnAConnectedDisplayIsKeptAsItWas) {
    struct Case {
        const char* Name;
        std::vector<DisplayArea> Displays;
        glm::ivec2 Size;
        std::optional<glm::ivec2> At;
    };
    const Case cases[] = {
        {"centred", kOne, {1280, 720}, std::nullopt},
        {"in the middle", kOne, {1280, 720}, glm::ivec2{321, 200}},
        {"a fifth over the right edge", kOne, {1000, 600}, glm::ivec2{1120, 100}},
        {"on the second display", kTwo, {1600, 900}, glm::ivec2{-2000, 0}},
        {"no display known", {}, {16384, 16384}, glm::ivec2{-7232, -7652}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Engine::WindowFit fit = FitWindow(c.Size, c.At, c.Displays);
        EXPECT_EQ(fit.Size, c.Size);
        EXPECT_EQ(fit.Position, c.At);
        EXPECT_FALSE(fit.SizeClamped);
        EXPECT_FALSE(fit.Moved);
        EXPECT_EQ(fit.Note, "");
    }
}

TEST(WindowFitTest, APlaceMostlyOffEveryDisplayMovesFullyOntoTheNearest) {
    struct Case {
        const char* Name;
        std::vector<DisplayArea> Displays;
        glm::ivec2 Size;
        glm::ivec2 At;
        size_t Onto;  // the display it must end up on
    };
    const Case cases[] = {
        {"far off below", kOne, {1280, 720}, {300, 5000}, 0},
        {"half off the bottom", kOne, {1280, 720}, {300, 720}, 0},
        {"far off to the left", kOne, {1280, 720}, {-30000, 10}, 0},
        {"an unplugged monitor on the right", kTwo, {1280, 720}, {3000, 100}, 0},
        {"above the monitor on the left", kTwo, {1280, 720}, {-2000, -3000}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Engine::WindowFit fit = FitWindow(c.Size, c.At, c.Displays);
        ASSERT_TRUE(fit.Position.has_value());
        EXPECT_TRUE(fit.Moved);
        EXPECT_EQ(fit.Size, c.Size);
        EXPECT_TRUE(FullyOn(*fit.Position, fit.Size, c.Displays[c.Onto]))
            << fit.Position->x << "," << fit.Position->y;
        EXPECT_NE(fit.Note.find("is not mostly on a display; opening at"), std::string::npos) << fit.Note;
    }
}

TEST(WindowFitTest, ASizeLargerThanTheDisplayShrinksToItInOneLine) {
    const Engine::WindowFit stored = FitWindow({16384, 16384}, glm::ivec2{-7232, -7652}, kOne);
    EXPECT_TRUE(stored.SizeClamped);
    EXPECT_LE(stored.Size.x, 1920);
    EXPECT_LE(stored.Size.y, 1080);
    ASSERT_TRUE(stored.Position.has_value());
    EXPECT_TRUE(FullyOn(*stored.Position, stored.Size, kOne[0]));
    EXPECT_EQ(stored.Note.rfind(
                  "Window: the size 16384x16384 is larger than the display (1920x1080); opening at ", 0),
              0u)
        << stored.Note;
    EXPECT_EQ(stored.Note.find('\n'), std::string::npos);

    // Given on the command line, centred: the primary display bounds it, and only the side too long.
    const Engine::WindowFit wide = FitWindow({5000, 600}, std::nullopt, kTwo);
    EXPECT_TRUE(wide.SizeClamped);
    EXPECT_LE(wide.Size.x, 1366);
    EXPECT_EQ(wide.Size.y, 600);
    EXPECT_FALSE(wide.Position.has_value());

    // Smaller than a usable window: the least the game opens.
    EXPECT_EQ(FitWindow({20, 10}, std::nullopt, kOne).Size, glm::ivec2(Engine::kMinWindowSide));
}

TEST(WindowFitTest, HeadlessSizesStopAtTheCeiling) {
    EXPECT_EQ(Engine::FitHeadless({1280, 720}).Note, "");
    const Engine::WindowFit big = Engine::FitHeadless({16384, 16384});
    EXPECT_EQ(big.Size, Engine::kHeadlessMaxSize);
    EXPECT_EQ(
        big.Note,
        "Window: the size 16384x16384 is beyond the offscreen limit of 8192x8192; drawing at 8192x8192");
    EXPECT_EQ(Engine::FitHeadless({9000, 300}).Size, glm::ivec2(8192, 300));
}

}  // namespace
