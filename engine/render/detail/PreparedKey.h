#pragma once
// Engine-side, for the render device and its prepared images (PreparedRects): the key a prepared
// image is found by, and how a rectangle or a turned quad on its way to the software backend comes
// to one. Not an API: it names SDL types, which stay out of every public header.

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "engine/render/detail/BackendGeometry.h"
#include "engine/render/detail/TextureImpl.h"

namespace Engine {

struct PreparedKey {
    // Rectangles smaller than this many pixels cost little either way and are drawn directly.
    static constexpr int64_t kMinArea = 64;
    // Nor is anything larger than this prepared (a background zoomed far in).
    static constexpr int64_t kMaxArea = int64_t{4096} * 4096;

    uint64_t TextureId = 0;     // 0: a plain colour fill
    SDL_Rect Texels{};          // the texels read
    int Width = 0, Height = 0;  // the drawn size in pixels
    SDL_Color Tint{};
    bool FlipX = false, FlipY = false, Smooth = false;
    // A turned quad instead (Texels and the flips unused): its corners inside the image (x, y
    // pairs, whole 1/256 pixels), their texture coordinates and the two triangles' corners.
    bool Turned = false;
    float Corners[8] = {};
    float UVs[8] = {};
    uint8_t Order[6] = {};

    bool operator==(const PreparedKey& o) const {
        return TextureId == o.TextureId && Texels.x == o.Texels.x && Texels.y == o.Texels.y &&
               Texels.w == o.Texels.w && Texels.h == o.Texels.h && Width == o.Width && Height == o.Height &&
               Tint.r == o.Tint.r && Tint.g == o.Tint.g && Tint.b == o.Tint.b && Tint.a == o.Tint.a &&
               FlipX == o.FlipX && FlipY == o.FlipY && Smooth == o.Smooth && Turned == o.Turned &&
               std::equal(std::begin(Corners), std::end(Corners), std::begin(o.Corners)) &&
               std::equal(std::begin(UVs), std::end(UVs), std::begin(o.UVs)) &&
               std::equal(std::begin(Order), std::end(Order), std::begin(o.Order));
    }
    uint64_t Hash() const;
    // The prepared image's size in bytes (RGBA at the drawn size).
    size_t Bytes() const { return static_cast<size_t>(Width) * static_cast<size_t>(Height) * 4u; }
};

// What a rectangle or a turned quad comes to on the software backend.
enum class EPreparedUse {
    Direct,    // drawn as the geometry it is
    Nothing,   // drawn not at all: no opacity, or wholly off the screen
    Prepared,  // drawn from the prepared image of the key made
};

// For upright rectangle `r` of `vertices` (`texture` null for a fill) on a target of `screen`
// pixels. A rectangle the backend copies fast as it is (at its texture's size, untinted and not
// mirrored, or an opaque fill) is drawn directly.
EPreparedUse KeyForRectangle(const std::vector<SDL_Vertex>& vertices, const BackendGeometry::Rectangle& r,
                             const Texture::Impl* texture, SDL_Point screen, PreparedKey& key);

// For the turned quad of the four vertices at `corners` (its two triangles in `order`), whose image
// is copied to `dst`. The quad's shape is taken on a 1/256-pixel grid and its position to the
// nearest pixel, like an upright rectangle's edges: the same sprite moved without turning is drawn
// from the same image. A quad whose corners differ in colour is drawn directly.
EPreparedUse KeyForTurnedQuad(const SDL_Vertex* corners, std::span<const int32_t> order,
                              const Texture::Impl& texture, SDL_Point screen, PreparedKey& key,
                              SDL_Rect& dst);

}  // namespace Engine
