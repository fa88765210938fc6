#pragma once
// A text label drawn with a Font at FontSize reference pixels, in its colour, aligned inside its
// rectangle. With Wrap set, lines break between words, and between the characters of Chinese text,
// to fit the rectangle's width (LineBreak.h; a word wider than the width keeps a line of its own);
// "\n" always breaks. Lines are LineSpacing × the font's
// line height apart; text taller than the rectangle overflows it, placed by the alignment.
//
// The text is rendered at the size it appears on screen (FontSize × the canvas scale) into one
// texture, rebuilt only when the text, font, size, width or alignment change. Mesh effects
// (Outline, Shadow) work on it like on any graphic.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LineBreak.h"

namespace Engine {

class Font;

enum class ETextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    std::shared_ptr<Font> FontAsset;  // field "Font"; none: Font::Default()
    int FontSize = 32;
    ETextAnchor Alignment = ETextAnchor::UpperLeft;
    bool Wrap = true;
    float LineSpacing = 1.0f;

    const std::string& GetText() const { return _text; }
    void SetText(const std::string& text) { _text = text; }
    // Room for a text of `bytes` bytes: setting one up to that long later costs no heap call.
    void ReserveText(size_t bytes) { _text.reserve(bytes); }
    // The size the text takes without wrapping, in reference pixels.
    glm::vec2 PreferredSize();
    // Lines of the last layout (after wrapping).
    int LineCount() const { return _lineCount; }
    // The pixel size the text was last drawn at (its size × the canvas scale × SizeScale, or less
    // where that would not fit).
    int ShownSize() const { return _shownSize; }
    // Where the glyphs were drawn this frame, in the rectangle's space; empty when they were not
    // (nothing to draw, or hidden: faded out, off).
    Rect DrawnRect() const { return _drawnFrame == Time::FrameCount() ? _drawnRect : Rect(); }

    // Every text is drawn this many times its FontSize (a player's larger text: 1.25, 1.5), as far
    // as it still fits its rectangle: a text that would overflow is drawn at the largest size
    // that fits, and never smaller than its own size. 1 by default.
    static void SetSizeScale(float scale);
    static float SizeScale();

    const Texture* MainTexture() const override;
    static void RegisterFields();

protected:
    void PopulateMesh(UIMesh& mesh, const Rect& rect) override;

private:
    const Font* ResolveFont();
    void Rebuild(const Font& font, int pixelSize, int wrapPixels, int basePixels, glm::ivec2 fit);

    std::string _text;
    std::shared_ptr<Font> _defaultFont;
    std::shared_ptr<Texture> _texture;
    // What the texture was made from.
    std::string _builtText;
    const Font* _builtFont = nullptr;
    int _builtSize = 0;
    int _builtBase = 0;
    int _builtWrap = -2;
    glm::ivec2 _builtFit{-1};
    int _shownSize = 0;
    Rect _drawnRect;
    uint64_t _drawnFrame = 0;
    ETextAnchor _builtAlign = ETextAnchor::UpperLeft;
    float _builtSpacing = 0.0f;
    glm::ivec2 _blockPixels{0};
    int _lineCount = 0;
    std::vector<std::string> _lines;  // scratch
    std::vector<LineBreak> _breaks;   // scratch
};

}  // namespace Engine
