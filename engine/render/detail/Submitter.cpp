/*
 * Turns one submission of indexed triangles into entries of a shared draw list. Submit vets the
 * input, appends the vertices in the backend's form and opens an item, then sends the triangles
 * down one of three paths: a whole turned quad, a pair making an upright rectangle, or a lone
 * triangle. The first two ask Use whether a prepared image can stand in, and fall back to geometry
 * when it cannot. The vertices have to be appended first, because the paths read them back from
 * the list, counted from their base.
 */
#include "engine/render/detail/Submitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace Engine {

void Submitter::Submit(const Target& target, Texture::Impl* tex, std::span<const Vertex> vertices,
                       std::span<const int32_t> indices, int64_t sortKey, int32_t clip) {
    // A trailing partial triangle is dropped: 8 indices become 6.
    indices = indices.first(indices.size() / 3 * 3);
    if (indices.empty() || vertices.empty()) return;
    // Both tests come before AppendVertices, so refused geometry leaves no vertices behind. One
    // bad index refuses the whole submission, not just its own triangle.
    if (_list.ClipsAll(clip) || !IndicesInRange(indices, vertices.size())) return;
    // A texture of one colour (a stretched white panel, a full-screen shade) is drawn as plain
    // colour, its texel folded into the tint as the backend's modulation would: the backend fills
    // a rectangle far faster than it scales and blends an image over it.
    uint8_t texel[4] = {255, 255, 255, 255};
    if (tex && tex->IsUniform(texel)) tex = nullptr;
    const int base = AppendVertices(vertices, texel, target.Screen.y);
    DrawList::Item item = _list.Start(sortKey, tex, clip);
    // One split count, taken from the largest triangle, serves the whole submission; untextured
    // triangles stay whole.
    const int splits = tex ? SplitsFor(vertices, indices, *tex) : 0;
    if (tex && splits == 0 && vertices.size() == 4 && SubmitTurnedQuad(target, base, indices, *tex, item))
        return;
    for (size_t t = 0; t < indices.size(); t += 3) {
        const int32_t* tri = &indices[t];
        BackendGeometry::Rectangle rect;
        if (t + 3 < indices.size() &&
            BackendGeometry::FindRectangle(_list.Vertices, base, tri, tri + 3, tex, rect)) {
            // Steps over the partner triangle; the loop then adds its own 3, so a rectangle found
            // at 0 continues at 6.
            t += 3;
            SubmitRectangle(target, rect, tex, item);
        } else {
            SubmitTriangle(base, tri, splits);
        }
    }
    _list.End(item);
}

bool Submitter::IndicesInRange(std::span<const int32_t> indices, size_t count) {
    for (const int32_t index : indices) {
        if (index < 0 || static_cast<size_t>(index) >= count) {
            GOBBLE_ASSERT(false, "RenderDevice::Submit: a geometry index is not below the vertex count");
            if (!_warnedBadIndices)
                Log::Error("RenderDevice: geometry with an index out of range was skipped");
            _warnedBadIndices = true;
            return false;
        }
    }
    return true;
}

int Submitter::AppendVertices(std::span<const Vertex> vertices, const uint8_t texel[4], int screenHeight) {
    // Integer product rounded down: a texel of 255 leaves the tint as it is, and 128 by 128 gives
    // 16384 / 255 = 64.
    auto modulate = [](uint8_t tint, uint8_t by) { return static_cast<uint8_t>(tint * by / 255); };
    using BackendGeometry::ToByte;
    // The count before appending turns a submission's own index into one for the list: with 100
    // vertices there already, index 2 becomes 102.
    const auto base = static_cast<int>(_list.Vertices.size());
    const auto h = static_cast<float>(screenHeight);
    for (const Vertex& v : vertices) {
        SDL_Vertex s;
        // Flips y to run downwards: on a screen 1080 high, 1000 becomes 80.
        s.position = {v.Position.x, h - v.Position.y};
        // The backend refuses coordinates outside [0, 1], which rounding alone can produce.
        s.tex_coord = {std::clamp(v.UV.x, 0.0f, 1.0f), std::clamp(1.0f - v.UV.y, 0.0f, 1.0f)};
        s.color = {modulate(ToByte(v.Tint.R), texel[0]), modulate(ToByte(v.Tint.G), texel[1]),
                   modulate(ToByte(v.Tint.B), texel[2]), modulate(ToByte(v.Tint.A), texel[3])};
        _list.Vertices.push_back(s);
    }
    return base;
}

