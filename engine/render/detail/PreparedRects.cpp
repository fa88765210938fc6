/*
 * Keeps a bounded cache of images for shapes that are drawn repeatedly. Use finds or adds a key's
 * entry at submission and hands out its number; Acquire later turns that number into a backend
 * texture through Render, Trim and an upload, which share the scratch buffer _pixels. _bytes
 * counts the full size of each chosen entry from Use until Release. An entry can lose its image
 * and keep its key, so a later Use can choose it again.
 */
#include "engine/render/detail/PreparedRects.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace Engine {

// Twice as many slots as entries (8192) keep the index at most half full, so every probe run ends
// at an empty slot. The size has to be a power of two because Slot masks with it. Reserving the
// table up front keeps entries from moving as it grows.
PreparedRects::PreparedRects() : _index(kMaxEntries * 2, -1) { _entries.reserve(kMaxEntries); }

void PreparedRects::IndexInsert(int entry) {
    size_t at = Slot(_entries[static_cast<size_t>(entry)].Hash);
    while (_index[at] >= 0) at = (at + 1) & (_index.size() - 1);
    _index[at] = entry;
}

void PreparedRects::IndexRemove(int entry) {
    const size_t mask = _index.size() - 1;
    size_t at = Slot(_entries[static_cast<size_t>(entry)].Hash);
    while (_index[at] != entry) {
        if (_index[at] < 0) return;
        at = (at + 1) & mask;
    }
    // Backward shift: later entries of the same run move up where their probe would pass.
    size_t hole = at;
    for (size_t next = (hole + 1) & mask; _index[next] >= 0; next = (next + 1) & mask) {
        const size_t home = Slot(_entries[static_cast<size_t>(_index[next])].Hash);
        // True when the home slot lies after the hole and no later than `next`, going round the
        // table's end if need be: a probe then never passes the hole and the entry stays. With the
        // hole at 5 and `next` at 6, home 6 stays while home 4 or 5 moves. With the hole at 8190
        // and `next` at 1, home 8191 stays and home 8000 moves.
        const bool between = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (between) continue;
        _index[hole] = _index[next];
        hole = next;
    }
    _index[hole] = -1;
}

int PreparedRects::Use(const PreparedKey& key, uint32_t frame) {
    const uint64_t hash = key.Hash();
    for (size_t at = Slot(hash); _index[at] >= 0; at = (at + 1) & (_index.size() - 1)) {
        Entry& e = _entries[static_cast<size_t>(_index[at])];
        if (e.Hash != hash || !(e.Key == key)) continue;
        const bool again = e.LastFrame != frame || e.Uses > 0;
        if (e.LastFrame != frame) e.Uses = 0;
        e.LastFrame = frame;
        ++e.Uses;
        if (e.Chosen) return _index[at];
        // A refusal by Reserve is not remembered, so the key gets another chance at its next use.
        // Failed lasts until the entry is given to another key or the table is cleared.
        if (!again || e.Failed || !Reserve(key.Bytes(), frame)) return -1;
        e.Chosen = true;
        // Counted at the full drawn size before the image exists. Release takes off the same
        // amount, even when Trim has made the texture smaller.
        _bytes += key.Bytes();
        return _index[at];
    }
    // First sight: remembered, drawn directly this time. When full, an entry used neither in
    // this frame nor in the last one makes room, looked for round the table from where the last
    // search stopped.
    int entry = -1;
    if (_entries.size() < kMaxEntries) {
        _entries.emplace_back();
        entry = static_cast<int>(_entries.size() - 1);
    } else {
        for (size_t n = 0; n < _entries.size() && entry < 0; ++n) {
            _hand = (_hand + 1) % _entries.size();
            // In frame 10 an entry last used in frame 8 may go (9 < 10), one used in frame 9 may
            // not. After a full round without a find the new key is not remembered.
            if (_entries[_hand].LastFrame + 1 < frame) entry = static_cast<int>(_hand);
        }
        if (entry < 0) return -1;
        // Both calls need the old entry: Release subtracts the bytes of its old Key and
        // IndexRemove probes from its old Hash. The new values may be stored only after them.
        Release(_entries[static_cast<size_t>(entry)]);
        IndexRemove(entry);
    }
    Entry& slot = _entries[static_cast<size_t>(entry)];
    slot.Key = key;
    slot.Hash = hash;
    slot.LastFrame = frame;
    slot.Uses = 1;
    slot.Chosen = false;
    slot.Failed = false;
    slot.Version = 0;
    IndexInsert(entry);
    return -1;
}

