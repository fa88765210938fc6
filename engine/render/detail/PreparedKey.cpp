/*
 * Decides whether a rectangle or a turned quad is worth an image of its own, and fills the key
 * that image is found by. Both key functions turn shapes away step by step, so the key is complete
 * only when they return Prepared. Fields that do not apply to the shape are left as they came, yet
 * operator== compares them too: the caller must pass a freshly constructed key.
 */
#include "engine/render/detail/PreparedKey.h"

#include <cmath>
#include <cstring>

namespace Engine {

// Xor, multiply and shift make the result depend on the order of the mix calls. Different keys may
// still share a hash, so PreparedRects::Use compares the whole key after it.
uint64_t PreparedKey::Hash() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
        h ^= h >> 29;
    };
    mix(TextureId);
    // The inner cast to uint32_t keeps a negative value's sign bits out of the other half of the
    // word.
    mix((static_cast<uint64_t>(static_cast<uint32_t>(Texels.x)) << 32) | static_cast<uint32_t>(Texels.y));
    mix((static_cast<uint64_t>(static_cast<uint32_t>(Texels.w)) << 32) | static_cast<uint32_t>(Texels.h));
    mix((static_cast<uint64_t>(static_cast<uint32_t>(Width)) << 32) | static_cast<uint32_t>(Height));
    mix((uint64_t{Tint.r} << 24) | (uint64_t{Tint.g} << 16) | (uint64_t{Tint.b} << 8) | Tint.a);
    mix((FlipX ? 1u : 0u) | (FlipY ? 2u : 0u) | (Smooth ? 4u : 0u) | (Turned ? 8u : 0u));
    if (Turned) {
        for (int i = 0; i < 8; i += 2) {
            uint32_t a = 0, b = 0;
            std::memcpy(&a, &Corners[i], 4), std::memcpy(&b, &Corners[i + 1], 4);
            mix((uint64_t{a} << 32) | b);
            std::memcpy(&a, &UVs[i], 4), std::memcpy(&b, &UVs[i + 1], 4);
            mix((uint64_t{a} << 32) | b);
        }
        // Order is six bytes long; the two bytes left over must be zero for equal keys to hash
        // alike.
        uint64_t order = 0;
        std::memcpy(&order, Order, sizeof Order);
        mix(order);
    }
    return h;
}

EPreparedUse KeyForRectangle(const std::vector<SDL_Vertex>& vertices, const BackendGeometry::Rectangle& r,
                             const Texture::Impl* texture, SDL_Point screen, PreparedKey& key) {
    // Only this corner's colour is read, so the four corners have to share it.
    const SDL_Color tint = vertices[static_cast<size_t>(r.Corner[0])].color;
    if (tint.a == 0) return EPreparedUse::Nothing;
    key.Width = static_cast<int>(r.X1 - r.X0);
    key.Height = static_cast<int>(r.Y1 - r.Y0);
    key.Tint = tint;
    const int64_t area = int64_t{key.Width} * key.Height;
    // 8 x 8 = 64 pixels is the smallest area that passes, 7 x 9 = 63 is drawn directly. The
    // product is taken in 64 bits because two large sides would overflow an int.
    if (key.Width <= 0 || key.Height <= 0 || area < PreparedKey::kMinArea || area > PreparedKey::kMaxArea)
        return EPreparedUse::Direct;
    if (r.X1 <= 0.0f || r.Y1 <= 0.0f || r.X0 >= static_cast<float>(screen.x) ||
        r.Y0 >= static_cast<float>(screen.y))
        return EPreparedUse::Nothing;
    if (texture) {
        if (!BackendGeometry::BlitSource(vertices, r, *texture, key.Texels, key.FlipX, key.FlipY))
            return EPreparedUse::Direct;
        const bool plain = key.Texels.w == key.Width && key.Texels.h == key.Height && !key.FlipX &&
                           !key.FlipY && tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
        if (plain) return EPreparedUse::Direct;  // the backend's own fast blit already
        key.TextureId = texture->Id;
        key.Smooth = texture->Smooth;
    } else if (tint.a == 255) {
        return EPreparedUse::Direct;  // an opaque fill is fast as it is
    }
    return EPreparedUse::Prepared;
}

EPreparedUse KeyForTurnedQuad(const SDL_Vertex* corners, std::span<const int32_t> order,
                              const Texture::Impl& texture, SDL_Point screen, PreparedKey& key,
                              SDL_Rect& dst) {
    const SDL_Vertex* v = corners;
    const SDL_Color tint = v[0].color;
    for (int i = 1; i < 4; ++i)
        if (v[i].color.r != tint.r || v[i].color.g != tint.g || v[i].color.b != tint.b ||
            v[i].color.a != tint.a)
            return EPreparedUse::Direct;
    if (tint.a == 0) return EPreparedUse::Nothing;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t i = 0; i < 4; ++i) {
        // Offsets from corner 0 keep the quad's position out of the key. An offset of 10.126
        // becomes 2592 / 256 = 10.125.
        const float x = std::round((v[i].position.x - v[0].position.x) * 256.0f) / 256.0f;
        const float y = std::round((v[i].position.y - v[0].position.y) * 256.0f) / 256.0f;
        key.Corners[2 * i] = x, key.Corners[2 * i + 1] = y;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        key.UVs[2 * i] = v[i].tex_coord.x, key.UVs[2 * i + 1] = v[i].tex_coord.y;
    }
    if (!(x1 - x0 < 16384.0f && y1 - y0 < 16384.0f)) return EPreparedUse::Direct;  // also refuses NaN
    const float left = std::floor(x0), top = std::floor(y0);
    // Whole pixels around the shape: x from -3.5 to 4.25 gives left = -4 and a width of ceil(8.25)
    // = 9. The corner at -3.5 is then moved to 0.5 inside the image.
    key.Width = std::max(1, static_cast<int>(std::ceil(x1 - left)));
    key.Height = std::max(1, static_cast<int>(std::ceil(y1 - top)));
    const int64_t area = int64_t{key.Width} * key.Height;
    if (area < PreparedKey::kMinArea || area > PreparedKey::kMaxArea) return EPreparedUse::Direct;
    for (size_t i = 0; i < 4; ++i) key.Corners[2 * i] -= left, key.Corners[2 * i + 1] -= top;
    for (int k = 0; k < 6; ++k) key.Order[k] = static_cast<uint8_t>(order[static_cast<size_t>(k)]);
    // With left = -4, a corner 0 at x = 100.4 puts the image at 100 - 4 = 96.
    const float atX = std::round(v[0].position.x) + left, atY = std::round(v[0].position.y) + top;
    // Checked before the casts, so that the position fits an int and dst.x + dst.w cannot
    // overflow.
    if (!(std::fabs(atX) < 1e8f && std::fabs(atY) < 1e8f)) return EPreparedUse::Direct;
    dst = {static_cast<int>(atX), static_cast<int>(atY), key.Width, key.Height};
    if (dst.x >= screen.x || dst.y >= screen.y || dst.x + dst.w <= 0 || dst.y + dst.h <= 0)
        return EPreparedUse::Nothing;
    key.Turned = true;
    key.TextureId = texture.Id;
    key.Smooth = texture.Smooth;
    key.Tint = tint;
    return EPreparedUse::Prepared;
}

}  // namespace Engine
