// Fonts the content does not carry come from the system's installed fonts, by exact PostScript
// name; the content's own copy wins where it has one, and content paths never reach the system.

#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/SystemFont.h"
#include "tests/support/GobbleTest.h"

namespace Engine::Test {
namespace {

size_t SystemCopies(const LogCapture& log) {
    size_t n = 0;
    for (const auto& line : log.Texts(ELogLevel::Info))
        if (line.find("is the system's") != std::string::npos) ++n;
    return n;
}

class SystemFontTest : public Gobble::Test::EngineTest {
protected:
    void SetUp() override {
        RegisterAllTypes();
        EngineTest::SetUp();
        Resources::ReleaseAll();
        if (!SystemFontLookupAvailable()) GTEST_SKIP() << "built without the system font lookup";
    }
    void TearDown() override {
        Resources::ReleaseAll();
        EngineTest::TearDown();
    }
};

TEST_F(SystemFontTest, FindsInstalledFontsByTheirExactName) {
    // scripts/install-deps installs fonts-quicksand, whose files the package uses.
    struct Case {
        const char* Name;
        bool Found;
    };
    const Case cases[] = {
        {"Quicksand-Medium", true},
        {"Quicksand-Bold", true},
        {"quicksand-medium", false},    // case matters: the listing's loose match is not taken
        {"Quicksand Medium", false},    // a family name, not a PostScript name
        {"NoSuchFont-Regular", false},  // never the nearest other font
        {"../../etc/passwd", false},
        {"Quicksand-Medium:style=Bold", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const auto file = FindSystemFont(c.Name);
        EXPECT_EQ(file.has_value(), c.Found) << c.Name << (file ? " -> " + file->string() : "");
        if (file) {
            EXPECT_EQ(file->extension(), ".ttf") << *file;
        }
    }
}

TEST_F(SystemFontTest, ContentWithoutTheFontLoadsTheSystemsCopy) {
    Resources::SetRoot(GOBBLE_TEST_FIXTURES "/CoreAssets");  // has no Fonts/ folder
    LogCapture log;
    auto font = Resources::Load<Font>("Fonts/Quicksand-Bold");
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->MeasureWidth(32, "Gobble"), 0);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    EXPECT_EQ(SystemCopies(log), 1u);
    EXPECT_TRUE(log.Contains("Font: 'Fonts/Quicksand-Bold' is the system's '" +
                             FindSystemFont("Quicksand-Bold").value_or("?").string() + "'"));
    EXPECT_TRUE(Resources::Exists<Font>("Fonts/Quicksand-Medium"));
    EXPECT_EQ(Font::Default(), Resources::Load<Font>("Fonts/Quicksand-Medium"));
}

TEST_F(SystemFontTest, TheContentsOwnCopyWins) {
    Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
    LogCapture log;
    ASSERT_NE(Resources::Load<Font>("Fonts/Quicksand-Bold"), nullptr);
    EXPECT_EQ(SystemCopies(log), 0u);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(SystemFontTest, AFontNowhereIsReportedOnceAndARefusedPathNeverReachesTheSystem) {
    Resources::SetRoot(GOBBLE_TEST_FIXTURES "/CoreAssets");
    LogCapture log;
    EXPECT_EQ(Resources::Load<Font>("Fonts/NoSuchFont-Regular"), nullptr);
    EXPECT_EQ(Resources::Load<Font>("Fonts/NoSuchFont-Regular"), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Font not found: 'Fonts/NoSuchFont-Regular'"), std::string::npos)
        << log.Errors()[0];
    EXPECT_FALSE(Resources::Exists<Font>("Fonts/NoSuchFont-Regular"));

    // The system has this font, but a path that leaves the content is refused, not looked up.
    log.Clear();
    EXPECT_EQ(Resources::Load<Font>("Fonts/../Fonts/Quicksand-Bold"), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind("Resources: refused path", 0), 0u) << log.Errors()[0];
    // Only a font directly in Fonts/ is looked for among the system's.
    EXPECT_EQ(Resources::Load<Font>("Image/Quicksand-Bold"), nullptr);
}

}  // namespace
}  // namespace Engine::Test