int Submitter::SplitsFor(std::span<const Vertex> vertices, std::span<const int32_t> indices,
                         const Texture::Impl& tex) {
    float largest = 0.0f;
    for (size_t t = 0; t < indices.size(); t += 3) {
        const glm::vec2 p0 = vertices[static_cast<size_t>(indices[t])].Position;
        const glm::vec2 e1 = vertices[static_cast<size_t>(indices[t + 1])].Position - p0;
        const glm::vec2 e2 = vertices[static_cast<size_t>(indices[t + 2])].Position - p0;
        // The cross product of two edges is twice the triangle's area, and its sign depends on the
        // winding, hence fabs. Edges (100, 0) and (0, 50) give 5000.
        largest = std::max(largest, std::fabs(e1.x * e2.y - e1.y * e2.x));
    }
    return BackendGeometry::SplitsFor(largest, std::max(tex.Width, tex.Height));
}

int32_t Submitter::Use(EPreparedUse use, const PreparedKey& key, uint32_t frame) {
    switch (use) {
        case EPreparedUse::Nothing:
            return -2;
        case EPreparedUse::Prepared:
            return _prepared.Use(key, frame);
        case EPreparedUse::Direct:
            break;
    }
    return -1;
}

bool Submitter::SubmitTurnedQuad(const Target& target, int base, std::span<const int32_t> indices,
                                 Texture::Impl& tex, DrawList::Item& item) {
    if (!target.Software || indices.size() != 6) return false;
    BackendGeometry::Rectangle upright;
    // An upright quad is left to the rectangle path in Submit's loop.
    if (BackendGeometry::FindRectangle(_list.Vertices, base, indices.data(), indices.data() + 3, &tex,
                                       upright))
        return false;
    SDL_Rect dst{};
    PreparedKey key;
    const EPreparedUse use =
        KeyForTurnedQuad(&_list.Vertices[static_cast<size_t>(base)], indices, tex, target.Screen, key, dst);
    const int32_t entry = Use(use, key, target.Frame);
    // Nothing to draw still counts as handled; returning false would make Submit emit the quad as
    // geometry.
    if (entry == -2) return true;
    if (entry < 0) return false;
    _list.AddBlit(item, dst, entry);
    return true;
}

void Submitter::SubmitRectangle(const Target& target, const BackendGeometry::Rectangle& rect,
                                Texture::Impl* tex, DrawList::Item& item) {
    // Stays -1 on any renderer but the software one, so the rectangle goes out as geometry there.
    int32_t entry = -1;
    if (target.Software) {
        PreparedKey key;
        entry = Use(KeyForRectangle(_list.Vertices, rect, tex, target.Screen, key), key, target.Frame);
    }
    if (entry == -2) return;
    if (entry < 0) {
        BackendGeometry::EmitRectangle(_list.Vertices, _list.Indices, rect, tex, target.Screen);
        return;
    }
    _list.AddBlit(item,
                  SDL_Rect{static_cast<int>(rect.X0), static_cast<int>(rect.Y0),
                           static_cast<int>(rect.X1 - rect.X0), static_cast<int>(rect.Y1 - rect.Y0)},
                  entry);
}

void Submitter::SubmitTriangle(int base, const int32_t* tri, int splits) {
    if (splits == 0)
        for (int k = 0; k < 3; ++k) _list.Indices.push_back(base + tri[k]);
    else
        BackendGeometry::PushTriangle(_list.Vertices, _list.Indices, base + tri[0], base + tri[1],
                                      base + tri[2], splits);
}

}  // namespace Engine
