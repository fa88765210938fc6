#pragma once
// Engine-side, for the render device only: how one submission goes into the draw list in the
// backend's form. Not an API: it names SDL types, which stay out of every public header.
//
// Each submission takes one of three paths. A sprite at an angle (a turned quad) is drawn from a
// prepared image on the software renderer; an upright rectangle of two triangles is drawn from a
// prepared image there, else in the form the backend's rectangle blit wants; any other triangle
// goes as it is, split for the backend's rasteriser when it is large and textured. Nothing here
// allocates in steady play: the draw list's buffers are kept.

#include <SDL.h>

#include <cstdint>
#include <span>

#include "engine/render/RenderDevice.h"
#include "engine/render/detail/BackendGeometry.h"
#include "engine/render/detail/DrawList.h"
#include "engine/render/detail/PreparedKey.h"
#include "engine/render/detail/PreparedRects.h"
#include "engine/render/detail/TextureImpl.h"

namespace Engine {

class Submitter {
public:
    // What the submissions are drawn onto.
    struct Target {
        SDL_Point Screen{};     // its size in pixels
        bool Software = false;  // the software renderer, which prepared images speed up
        uint32_t Frame = 0;     // the device's frame number, which prepared images are kept by
    };

    Submitter(DrawList& list, PreparedRects& prepared) : _list(list), _prepared(prepared) {}

    // Adds the triangles `indices` of `vertices` (every three make one), textured by `texture`
    // (null: the vertex colours alone), with sort key `sortKey`, inside clip rectangle `clip` of
    // the draw list (-1: none). An index out of range fails an assertion; a release build skips
    // that geometry (one error line for the life of this submitter).
    void Submit(const Target& target, Texture::Impl* texture, std::span<const Vertex> vertices,
                std::span<const int32_t> indices, int64_t sortKey, int32_t clip);

private:
    // Whether every index names one of `count` vertices.
    bool IndicesInRange(std::span<const int32_t> indices, size_t count);

    // Appends `vertices` to the draw list in the backend's form (y down, texture coordinates
    // clamped, the tint modulated by `texel`); the number of the first.
    int AppendVertices(std::span<const Vertex> vertices, const uint8_t texel[4], int screenHeight);

    // How many times each triangle of a submission textured by `tex` is split for the backend.
    static int SplitsFor(std::span<const Vertex> vertices, std::span<const int32_t> indices,
                         const Texture::Impl& tex);

    // What a key's `use` comes to: -2 nothing drawn, -1 drawn directly, else a prepared image.
    int32_t Use(EPreparedUse use, const PreparedKey& key, uint32_t frame);

    // The turned-quad path: a sprite at an angle, two triangles on the four vertices from `base`
    // that make no upright rectangle. True when it is drawn from a prepared image (or not at all:
    // wholly off screen or clear); false to draw it as geometry.
    bool SubmitTurnedQuad(const Target& target, int base, std::span<const int32_t> indices,
                          Texture::Impl& tex, DrawList::Item& item);

    // The rectangle path: an upright rectangle of two triangles.
    void SubmitRectangle(const Target& target, const BackendGeometry::Rectangle& rect, Texture::Impl* tex,
                         DrawList::Item& item);

    // The triangle path: any other triangle (indices relative to `base`), split `splits` times.
    void SubmitTriangle(int base, const int32_t* tri, int splits);

    DrawList& _list;
    PreparedRects& _prepared;
    bool _warnedBadIndices = false;
};

}  // namespace Engine
