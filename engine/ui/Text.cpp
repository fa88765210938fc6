/*
 * Draws a string as one textured quad. PopulateMesh works out the glyph size and wrap width in
 * pixels from the node's scale and, when an input differs from the last build, has Rebuild split
 * the text into lines, render each through the font and copy them into one RGBA block that becomes
 * the texture. It then reads back the block's size to place the quad by alignment. PreferredSize
 * measures on its own, unwrapped and at plain FontSize, and leaves the built texture alone.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/LineBreak.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// Column and Row rely on the anchors being numbered row by row from the upper left: MiddleRight is
// 5, so 5 % 3 gives column 2 and 5 / 3 gives row 1.
int Column(ETextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(ETextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

// Splits into lines: at "\n" always, and where a line may break (LineBreak.h) when wider than
// `wrap` (wrap < 0: never). Each line takes as much as fits; a piece wider than `wrap` on its own
// keeps a line of its own.
void Layout(const Font& font, int px, int wrap, const std::string& text, std::vector<std::string>& lines,
            std::vector<LineBreak>& breaks) {
    lines.clear();
    size_t start = 0;
    // The test is <= so that empty text still gives one empty line, and "a\n" gives "a" and then
    // an empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view para(text.data() + start, end - start);
        start = end + 1;
        if (wrap < 0 || font.MeasureWidth(px, para) <= wrap) {
            lines.emplace_back(para);
            continue;
        }
        FindLineBreaks(para, breaks);
        size_t lineStart = 0;
        size_t b = 0;
        // With 10-pixel characters and wrap 60, "aa bb cc" measures 80. Its breaks end at 2 and 5;
        // the text up to 5 measures 50 and fits, so "aa bb" is stored and "cc" remains for the
        // line added after the loop.
        while (font.MeasureWidth(px, para.substr(lineStart)) > wrap) {
            while (b < breaks.size() && breaks[b].End <= lineStart) ++b;
            if (b == breaks.size()) break;
            // Taking one break unconditionally moves lineStart forward on each pass, so the loop
            // ends even when nothing fits.
            const LineBreak* chosen = &breaks[b++];  // the first break, whether it fits or not
            for (; b < breaks.size(); ++b) {
                if (font.MeasureWidth(px, para.substr(lineStart, breaks[b].End - lineStart)) > wrap) break;
                chosen = &breaks[b];
            }
            lines.emplace_back(para.substr(lineStart, chosen->End - lineStart));
            lineStart = chosen->Next;
        }
        lines.emplace_back(para.substr(lineStart));
    }
}

}  // namespace

const Font* Text::ResolveFont() {
    if (FontAsset) return FontAsset.get();
    // The default font is kept in a member, which keeps the returned raw pointer valid after this
    // call.
    if (!_defaultFont) _defaultFont = Font::Default();
    return _defaultFont.get();
}

const Texture* Text::MainTexture() const { return _texture ? _texture.get() : Graphic::MainTexture(); }

namespace {
// One factor shared by all texts. Setting it redraws nothing by itself; a text picks it up the
// next time PopulateMesh runs.
float gSizeScale = 1.0f;
}

void Text::SetSizeScale(float scale) { gSizeScale = std::clamp(scale, 0.5f, 3.0f); }
float Text::SizeScale() { return gSizeScale; }

void Text::Rebuild(const Font& font, int px, int wrap, int basePx, glm::ivec2 fit) {
    int lineHeight = 0;
    int step = 0;
    int width = 0;
    int height = 0;
    int n = 0;
    // Enlarged text keeps inside its rectangle: a size that overflows it steps down, never below
    // the text's own size (which may overflow, as designed).
    for (;;) {
        Layout(font, px, wrap, _text, _lines, _breaks);
        lineHeight = font.LineHeight(px);
        step = std::max(1, static_cast<int>(std::lround(lineHeight * LineSpacing)));
        width = 0;
        for (const auto& l : _lines) width = std::max(width, font.MeasureWidth(px, l));
        n = static_cast<int>(_lines.size());
        // Spacing applies between lines, not after the last: line height 20 with LineSpacing 1.5
        // and three lines gives 30 * 2 + 20 = 80.
        height = n > 0 ? step * (n - 1) + lineHeight : 0;
        if (px <= basePx || (width <= fit.x && height <= fit.y)) break;
        // Each smaller size is laid out afresh, since line breaks change with it. From 40 the
        // sizes run 38, 36, 34, 32, 30, 29 and so on, stopping at basePx at the latest.
        px = std::max(basePx, px - std::max(1, px / 16));
    }
    _shownSize = px;
    _lineCount = n;
    _blockPixels = {width, height};
    // Text with no visible extent, such as only newlines, drops the texture, and PopulateMesh then
    // adds no quad.
    if (width <= 0 || height <= 0) {
        _texture.reset();
        return;
    }
    std::vector<uint8_t> block(static_cast<size_t>(width) * height * 4, 0);
    for (int i = 0; i < n; ++i) {
        const TextPixels* line = font.RenderLine(px, _lines[static_cast<size_t>(i)]);
        if (!line) continue;
        const int col = Column(Alignment);
        const int x0 = col == 0 ? 0 : col == 1 ? (width - line->Width) / 2 : width - line->Width;
        const int y0 = i * step;
        for (int y = 0; y < line->Height && y0 + y < height; ++y) {
            // Clipping to the block keeps the copy in bounds if a rendered line is wider than its
            // measured width.
            const int w = std::min(line->Width, width - std::max(x0, 0));
            if (w <= 0) continue;
            std::memcpy(block.data() + (static_cast<size_t>(y0 + y) * width + std::max(x0, 0)) * 4,
                        line->Rgba.data() + static_cast<size_t>(y) * line->Width * 4,
                        static_cast<size_t>(w) * 4);
        }
    }
    if (_texture)
        _texture->Update(width, height, std::move(block));
    else
        _texture = Texture::FromPixels(width, height, std::move(block));
}

void Text::PopulateMesh(UIMesh& mesh, const Rect& rect) {
    // Cleared first, so every early return below leaves an empty drawn rectangle.
    _drawnRect = Rect();
    if (_text.empty()) return;
    const Font* font = ResolveFont();
    if (!font) return;
    // The lower bound keeps the divisions by scale below finite for a node scaled to zero.
    const float scale = std::max(1e-3f, std::abs(GetTransform().LossyScale().y));
    const int basePx = std::max(1, static_cast<int>(std::lround(FontSize * scale)));
    const int px = std::max(1, static_cast<int>(std::lround(FontSize * gSizeScale * scale)));
    const int wrap = Wrap ? static_cast<int>(std::floor(rect.Width * scale)) : -1;
    // The rectangle matters only to text drawn larger than its own size.
    const glm::ivec2 fit = px > basePx ? glm::ivec2(static_cast<int>(std::floor(rect.Width * scale)),
                                                    static_cast<int>(std::floor(rect.Height * scale)))
                                       : glm::ivec2(0);
    // The key holds the requested px, not the size Rebuild may have shrunk it to; comparing the
    // shrunk size would rebuild on every call. Alignment belongs to it because lines are placed
    // inside the block.
    if (_builtText != _text || _builtFont != font || _builtSize != px || _builtBase != basePx ||
        _builtWrap != wrap || _builtFit != fit || _builtAlign != Alignment || _builtSpacing != LineSpacing) {
        Rebuild(*font, px, wrap, basePx, fit);
        _builtText = _text, _builtFont = font, _builtSize = px, _builtBase = basePx, _builtWrap = wrap;
        _builtFit = fit, _builtAlign = Alignment, _builtSpacing = LineSpacing;
    }
    if (!_texture) return;
    // Back from pixels to the node's units: a block 90 pixels wide at scale 1.5 covers 60 units.
    const glm::vec2 size = glm::vec2(_blockPixels) / scale;
    const int col = Column(Alignment), row = Row(Alignment);
    const float x = col == 0   ? rect.X
                    : col == 1 ? rect.X + (rect.Width - size.x) * 0.5f
                               : rect.XMax() - size.x;
    const float y = row == 0   ? rect.YMax() - size.y
                    : row == 1 ? rect.Y + (rect.Height - size.y) * 0.5f
                               : rect.Y;
    // Whole screen pixels keep glyphs sharp.
    const glm::vec3 origin = GetTransform().TransformPoint({x, y, 0.0f});
    // The shift is found in world space and divided by scale to apply in node units: an origin at
    // 100.3 with scale 1.5 moves by -0.2.
    const glm::vec2 snap = (glm::round(glm::vec2(origin)) - glm::vec2(origin)) / scale;
    _drawnRect = Rect(x + snap.x, y + snap.y, size.x, size.y);
    _drawnFrame = Time::FrameCount();
    mesh.AddQuad(_drawnRect, Rect(0, 0, 1, 1), DrawColor());
}

glm::vec2 Text::PreferredSize() {
    const Font* font = ResolveFont();
    if (!font || _text.empty()) return glm::vec2(0.0f);
    std::vector<std::string> lines;
    std::vector<LineBreak> breaks;
    Layout(*font, FontSize, -1, _text, lines, breaks);
    int width = 0;
    for (const auto& l : lines) width = std::max(width, font->MeasureWidth(FontSize, l));
    const int lh = font->LineHeight(FontSize);
    const int n = static_cast<int>(lines.size());
    return {static_cast<float>(width),
            n > 0 ? static_cast<float>(std::lround(lh * LineSpacing) * (n - 1) + lh) : 0.0f};
}

void Text::RegisterFields() {
    // These numbers must stay in step with the arithmetic in Column and Row.
    TypeRegistry::RegisterEnum<ETextAnchor>("Engine.ETextAnchor", {{"UpperLeft", 0},
                                                                   {"UpperCenter", 1},
                                                                   {"UpperRight", 2},
                                                                   {"MiddleLeft", 3},
                                                                   {"MiddleCenter", 4},
                                                                   {"MiddleRight", 5},
                                                                   {"LowerLeft", 6},
                                                                   {"LowerCenter", 7},
                                                                   {"LowerRight", 8}});
    TypeRegistry::Register<Text, Graphic>("Engine.Text")
        .Field("Font", &Text::FontAsset)
        .Field("FontSize", &Text::FontSize)
        .Field("Alignment", &Text::Alignment)
        .Field("Wrap", &Text::Wrap)
        .Field("LineSpacing", &Text::LineSpacing)
        .Property<const std::string&>("Text", &Text::GetText, &Text::SetText);
}

}  // namespace Engine
