// Sprite files: PNG and SVG art, the sidecar's pivot, pixels per unit and borders, SVG
// resolution that follows the drawn size, and unreadable content.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteLoader.h"
#include "tests/support/TempDir.h"

namespace Engine::Test {
namespace {

// Writes small art files and sidecars into a temporary folder, loads them as sprites, and checks
// the sizes, settings, pixels and logged errors that come out. Some tests go through Resources
// with a path relative to the root and no extension, others call SpriteLoader with the full file
// path. Both read the same folder, which SetUp makes the resource root once the device exists. A
// test has to write its files before it loads them, and it captures the log before the load whose
// errors it counts.
class SpriteLoadTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The base SetUp does not make this folder, and Write and WritePng only open files, so
        // without it each write under Image/ would fail.
        std::filesystem::create_directories(dir.Path() / "Image");
        Resources::SetRoot(dir.Path());
        // Comes after SetRoot so that nothing loaded under an earlier root can answer for a file
        // of the same name here.
        Resources::ReleaseAll();
    }
    void TearDown() override {
        // The reverse of SetUp: resources are let go while the device still exists, since the base
        // TearDown destroys it.
        Resources::ReleaseAll();
        RenderFixture::TearDown();
    }
    void Write(const std::string& rel, const std::string& text) {
        // Binary mode keeps the line ends inside the PNG signature as they are on every platform.
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and can be loaded on the next line. An existing file is replaced.
        std::ofstream(dir.Path() / rel, std::ios::binary) << text;
    }
    void WritePng(const std::string& rel, int w, int h) {
        FrameImage img;
        img.Width = w;
        img.Height = h;
        img.Rgba.assign(static_cast<size_t>(w) * h * 4, 255);
        // A failed ASSERT leaves only this helper; the calling test carries on and then fails at
        // its load.
        ASSERT_TRUE(img.SavePng((dir.Path() / rel).string()));
    }
    Gobble::Test::TempDir dir;
};

// The left half is red and the right half blue, so a check on either side also shows that the art
// is not mirrored.
const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
    R"(<rect x="0" y="0" width="20" height="20" fill="#ff0000"/><rect x="20" y="0" width="20" height="20" fill="#0000ff"/></svg>)";

TEST_F(SpriteLoadTest, PngLoadsWithDefaults) {
    WritePng("Image/box.png", 30, 10);
    auto s = Resources::Load<Sprite>("Image/box");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->PixelSize(), glm::vec2(30, 10));
    EXPECT_EQ(s->Pivot(), glm::vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(s->PixelsPerUnit(), 100.0f);
    EXPECT_EQ(s->WorldSize(), glm::vec2(0.3f, 0.1f));
    EXPECT_FALSE(s->HasBorder());
    EXPECT_EQ(s->GetTexture()->Width(), 30);
}

// Each value differs from the default. The world size follows from the new scale: 40 pixels at 50
// per unit make 0.8 units.
TEST_F(SpriteLoadTest, SidecarSetsPivotScaleAndBorders) {
    WritePng("Image/panel.png", 40, 40);
    Write("Image/panel.sprite.json",
          R"({"pivot": [0, 1], "ppu": 50, "border": [4, 5, 6, 7], "smooth": false})");
    auto s = Resources::Load<Sprite>("Image/panel");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Pivot(), glm::vec2(0, 1));
    EXPECT_FLOAT_EQ(s->PixelsPerUnit(), 50.0f);
    EXPECT_EQ(s->Border(), glm::vec4(4, 5, 6, 7));
    EXPECT_EQ(s->WorldSize(), glm::vec2(0.8f, 0.8f));
    EXPECT_FALSE(s->GetTexture()->Smooth());
}

