// The window placement a restart reopens, read back from the stored settings.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Settings.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TempDir.h"

namespace {

using Engine::Settings;
using Engine::WindowPlacement;

// Puts values into the global Settings and compares what RenderSystem::StoredPlacement makes of
// them with an expected placement or nullopt. Settings are loaded from a path in a temporary
// directory, which keeps the user's own file out of the test. They are unloaded in TearDown,
// before the directory member is destroyed.
class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::Load(_dir.Path() / "settings.json"); }
    void TearDown() override { Settings::Unload(); }

    Gobble::Test::TempDir _dir;
};

// A nullopt in Expected means no placement at all; a placement with an empty position means that
// only the size is known.
struct StoredCase {
    const char* Name;
    std::vector<std::pair<const char*, int>> Ints;
    std::optional<WindowPlacement> Expected;
};

TEST_F(WindowPlacementTest, StoredSettingsGiveThePlacementOrNothing) {
    const std::vector<StoredCase> cases = {
        {"nothing stored", {}, std::nullopt},
        {"size only",
         {{"window_width", 1600}, {"window_height", 900}},
         WindowPlacement{{1600, 900}, {}, false}},
        {"size, position, fullscreen",
         {{"window_width", 1920},
          {"window_height", 1080},
          {"window_x", -1900},
          {"window_y", 40},
          {"window_fullscreen", 1}},
         WindowPlacement{{1920, 1080}, glm::ivec2{-1900, 40}, true}},
        {"half a position is no position",
         {{"window_width", 800}, {"window_height", 600}, {"window_x", 10}},
         WindowPlacement{{800, 600}, {}, false}},
        {"width without height", {{"window_width", 800}}, std::nullopt},
        {"a zero size", {{"window_width", 0}, {"window_height", 0}}, std::nullopt},
        {"a negative size", {{"window_width", -5}, {"window_height", 600}}, std::nullopt},
        {"too small to use", {{"window_width", 100}, {"window_height", 50}}, std::nullopt},
        {"larger than any display", {{"window_width", 100000}, {"window_height", 600}}, std::nullopt},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each row must start from nothing. Otherwise "half a position" would find the window_y of
        // 40 left by the row before it and pass as a whole position.
        Settings::DeleteAll();
        for (const auto& [key, value] : c.Ints) Settings::SetInt(key, value);
        EXPECT_EQ(Engine::RenderSystem::StoredPlacement(), c.Expected);
    }
}

TEST_F(WindowPlacementTest, AStoredSizeOfTheWrongKindIsIgnored) {
    // The height is valid and the text would be a good width if parsed, so only its type can cause
    // the refusal.
    Settings::SetString("window_width", "1600");
    Settings::SetInt("window_height", 900);
    EXPECT_EQ(Engine::RenderSystem::StoredPlacement(), std::nullopt);
}

}  // namespace
