// Chinese text in the game's Latin fonts: the glyphs Quicksand lacks come from the fallback fonts
// glyph by glyph, and a paragraph without spaces still wraps.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/LineBreak.h"
#include "engine/ui/SystemFont.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestKit.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/TempDir.h"

namespace Engine::Test {
namespace {

// Checks text handling from bytes to pixels: where a line may break, how broken UTF-8 is decoded,
// which font supplies each glyph, and whether a wrapped paragraph stays in its box. The line break
// tests work on plain strings, while the font tests load real fonts through the resource root that
// their fixture sets. The last test draws a frame and counts the pixels that differ from this
// background colour.
const Pixel kBlack{0, 0, 0, 255};

// `End` is where the finished line stops and `Next` is where the following one starts. Spaces fall
// between the two: "a   b" gives {1, 4}. Between Chinese characters nothing is dropped, so both
// offsets are equal.
TEST(LineBreakTest, WhereALineMayEnd) {
    struct Case {
        const char* Name;
        const char* Text;
        std::vector<LineBreak> Breaks;
    };
    // Offsets in bytes: each Chinese character here is three.
    const Case cases[] = {
        {"between words, the space not drawn", "Drag to swim", {{4, 5}, {7, 8}}},
        {"a run of spaces is one break", "a   b", {{1, 4}}},
        {"no break at a trailing space", "ab ", {}},
        {"no break at a leading space", " ab", {}},
        {"between any two Chinese characters", "开始第一关", {{3, 3}, {6, 6}, {9, 9}, {12, 12}}},
        {"never before closing punctuation", "你好，世界。", {{3, 3}, {9, 9}, {12, 12}}},
        {"never after opening punctuation", "「好」", {}},
        {"Latin beside Chinese", "W A，左", {{1, 2}, {6, 6}}},
        {"a number inside Chinese", "第 12 关", {{3, 4}, {6, 7}}},
    };
    // One vector serves all cases, so `FindLineBreaks` has to replace its old contents rather than
    // append.
    std::vector<LineBreak> out;
    for (const Case& c : cases) {
        FindLineBreaks(c.Text, out);
        ASSERT_EQ(out.size(), c.Breaks.size()) << c.Name;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].End, c.Breaks[i].End) << c.Name << " #" << i;
            EXPECT_EQ(out[i].Next, c.Breaks[i].Next) << c.Name << " #" << i;
        }
    }
}

TEST(LineBreakTest, MalformedTextReadsAsReplacementCharacters) {
    // The literal is split because a hex escape takes every hex digit after it, and the "b" would
    // become part of `\xBC`.
    const std::string text =
        "a\xE5\xBC"
        "b\xFF";  // a cut-short character, a byte that starts none
    size_t i = 0;
    std::u32string read;
    while (i < text.size()) read += DecodeUtf8(text, i);
    // 0xE5 announces three bytes but only one continuation byte follows. Each bad byte becomes its
    // own replacement character, and the valid "b" after them is kept.
    EXPECT_EQ(read, U"a\uFFFD\uFFFDb\uFFFD");
    std::vector<LineBreak> out;
    FindLineBreaks(text, out);  // no read past the end
    SUCCEED();
}

class FontFallbackTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Set before each test, so a root that one test swaps in does not carry over to the next.
        Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
    }
};

TEST_F(FontFallbackTest, GlyphsTheLatinFontLacksComeFromItsFallback) {
    const auto bold = Resources::Load<Font>("Fonts/Quicksand-Bold");
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->MissingGlyphs("第 1 关 Level"), U"");
    // Each piece is as wide as the fallback draws it, the Latin and the digits as Quicksand does.
    const auto cjk = Resources::Load<Font>("Fonts/NotoSansCJKsc-Bold-Subset");
    ASSERT_TRUE(cjk);
    EXPECT_EQ(bold->MeasureWidth(40, "关"), cjk->MeasureWidth(40, "关"));
    // The mixed width is the exact sum of its pieces: nothing is added or taken away where the
    // font changes.
    EXPECT_EQ(bold->MeasureWidth(40, "1关"), bold->MeasureWidth(40, "1") + cjk->MeasureWidth(40, "关"));
    const TextPixels* line = bold->RenderLine(40, "Level 第1关");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Height, bold->LineHeight(40));  // the Latin font's line, its baseline kept
    EXPECT_NEAR(line->Width, bold->MeasureWidth(40, "Level 第1关"), 2);
    size_t inked = 0;
    // Starts at the alpha byte of the first RGBA pixel and counts pixels that are more than half
    // opaque, so a blank line of the right size would fail.
    for (size_t i = 3; i < line->Rgba.size(); i += 4) inked += line->Rgba[i] > 128 ? 1 : 0;
    EXPECT_GT(inked, 200u);
}

TEST_F(FontFallbackTest, WithoutFallbacksTheMissingGlyphsAreNamed) {
    Gobble::Test::TempDir root;
    std::filesystem::create_directories(root.Path() / "Fonts");
    std::filesystem::copy_file(std::filesystem::path(GOBBLE_SOURCE_ASSETS) / "Fonts" / "Quicksand-Bold.ttf",
                               root.Path() / "Fonts" / "Quicksand-Bold.ttf");
    // The new root holds only the Latin font, so no fallback can be found there.
    Resources::SetRoot(root.Path());
    const auto bold = Resources::Load<Font>("Fonts/Quicksand-Bold");
    ASSERT_TRUE(bold);
    // Each missing character is listed once, in order of first appearance, though two of them
    // occur twice. The digits and spaces are in the Latin font.
    EXPECT_EQ(bold->MissingGlyphs("第 1 关，第 2 关"), U"第关，");
}

TEST_F(FontFallbackTest, ChineseParagraphWrapsInsideItsRectangle) {
    SceneObject* o = MakeNode("Desc", canvas, {50, 20, 200, 260});
    auto* text = o->AddComponent<Text>();
    text->FontAsset = Resources::Load<Font>("Fonts/Quicksand-Bold");
    text->FontSize = 24;
    text->SetText("加速：一段时间内游速翻倍，追捕敏捷的猎物正合适！");
    text->SetColor(Color(1, 1, 1, 1));
    PixelProbe probe(static_cast<int>(kW), static_cast<int>(kH));
    ASSERT_TRUE(probe.Ok());
    Frame();
    const PixelFrame f = probe.Draw();
    // At about 24 pixels each, the 24 full-width characters need some 576 pixels, which takes at
    // least three lines of 200.
    EXPECT_GE(text->LineCount(), 3);
    EXPECT_GT(f.CountNot(kBlack, 50, 20, 250, 280), 500);
    EXPECT_EQ(f.CountNot(kBlack, 0, 0, 50, static_cast<int>(kH)), 0);  // nothing left of it
    // The box ends at x 250, so starting at 251 leaves one column of leeway.
    EXPECT_EQ(f.CountNot(kBlack, 251, 0, static_cast<int>(kW), static_cast<int>(kH)), 0);  // nor right
}

}  // namespace
}  // namespace Engine::Test
