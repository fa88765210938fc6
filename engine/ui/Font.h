#pragma once
// A font asset: a TrueType file ("Fonts/Quicksand-Bold" loads assets/Fonts/Quicksand-Bold.ttf, or,
// where the content has no such file, the installed font of that PostScript name: see
// SystemFont.h), opened at each pixel size it is asked for. Text renders through it into straight-RGBA white
// pixels (coverage in alpha), which graphics tint with their colour. Rendered lines are cached,
// so a text that changes back and forth between a few values does not render again.
//
// A glyph the font lacks (a Chinese character in a Latin font) comes from its fallback fonts, glyph
// by glyph: "Fonts/Fallbacks.json" lists them per font by name ({"Quicksand-Bold":
// ["NotoSansCJKsc-Bold-Subset"]}), tried in order, loaded the first time a text needs one. The
// line keeps the font's own height and baseline.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace Engine {

// One rendered line: width × height straight RGBA pixels, rows from the top.
struct TextPixels {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgba;
};

class Font : public Asset {
public:
    static const char* AssetTypeName() { return "Font"; }
    // From the bytes of a TTF/OTF file; nullptr (logged) when they are not a font.
    static std::shared_ptr<Font> FromBytes(std::vector<unsigned char> bytes, std::string_view name);
    // The font used by texts that name none: "Fonts/Quicksand-Medium".
    static std::shared_ptr<Font> Default();
    ~Font() override;

    // Height of a line at that pixel size (ascent + descent).
    int LineHeight(int pixelSize) const;
    // Width of a single-line string at that pixel size.
    int MeasureWidth(int pixelSize, std::string_view text) const;
    // A line of text rendered at that size (cached); nullptr for empty text or a failure.
    const TextPixels* RenderLine(int pixelSize, std::string_view text) const;
    // The characters of `text` (each once, in order) that neither this font nor a fallback has.
    std::u32string MissingGlyphs(std::string_view text) const;

    // Registers the loader for ".ttf" and ".otf", and the system's fonts as where to look next.
    static void RegisterLoader();

    struct Impl;

private:
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
