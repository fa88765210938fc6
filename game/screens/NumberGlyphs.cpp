/*
 * Packs the offered characters side by side into one texture and cuts a sprite out of it for each.
 * Build renders and measures all of them first, then copies their pixels, and makes the sprites
 * last because their UVs depend on the final width.
 */
#include "game/screens/NumberGlyphs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace GameLogic {

namespace {
constexpr int kGap = 2;  // transparent pixels between glyphs, so sampling never bleeds
}  // namespace

bool NumberGlyphs::Build(const Engine::Font& font, int pixelSize) {
    std::array<const Engine::TextPixels*, Characters.size()> lines{};
    int width = kGap;
    int height = 0;
    for (size_t i = 0; i < Characters.size(); ++i) {
        lines[i] = font.RenderLine(pixelSize, std::string(1, Characters[i]));
        if (!lines[i]) continue;
        // Each glyph adds its width and one gap to the gap at the left edge: widths 10 and 12 give
        // 2 + 12 + 14 = 28.
        width += lines[i]->Width + kGap;
        height = std::max(height, lines[i]->Height);
    }
    if (height <= 0) return false;
    std::vector<uint8_t> atlas(static_cast<size_t>(width) * height * 4, 0);
    std::array<int, Characters.size()> left{};
    int x = kGap;
    for (size_t i = 0; i < Characters.size(); ++i) {
        const Engine::TextPixels* line = lines[i];
        left[i] = x;
        if (!line) continue;
        // Copied row by row because the strides differ: line->Width pixels in the source, width in
        // the atlas. A lower glyph leaves its remaining rows transparent.
        for (int y = 0; y < line->Height; ++y)
            std::memcpy(atlas.data() + (static_cast<size_t>(y) * width + x) * 4,
                        line->Rgba.data() + static_cast<size_t>(y) * line->Width * 4,
                        static_cast<size_t>(line->Width) * 4);
        x += line->Width + kGap;
    }
    std::shared_ptr<Engine::Texture> texture = Engine::Texture::FromPixels(width, height, atlas);
    if (!texture) return false;
    const float w = static_cast<float>(width);
    for (size_t i = 0; i < Characters.size(); ++i) {
        if (!lines[i]) continue;
        Engine::SpriteDesc desc;
        // Each sprite spans the full atlas height, so one scale fits them all.
        desc.PixelSize = {static_cast<float>(lines[i]->Width), static_cast<float>(height)};
        desc.UV = Engine::Rect(static_cast<float>(left[i]) / w, 0.0f, static_cast<float>(lines[i]->Width) / w,
                               1.0f);
        _glyphs[i] = Engine::Sprite::Create(texture, desc);
    }
    _height = height;
    _built = true;
    return true;
}

const std::shared_ptr<Engine::Sprite>& NumberGlyphs::Glyph(char c) const {
    // The function returns a reference, so the empty result needs an object that outlives the
    // call.
    static const std::shared_ptr<Engine::Sprite> none;
    const size_t i = Characters.find(c);
    return i == std::string_view::npos ? none : _glyphs[i];
}

}  // namespace GameLogic