bool PreparedRects::Reserve(size_t bytes, uint32_t frame) {
    // Each pass frees one chosen image, so _bytes falls until the request fits or no candidate is
    // left. Images dropped before a refusal stay dropped.
    while (_bytes + bytes > kMaxBytes) {
        Entry* oldest = nullptr;
        for (Entry& e : _entries)
            if (e.Chosen && e.LastFrame != frame && (!oldest || e.LastFrame < oldest->LastFrame)) oldest = &e;
        if (!oldest) return false;
        Release(*oldest);
    }
    return true;
}

const uint8_t* PreparedRects::BlendPixels(int entry) const {
    if (entry < 0 || static_cast<size_t>(entry) >= _entries.size()) return nullptr;
    const Entry& e = _entries[static_cast<size_t>(entry)];
    // Tex is tested as well because Acquire destroys the texture of an image that has become
    // wholly clear without emptying Pixels. The pointer holds only until the entry is next
    // acquired or released.
    return e.Tex && !e.Pixels.empty() ? e.Pixels.data() : nullptr;
}

// Drops the image but keeps Key, Hash and the index slot. Clearing Chosen keeps a second call from
// subtracting the bytes twice, and Version 0 makes Acquire render the image anew.
void PreparedRects::Release(Entry& e) {
    if (e.Tex) SDL_DestroyTexture(e.Tex);
    e.Tex = nullptr;
    std::vector<uint8_t>().swap(e.Pixels);  // its memory goes back, not only its contents
    e.Version = 0;
    e.Part = {};
    if (e.Chosen) _bytes -= e.Key.Bytes();
    e.Chosen = false;
}

void PreparedRects::Sweep(uint32_t frame) {
    constexpr size_t kPerFrame = 16;
    for (size_t n = 0; n < kPerFrame && !_entries.empty(); ++n) {
        _sweep = (_sweep + 1) % _entries.size();
        Entry& e = _entries[_sweep];
        // At 16 entries a frame, a full table of 4096 takes 256 frames to go round, so an idle
        // image goes between 301 and 556 frames after its last use.
        if (e.Chosen && e.LastFrame + kIdleFrames < frame) Release(e);
    }
}

// Has to run while the renderer still lives: destroying a renderer frees its textures, and Release
// would then destroy them a second time. Entry numbers handed out earlier mean nothing afterwards.
void PreparedRects::Clear() {
    for (Entry& e : _entries) Release(e);
    _entries.clear();
    std::fill(_index.begin(), _index.end(), -1);
    _hand = 0;
    _sweep = 0;
    _bytes = 0;
}