TEST_F(SpriteLoadTest, BadSidecarFieldsAreNamedAndKeepDefaults) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The last two faults concern the whole document, so no field is named and the expected text
    // starts at the colon.
    const Case cases[] = {
        {R"({"ppu": -1, "pivot": [0, 0]})", "field 'ppu': expected a number above 0"},
        {R"({"pivot": [0], "ppu": 50})", "field 'pivot': expected 2 numbers"},
        {R"({"border": [1, 2, 3, -4]})", "field 'border': borders cannot be negative"},
        {R"({"smooth": 1})", "field 'smooth': expected true or false"},
        {R"({"pivot": )", ": not valid JSON"},
        {R"([1, 2])", ": expected an object"},
    };
    WritePng("Image/s.png", 10, 10);
    const std::string sidecar = (dir.Path() / "Image/s.sprite.json").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Write("Image/s.sprite.json", c.json);
        LogCapture log;
        auto s = SpriteLoader::Load(dir.Path() / "Image/s.png");
        ASSERT_NE(s, nullptr);  // the art itself is fine
        // Must stop the test on failure, because the lines below index the first error.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(sidecar), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(c.error), std::string::npos) << log.Errors()[0];
        // Holds for the border case too: one negative number refuses all four, and the valid 1, 2
        // and 3 are not kept.
        EXPECT_FALSE(s->HasBorder());
    }
    // The good fields of a partly bad sidecar still apply.
    Write("Image/s.sprite.json", R"({"ppu": -1, "pivot": [0, 0]})");
    EXPECT_EQ(SpriteLoader::Load(dir.Path() / "Image/s.png")->Pivot(), glm::vec2(0, 0));
}

TEST_F(SpriteLoadTest, SvgKeepsItsSizeAndRasterisesForTheScreen) {
    Write("Image/flag.svg", kSvg);
    auto s = SpriteLoader::Load(dir.Path() / "Image/flag.svg", 2.0f);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->PixelSize(), glm::vec2(40, 20));  // drawn size does not change...
    EXPECT_EQ(s->GetTexture()->Width(), 80);       // ...but it has twice the pixels
    EXPECT_FLOAT_EQ(s->RasterScale(), 2.0f);

    // Drawn at 3 screen pixels per sprite pixel: re-rasterised at the next power of two.
    const Texture* before = s->GetTexture().get();
    // 3 goes up to 4, so the width becomes 40 x 4 = 160, not 120.
    s->EnsureResolution(3.0f);
    EXPECT_EQ(s->GetTexture().get(), before);  // the same texture object, new pixels
    EXPECT_EQ(s->GetTexture()->Width(), 160);
    s->EnsureResolution(1.0f);  // never lowered
    EXPECT_EQ(s->GetTexture()->Width(), 160);
    // 40 x 1000 would be 40000 pixels. The cap sets the width itself: keeping to powers of two
    // would have stopped at 64, which is 2560 pixels.
    s->EnsureResolution(1000.0f);  // capped at 4096 pixels a side
    EXPECT_EQ(s->GetTexture()->Width(), 4096);
    EXPECT_EQ(s->PixelSize(), glm::vec2(40, 20));
}

TEST_F(SpriteLoadTest, SvgDrawsItsArtOnScreen) {
    Write("Image/flag.svg", kSvg);
    MakeCamera();
    MakeSprite(Resources::Load<Sprite>("Image/flag"), {0, 0});
    const FrameImage img = Draw();  // 40 x 20 pixels around the centre (100, 50)
    // The flag covers x from 80 to 120 and y from 40 to 60, so these points lie 12 pixels either
    // side of the colour change, clear of any blending there. The point at y 62 is just outside
    // the art and must show the background.
    const Color32 left = img.At(88, 50), right = img.At(112, 50);
    EXPECT_GT(left.R, 200);
    EXPECT_LT(left.B, 50);
    EXPECT_GT(right.B, 200);
    EXPECT_LT(right.R, 50);
    EXPECT_EQ(img.At(100, 62), Rgb(0, 0, 0));
}

