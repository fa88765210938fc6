#pragma once
// Engine-side, for the render device only: the draw list, what is submitted between two flushes in
// the backend's form, and the order it is drawn in. Not an API: it names SDL types, which stay out
// of every public header.
//
// Geometry is kept as vertices (backend space, y down) and runs of indices into them; a rectangle
// drawn from a prepared image is kept as a blit instead. Each run or blit is an item with its sort
// key, texture and clip rectangle, numbered in submission order, so that sorting by (key, number)
// draws equal keys in the order submitted. Clip rectangles are pushed on a stack (as given, y up,
// each intersected with the one below) and kept for the whole frame in a table (backend space,
// whole pixels) that items name by their number. Buffers are kept and reused: nothing here
// allocates in steady play.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/detail/TextureImpl.h"

namespace Engine {

class DrawList {
public:
    struct Item {
        int64_t Key = 0;
        uint32_t Seq = 0;
        Texture::Impl* Tex = nullptr;  // acquired at flush, so an in-place update is never stale
        int32_t Clip = -1;
        uint32_t FirstIndex = 0;
        uint32_t IndexCount = 0;
        int32_t Blit = -1;  // a prepared rectangle (Blits) instead of indices
    };
    // A rectangle drawn from a prepared image: where (backend space, whole pixels) and which.
    struct Blit {
        SDL_Rect Dst{};
        int32_t Entry = -1;
    };

    DrawList();

    std::vector<SDL_Vertex> Vertices;
    std::vector<int> Indices;
    std::vector<Item> Items;
    std::vector<Blit> Blits;

    // A new frame: no submission and no clip rectangle, pushed or in the table.
    void BeginFrame();
    // After a flush: the submissions go; the clip rectangles stay.
    void ClearSubmissions();

    // An item for geometry appended from here on, numbered next.
    Item Start(int64_t key, Texture::Impl* tex, int32_t clip);
    // Ends `item` at the indices appended so far (kept when it has any); what is appended later
    // goes into an item drawn after it.
    void End(Item& item);
    // Ends `item`, then adds a rectangle drawn from prepared image `entry` at `dst`, after `item`;
    // `item` goes on after the rectangle.
    void AddBlit(Item& item, const SDL_Rect& dst, int32_t entry);
    // Sorts the items by key, equal keys in submission order.
    void Sort();

    // Pushes `pixels` (y up, on a target `screenHeight` pixels high), intersected with the top.
    void PushClip(const Rect& pixels, int screenHeight);
    // False when there is nothing to pop.
    bool PopClip();
    std::optional<Rect> CurrentClip() const;
    // Empties the stack; the table keeps what items name.
    void ClearClipStack();
    // The table number of the clip rectangle on top of the stack; -1 when none.
    int32_t CurrentClipId() const { return _clipStackIds.empty() ? -1 : _clipStackIds.back(); }
    // Clip rectangle `id` of the table (backend space); `id` must be a number CurrentClipId gave.
    const SDL_Rect& Clip(int32_t id) const { return _clips[static_cast<size_t>(id)]; }
    // Whether clip rectangle `id` (-1: none) lets nothing through.
    bool ClipsAll(int32_t id) const { return id >= 0 && (Clip(id).w <= 0 || Clip(id).h <= 0); }

private:
    std::vector<SDL_Rect> _clips;  // the frame's clip table, backend space
    std::vector<Rect> _clipStack;  // y up, as pushed (already intersected)
    std::vector<int32_t> _clipStackIds;
    uint32_t _nextSeq = 0;
};

}  // namespace Engine