// Turned quads leave early with the tint already applied through their vertex colours. Upright
// images are stretched, mirrored and then tinted in place.
bool PreparedRects::Render(const PreparedKey& key, const Texture::Impl* texture, int& alpha) {
    const int w = key.Width, h = key.Height;
    _pixels.resize(key.Bytes());
    uint8_t* out = _pixels.data();
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (key.TextureId == 0) {
        const uint8_t c[4] = {key.Tint.r, key.Tint.g, key.Tint.b, key.Tint.a};
        for (size_t i = 0; i < count; ++i) std::memcpy(out + i * 4, c, 4);
        alpha = key.Tint.a;
        return true;
    }
    if (!texture || texture->Id != key.TextureId) return false;
    if (key.Turned) {
        if (!RenderTurned(key, *texture)) return false;
        unsigned lowest = 255, highest = 0;
        for (size_t i = 0; i < count; ++i) {
            lowest = std::min<unsigned>(lowest, out[i * 4 + 3]);
            highest = std::max<unsigned>(highest, out[i * 4 + 3]);
        }
        alpha = lowest == highest ? static_cast<int>(lowest) : -1;
        return true;
    }
    SDL_Rect texels = key.Texels;
    const SDL_Rect all{0, 0, texture->Width, texture->Height};
    if (texture->Pixels.size() < static_cast<size_t>(texture->Width) * texture->Height * 4u ||
        SDL_IntersectRect(&texels, &all, &texels) != SDL_TRUE)
        return false;
    // The texels stretched to the drawn size exactly as the backend's scaled blit stretches them
    // into its scratch image before blending that.
    SDL_Surface* src =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(texture->Pixels.data()), texture->Width,
                                           texture->Height, 32, texture->Width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(out, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    bool ok = src && dst;
    if (ok && texels.w == w && texels.h == h) {
        for (int y = 0; y < h; ++y)
            std::memcpy(
                out + static_cast<size_t>(y) * w * 4,
                texture->Pixels.data() +
                    (static_cast<size_t>(texels.y + y) * texture->Width + static_cast<size_t>(texels.x)) * 4,
                static_cast<size_t>(w) * 4);
    } else if (ok) {
        ok = (key.Smooth ? SDL_SoftStretchLinear(src, &texels, dst, nullptr)
                         : SDL_SoftStretch(src, &texels, dst, nullptr)) == 0;
    }
    if (src) SDL_FreeSurface(src);
    if (dst) SDL_FreeSurface(dst);
    if (!ok) return false;
    if (key.FlipX)
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(y) * w * 4);
            std::reverse(row, row + w);
        }
    if (key.FlipY)
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(out + static_cast<size_t>(y) * w * 4, out + static_cast<size_t>(y + 1) * w * 4,
                             out + static_cast<size_t>(h - 1 - y) * w * 4);
    // The tint as the backend applies it on every draw: each channel times the tint's, over 255.
    const bool tinted = key.Tint.r != 255 || key.Tint.g != 255 || key.Tint.b != 255 || key.Tint.a != 255;
    const unsigned tr = key.Tint.r, tg = key.Tint.g, tb = key.Tint.b, ta = key.Tint.a;
    unsigned lowest = 255, highest = 0;
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = out + i * 4;
        if (tinted) {
            // A channel of 200 under a tint of 128 becomes 25600 / 255 = 100. An opaque sprite at
            // tint opacity 128 comes out at 128 throughout, so `alpha` is 128, not -1.
            p[0] = static_cast<uint8_t>(p[0] * tr / 255u);
            p[1] = static_cast<uint8_t>(p[1] * tg / 255u);
            p[2] = static_cast<uint8_t>(p[2] * tb / 255u);
            p[3] = static_cast<uint8_t>(p[3] * ta / 255u);
        }
        lowest = std::min<unsigned>(lowest, p[3]);
        highest = std::max<unsigned>(highest, p[3]);
    }
    alpha = lowest == highest ? static_cast<int>(lowest) : -1;
    return true;
}