TEST_F(SpriteLoadTest, UnreadableArtIsAnErrorNotACrash) {
    Write("Image/broken.png", "not a png at all");
    Write("Image/broken2.svg", "<svg");
    Write("Image/empty.png", "");
    for (const char* path : {"Image/broken", "Image/broken2", "Image/empty", "Image/missing"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_EQ(Resources::Load<Sprite>(path), nullptr);
        EXPECT_FALSE(log.Errors().empty());
    }
}

// A PNG signature and IHDR chunk claiming `w` x `h` pixels, then junk: the size has to be refused
// from the header, as decoding a real one that size would take gigabytes.
std::string PngHeader(uint32_t w, uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    // The explicit lengths here and below are needed because the literals hold zero bytes, at
    // which a plain conversion would stop.
    s += std::string("\0\0\0\x0dIHDR", 8);
    // Most significant byte first, as PNG stores numbers: 20000 becomes 00 00 4E 20.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
    s += std::string("\x08\x06\0\0\0", 5) + std::string(4000, 'x');
    return s;
}

std::string Svg(const std::string& attributes) {
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes +
           "><rect width=\"10\" height=\"10\"/></svg>";
}

TEST_F(SpriteLoadTest, OversizedOrSizelessArtIsRefusedBeforeDecoding) {
    struct Case {
        const char* File;
        std::string Contents;
        const char* Error;
    };
    // PNGs are held to the texture limit, while an SVG may claim more because it can be rasterised
    // smaller. 4097x1 is one pixel over on one side only. The short file ends after 20 bytes,
    // before the height. 1e39 is beyond the range of a float, yet the message must still give the
    // number. "<svgx/>" only begins like the right element.
    const Case cases[] = {
        {"huge.png", PngHeader(20000, 20000), "20000x20000 pixels is larger than 4096 pixels a side"},
        {"wide.png", PngHeader(4097, 1), "4097x1 pixels is larger than 4096 pixels a side"},
        {"zero.png", PngHeader(0, 10), "the PNG header gives a size of 0"},
        {"short.png", PngHeader(10, 10).substr(0, 20), "not a PNG file"},
        {"huge.svg", Svg(R"(width="20000" height="20000")"),
         "20000x20000 pixels is larger than 16384 pixels a side"},
        {"boxed.svg", Svg(R"(viewBox="0 0 20000 10")"), "20000x10 pixels is larger than 16384 pixels a side"},
        {"overflow.svg", Svg(R"(width="1e39" height="10")"),
         "1e+39x10 pixels is larger than 16384 pixels a side"},
        {"negative.svg", Svg(R"(width="-5" height="10")"), "the <svg> element gives no usable size"},
        {"nan.svg", Svg(R"(width="nan" height="10")"), "the <svg> element gives no usable size"},
        {"sizeless.svg", Svg(""), "the <svg> element gives no width and height (nor a viewBox)"},
        {"relative.svg", Svg(R"(width="50%" height="50%")"),
         "the <svg> element gives no width and height (nor a viewBox)"},
        {"noroot.svg", "<svgx/>", "no <svg> element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const std::filesystem::path file = dir.Path() / "Image" / c.File;
        Write(std::string("Image/") + c.File, c.Contents);
        LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(SpriteLoader::Load(file), nullptr);
        // The time limit is how the test notices a decode or rasterisation that ran before the
        // refusal.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0], "Sprite: cannot read '" + file.string() + "': " + c.Error);
    }
}

TEST_F(SpriteLoadTest, SvgSizeFromUnitsOrViewBoxAndLargeDocumentsWithinTheTextureLimit) {
    Write("Image/mm.svg", Svg(R"(width="10mm" height="1in")"));
    Write("Image/relative.svg", Svg(R"(width="50%" height="50%" viewBox="0 0 30 20")"));
    Write("Image/big.svg", Svg(R"(width="8000" height="4000")"));
    auto mm = SpriteLoader::Load(dir.Path() / "Image/mm.svg");
    ASSERT_NE(mm, nullptr);
    // At 96 pixels to the inch, 10mm is 37.8, rounded to 38.
    EXPECT_EQ(mm->PixelSize(), glm::vec2(38, 96));
    auto relative = SpriteLoader::Load(dir.Path() / "Image/relative.svg");
    ASSERT_NE(relative, nullptr);
    // Percentages have nothing to refer to, so the viewBox gives the size.
    EXPECT_EQ(relative->PixelSize(), glm::vec2(30, 20));
    // Rasterised once, straight within the texture limit: never at its own 8000 x 4000 first.
    const auto start = std::chrono::steady_clock::now();
    // Scale 2 would ask for 16000 x 8000. Fitting the width to 4096 is a factor of 0.512, which
    // makes the height 2048 and keeps the proportions.
    auto big = SpriteLoader::Load(dir.Path() / "Image/big.svg", 2.0f);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->PixelSize(), glm::vec2(8000, 4000));
    EXPECT_EQ(big->GetTexture()->Width(), 4096);
    EXPECT_EQ(big->GetTexture()->Height(), 2048);
}

TEST_F(SpriteLoadTest, FailureIsReportedOncePerFileUntilTheFileChanges) {
    Write("Image/bad.png", PngHeader(20000, 20000));
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Resources::Load<Sprite>("Image/bad"), nullptr);
        EXPECT_EQ(SpriteLoader::Load(dir.Path() / "Image/bad.png"), nullptr);
    }
    // Six failed loads by two routes share one report.
    EXPECT_EQ(log.Errors().size(), 1u);
    // Mended, it loads.
    WritePng("Image/bad.png", 4, 4);
    // Also shows that the earlier null result was not kept for this path.
    EXPECT_NE(Resources::Load<Sprite>("Image/bad"), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace Engine::Test
