#pragma once
// Engine-side, for the render device only: images prepared for the software backend's rectangle
// blit, found by their keys (PreparedKey). Not an API: it names SDL types, which stay out of every public
// header.
//
// The software backend copies an image drawn at its own size and untinted through a fast blending
// blit, but it scales, mirrors and tints through slow general paths that allocate scratch images
// on every draw, and it blends a translucent fill through a slow per-pixel path for our pixel
// format. Most of a screen is drawn the same way frame after frame (a background's tiles, panels,
// buttons, shaded text, a full-screen shade), so such a rectangle is prepared once: its texels
// scaled to the drawn size, mirrored and tinted the way the backend would do it on every draw (or,
// for a translucent fill, an image of its colour), kept as a backend texture and then copied as it
// is. A prepared image without any translucent pixel is copied without blending at all, one of a
// single opacity throughout is blended with that opacity for the whole image. A turned quad (a
// sprite at an angle) is prepared likewise, as the image of its own rasterised triangles.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/detail/PreparedKey.h"
#include "engine/render/detail/TextureImpl.h"

namespace Engine {

class PreparedRects {
public:
    static constexpr size_t kMaxEntries = 4096;
    static constexpr size_t kMaxBytes = size_t{192} << 20;

    PreparedRects();
    // The backend textures must have been dropped with Clear (or with their renderer) by then.
    ~PreparedRects() = default;
    PreparedRects(const PreparedRects&) = delete;
    PreparedRects& operator=(const PreparedRects&) = delete;

    // At submission, in frame `frame`: the entry to draw `key` from, or -1 to draw it directly.
    // A key is prepared once it is asked for again (later in the same frame or in a later one), so
    // that what changes size or tint on every frame (a tween) stays on the direct path and is not
    // prepared for one draw only. Entries asked for in the current frame are never dropped, so
    // the numbers handed out stay valid until the frame's last flush.
    int Use(const PreparedKey& key, uint32_t frame);
    // At flush: the backend texture of `entry`, made (again) when missing or when `texture` (null
    // for a fill) changed since; nullptr when it cannot be made.
    // `part` receives the part of the drawn rectangle the image covers: clear margins are left
    // out; nullptr with an empty part when nothing of it shows.
    SDL_Texture* Acquire(int entry, SDL_Renderer* renderer, const Texture::Impl* texture, SDL_Rect& part);
    // The pixels of `entry` as last acquired (R, G, B, A, rows `part.w` pixels long) when it is an
    // image of per-pixel opacity, which a device that owns its target surface blends by itself
    // (SoftBlend) faster than the backend's blit; nullptr for any other entry.
    const uint8_t* BlendPixels(int entry) const;

    // Drops every backend texture and entry (their renderer is going away).
    void Clear();
    // Called once a frame: a few entries at a time, drops the images not drawn for kIdleFrames,
    // so that what is no longer on screen (the last level's art) gives its memory back.
    void Sweep(uint32_t frame);
    static constexpr uint32_t kIdleFrames = 300;

    size_t Bytes() const { return _bytes; }

private:
    struct Entry {
        PreparedKey Key;
        uint64_t Hash = 0;
        uint32_t LastFrame = 0;
        int Uses = 0;         // in LastFrame
        bool Chosen = false;  // to be drawn prepared; its bytes are counted
        bool Failed = false;  // the backend refused its texture: drawn directly from then on
        SDL_Texture* Tex = nullptr;
        uint64_t Version = 0;  // of the texture it was made from
        Uint32 Format = 0;     // of Tex
        int TexW = 0, TexH = 0;
        SDL_Rect Part{};              // of the drawn rectangle, that Tex covers
        std::vector<uint8_t> Pixels;  // Tex's pixels, kept for an image of per-pixel opacity only
    };

    // Makes room for `bytes` more by dropping the prepared images used least recently (none of
    // the current frame); false when that is not enough.
    bool Reserve(size_t bytes, uint32_t frame);
    void Release(Entry& e);
    // The hash index: slots of entry numbers (-1 empty), probed linearly from a key's hash.
    size_t Slot(uint64_t hash) const { return static_cast<size_t>(hash) & (_index.size() - 1); }
    void IndexInsert(int entry);
    void IndexRemove(int entry);
    // Fills _pixels with the prepared image of `key`; false when `texture` cannot give it.
    // `alpha` receives the opacity every pixel of it has, or -1 when they differ.
    bool Render(const PreparedKey& key, const Texture::Impl* texture, int& alpha);
    // The part of the w x h image in _pixels that is not clear, moved to its front; `alpha` as
    // Render gives it.
    SDL_Rect Trim(int w, int h, int alpha);
    // A turned quad drawn into _pixels by a software renderer of its own, as the backend would
    // draw it onto the screen but copying instead of blending.
    bool RenderTurned(const PreparedKey& key, const Texture::Impl& texture);

    std::vector<Entry> _entries;
    std::vector<int32_t> _index;
    size_t _hand = 0;              // where the search for an entry to reuse goes on from
    size_t _sweep = 0;             // where Sweep goes on from
    std::vector<uint8_t> _pixels;  // scratch for preparing, kept
    size_t _bytes = 0;
};

}  // namespace Engine