bool PreparedRects::RenderTurned(const PreparedKey& key, const Texture::Impl& texture) {
    if (texture.Pixels.size() < static_cast<size_t>(texture.Width) * texture.Height * 4u) return false;
    // The scratch buffer may still hold an earlier image, and the triangles write only the pixels
    // they cover. Without this, old pixels would show in the corners.
    std::fill(_pixels.begin(), _pixels.end(), uint8_t{0});
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(_pixels.data(), key.Width, key.Height, 32,
                                                             key.Width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    SDL_Texture* source = renderer
                              ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                  texture.Width, texture.Height)
                              : nullptr;
    bool ok = source != nullptr;
    if (ok) {
        SDL_UpdateTexture(source, nullptr, texture.Pixels.data(), texture.Width * 4);
        SDL_SetTextureScaleMode(source, key.Smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_Vertex v[4];
        for (size_t i = 0; i < 4; ++i)
            v[i] = {
                {key.Corners[2 * i], key.Corners[2 * i + 1]}, key.Tint, {key.UVs[2 * i], key.UVs[2 * i + 1]}};
        const int order[6] = {key.Order[0], key.Order[1], key.Order[2],
                              key.Order[3], key.Order[4], key.Order[5]};
        ok = SDL_RenderGeometry(renderer, source, v, 4, order, 6) == 0;
        // SDL may queue draws; the flush puts the result into _pixels before Render reads it.
        SDL_RenderFlush(renderer);
    }
    // The texture goes first because destroying its renderer would free it too, and the surface
    // last because the renderer draws into it.
    if (source) SDL_DestroyTexture(source);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
    return ok;
}

SDL_Texture* PreparedRects::Acquire(int entry, SDL_Renderer* renderer, const Texture::Impl* texture,
                                    SDL_Rect& part) {
    part = {};
    if (entry < 0 || static_cast<size_t>(entry) >= _entries.size()) return nullptr;
    Entry& e = _entries[static_cast<size_t>(entry)];
    const uint64_t version = texture ? texture->Version + 1 : 1;  // 0: never made
    // An empty Part with a matching version marks an image known to be wholly clear, which is not
    // rendered again. Release sets Version to 0, so the empty Part it leaves is not mistaken for
    // that.
    if (e.Version == version && (e.Tex || e.Part.w == 0)) {
        part = e.Part;
        return e.Tex;
    }
    int alpha = -1;
    if (!Render(e.Key, texture, alpha)) return nullptr;
    // Clear margins (a sprite's art seldom fills its rectangle, a turned one leaves its corners
    // empty) change nothing on screen and are cut off, so that they cost no blending.
    e.Part = Trim(e.Key.Width, e.Key.Height, alpha);
    e.Version = version;
    if (e.Part.w == 0) {
        if (e.Tex) SDL_DestroyTexture(e.Tex);
        e.Tex = nullptr;
        return nullptr;
    }
    // An image of one opacity throughout (a translucent fill, a sprite faded as a whole) goes to the
    // backend without an alpha channel and with that opacity for the whole image: it blends that
    // three times faster than per-pixel opacity, and exactly as it blends a fill. One without any
    // translucency is copied without blending.
    const Uint32 format = alpha >= 0 && alpha < 255 ? SDL_PIXELFORMAT_XBGR8888 : SDL_PIXELFORMAT_RGBA32;
    // A changed texture can trim to another size or come out with another kind of opacity.
    // Otherwise the existing backend texture is filled again.
    if (e.Tex && (e.Format != format || e.TexW != e.Part.w || e.TexH != e.Part.h)) {
        SDL_DestroyTexture(e.Tex);
        e.Tex = nullptr;
    }
    if (!e.Tex) {
        // Both formats keep a pixel's bytes in the same order, the alpha byte ignored by one.
        e.Tex = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, e.Part.w, e.Part.h);
        if (!e.Tex) {
            Log::Error(std::string("RenderDevice: cannot prepare a ") + std::to_string(e.Part.w) + "x" +
                       std::to_string(e.Part.h) + " image: " + SDL_GetError());
            Release(e);
            e.Failed = true;
            e.Version = 0;
            return nullptr;
        }
        e.Format = format;
        e.TexW = e.Part.w;
        e.TexH = e.Part.h;
    }
    SDL_UpdateTexture(e.Tex, nullptr, _pixels.data(), e.Part.w * 4);
    if (alpha < 0)
        e.Pixels.assign(_pixels.begin(), _pixels.begin() + static_cast<ptrdiff_t>(e.Part.w) * e.Part.h * 4);
    else
        e.Pixels.clear();
    SDL_SetTextureBlendMode(e.Tex, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Alpha 128 gives an XBGR8888 texture blended at 128, 255 an unblended copy, and -1 an RGBA32
    // texture blended by its own pixels with the modulation at 255.
    SDL_SetTextureAlphaMod(e.Tex, static_cast<Uint8>(format == SDL_PIXELFORMAT_XBGR8888 ? alpha : 255));
    part = e.Part;
    return e.Tex;
}

// Rows are trimmed first, then columns are tested within the kept rows only. Art in columns 2 to 5
// and rows 3 to 8 of a 10 x 10 image gives {2, 3, 4, 6}: its first row moves from pixel 32 to 0,
// its second from 42 to 4. Working from the top down, no row is overwritten before it has moved.
SDL_Rect PreparedRects::Trim(int w, int h, int alpha) {
    if (alpha == 0) return {};
    if (alpha > 0) return {0, 0, w, h};
    const uint8_t* px = _pixels.data();
    auto clearRow = [&](int y) {
        for (int x = 0; x < w; ++x)
            if (px[(static_cast<size_t>(y) * w + x) * 4 + 3] != 0) return false;
        return true;
    };
    auto clearColumn = [&](int x, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            if (px[(static_cast<size_t>(y) * w + x) * 4 + 3] != 0) return false;
        return true;
    };
    int y0 = 0, y1 = h;
    while (y0 < y1 && clearRow(y0)) ++y0;
    while (y1 > y0 && clearRow(y1 - 1)) --y1;
    if (y0 == y1) return {};
    int x0 = 0, x1 = w;
    while (x0 < x1 && clearColumn(x0, y0, y1)) ++x0;
    while (x1 > x0 && clearColumn(x1 - 1, y0, y1)) --x1;
    const SDL_Rect part{x0, y0, x1 - x0, y1 - y0};
    if (part.w == w && part.h == h) return part;
    // The kept rows moved up to the front, each to an address at or before its own.
    for (int y = 0; y < part.h; ++y)
        std::memmove(_pixels.data() + static_cast<size_t>(y) * part.w * 4,
                     _pixels.data() + (static_cast<size_t>(y + y0) * w + x0) * 4,
                     static_cast<size_t>(part.w) * 4);
    return part;
}

}  // namespace Engine
