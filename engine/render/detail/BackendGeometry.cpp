#include "engine/render/detail/BackendGeometry.h"

#include <algorithm>
#include <cmath>

namespace Engine::BackendGeometry {

namespace {

// Whole pixels: pixel k is covered when its centre k + 0.5 is, as for clip rectangles.
float Snap(float v) { return std::floor(v + 0.5f); }

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The backend's rectangle blit takes its source rectangle as whole texels, cutting the start
// coordinate (times the texture size) and then the span down. A coordinate meant to fall on a
// texel edge often lands a hair below it (the flip to y-down alone does that to 1/3), which would
// pull in a row of the neighbouring art. Such near-edge coordinates are put just past the edge on
// the side the cut keeps: above it for the start and for the end of a forward span, below it for
// the end of a mirrored one. A span the cut leaves empty (the middle of a 9-slice whose borders
// meet, stretched) would be filled with the plain tint, so it takes the one texel it sits on.
void SnapToTexelEdges(float& start, float& end, int texels) {
    if (texels <= 0) return;
    const auto n = static_cast<float>(texels);
    constexpr float kBias = 1.0f / 256.0f;
    auto snap = [n](float c, float bias) {
        const float t = c * n;
        const float edge = std::nearbyint(t);
        if (std::fabs(t - edge) > 1.0f / 64.0f || edge <= 0.0f || edge >= n) return c;
        return (edge + bias) / n;
    };
    const float s = snap(start, kBias);
    end = snap(end, end >= start ? kBias : -kBias);
    start = s;
    const auto first = static_cast<int>(start * n);
    if (static_cast<int>(end * n - static_cast<float>(first)) != 0) return;
    const int texel = std::clamp(static_cast<int>(std::floor(std::min(start, end) * n)), 0, texels - 1);
    start = texel == 0 ? 0.0f : (static_cast<float>(texel) + kBias) / n;
    end = texel + 1 == texels ? 1.0f : (static_cast<float>(texel + 1) + kBias) / n;
}

}  // namespace

// The backend maps a texture onto a triangle in 32-bit integers: the triangle's doubled area in
// half-pixel units (four times the doubled area in pixels) times the texture's size has to stay
// below 2^31, or it samples memory outside the texture. Bigger textured triangles are split in four at
// their edges' midpoints as often as it takes, with half the limit as a margin; a submission
// splits all its triangles alike, so an edge two of them share splits at the same points.
int SplitsFor(float doubledArea, int textureSide) {
    constexpr double kLimit = static_cast<double>(1u << 30);
    constexpr int kMaxSplits = 7;  // 16384 pieces: a triangle hundreds of screens across
    double load = static_cast<double>(doubledArea) * 4.0 * static_cast<double>(textureSide);
    int splits = 0;
    for (; load >= kLimit && splits < kMaxSplits; ++splits) load /= 4.0;
    return splits;
}

namespace {

int Midpoint(std::vector<SDL_Vertex>& vertices, int a, int b) {
    const SDL_Vertex p = vertices[static_cast<size_t>(a)], q = vertices[static_cast<size_t>(b)];
    auto mid = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
    SDL_Vertex m;
    m.position = {(p.position.x + q.position.x) * 0.5f, (p.position.y + q.position.y) * 0.5f};
    m.tex_coord = {(p.tex_coord.x + q.tex_coord.x) * 0.5f, (p.tex_coord.y + q.tex_coord.y) * 0.5f};
    m.color = {mid(p.color.r, q.color.r), mid(p.color.g, q.color.g), mid(p.color.b, q.color.b),
               mid(p.color.a, q.color.a)};
    vertices.push_back(m);
    return static_cast<int>(vertices.size() - 1);
}

}  // namespace

void PushTriangle(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, int a, int b, int c,
                  int splits) {
    if (splits <= 0) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
        return;
    }
    const int ab = Midpoint(vertices, a, b), bc = Midpoint(vertices, b, c), ca = Midpoint(vertices, c, a);
    PushTriangle(vertices, indices, a, ab, ca, splits - 1);
    PushTriangle(vertices, indices, ab, b, bc, splits - 1);
    PushTriangle(vertices, indices, ca, bc, c, splits - 1);
    PushTriangle(vertices, indices, ab, bc, ca, splits - 1);
}

// Two triangles that together make an upright rectangle of one colour, with the texture laid
// straight across it (mirrored at most, never turned), are handed to the backend as its
// rectangle: corners top-left, top-right, bottom-right, bottom-left (backend space, y down), the
// diagonal from the top-left, edges on whole pixels. In that form the software backend blits one
// rectangle; in any other it rasterises two triangles, and its texture mapping for those
// overflows on large areas with large textures, sampling memory outside the texture. Its
// rectangle blit in turn cuts a fractional position and size to whole pixels separately, which
// leaves gaps and overlaps between neighbours; whole-pixel edges make that exact. Snapping moves
// a shared vertex alike for every triangle that uses it, so meshes stay closed.
bool FindRectangle(const std::vector<SDL_Vertex>& vertices, int base, const int32_t* a, const int32_t* b,
                   const Texture::Impl* texture, Rectangle& out) {
    // Most triangles that are not half of an upright rectangle fail here already: such a half has
    // a side within a pixel of vertical and one within a pixel of horizontal.
    const SDL_FPoint& p0 = vertices[base + a[0]].position;
    const SDL_FPoint& p1 = vertices[base + a[1]].position;
    const SDL_FPoint& p2 = vertices[base + a[2]].position;
    auto near = [](float u, float v) { return std::fabs(u - v) < 1.0f; };
    if (!(near(p0.x, p1.x) || near(p1.x, p2.x) || near(p2.x, p0.x)) ||
        !(near(p0.y, p1.y) || near(p1.y, p2.y) || near(p2.y, p0.y)))
        return false;
    int corner[4];
    int n = 0;
    for (const int32_t* t : {a, b})
        for (int k = 0; k < 3; ++k) {
            const int v = base + t[k];
            bool seen = false;
            for (int j = 0; j < n; ++j) seen = seen || corner[j] == v;
            if (!seen) {
                if (n == 4) return false;
                corner[n++] = v;
            }
        }
    if (n != 4 || a[0] == a[1] || a[1] == a[2] || a[0] == a[2] || b[0] == b[1] || b[1] == b[2] ||
        b[0] == b[2])
        return false;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const int v : corner) {
        const SDL_FPoint p{Snap(vertices[v].position.x), Snap(vertices[v].position.y)};
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // tl, tr, br, bl: which vertex sits on which corner, each exactly once. A quad thinner than a
    // pixel collapses here and stays two triangles.
    int at[4] = {-1, -1, -1, -1};
    for (const int v : corner) {
        const float x = Snap(vertices[v].position.x), y = Snap(vertices[v].position.y);
        if ((x != x0 && x != x1) || (y != y0 && y != y1)) return false;
        const int slot = y == y0 ? (x == x0 ? 0 : 1) : (x == x1 ? 2 : 3);
        if (at[slot] >= 0) return false;
        at[slot] = v;
    }
    // The vertices both triangles use must be opposite corners, or the two overlap.
    auto inBoth = [&](int v) {
        bool inA = false, inB = false;
        for (int k = 0; k < 3; ++k) inA = inA || base + a[k] == v, inB = inB || base + b[k] == v;
        return inA && inB;
    };
    if (!((inBoth(at[0]) && inBoth(at[2])) || (inBoth(at[1]) && inBoth(at[3])))) return false;
    const SDL_Vertex& tl = vertices[at[0]];
    const SDL_Vertex& tr = vertices[at[1]];
    const SDL_Vertex& br = vertices[at[2]];
    const SDL_Vertex& bl = vertices[at[3]];
    if (!SameColor(tl.color, tr.color) || !SameColor(tl.color, br.color) || !SameColor(tl.color, bl.color))
        return false;
    if (texture && (tl.tex_coord.x != bl.tex_coord.x || tr.tex_coord.x != br.tex_coord.x ||
                    tl.tex_coord.y != tr.tex_coord.y || bl.tex_coord.y != br.tex_coord.y))
        return false;
    std::copy_n(at, 4, out.Corner);
    out.X0 = x0, out.Y0 = y0, out.X1 = x1, out.Y1 = y1;
    return true;
}

bool BlitSource(const std::vector<SDL_Vertex>& vertices, const Rectangle& r, const Texture::Impl& texture,
                SDL_Rect& texels, bool& flipX, bool& flipY) {
    const SDL_FPoint uv0 = vertices[static_cast<size_t>(r.Corner[0])].tex_coord;
    const SDL_FPoint uv1 = vertices[static_cast<size_t>(r.Corner[2])].tex_coord;
    float u0 = uv0.x, u1 = uv1.x, v0 = uv0.y, v1 = uv1.y;
    SnapToTexelEdges(u0, u1, texture.Width);
    SnapToTexelEdges(v0, v1, texture.Height);
    // As the backend reads them: the start cut to a whole texel, then the span; a negative span
    // is a mirrored one.
    auto span = [](float start, float end, int texels, int& first, int& count, bool& flip) {
        first = static_cast<int>(start * static_cast<float>(texels));
        count = static_cast<int>(end * static_cast<float>(texels) - static_cast<float>(first));
        flip = count < 0;
        if (flip) {
            count = -count;
            first -= count;
        }
    };
    span(u0, u1, texture.Width, texels.x, texels.w, flipX);
    span(v0, v1, texture.Height, texels.y, texels.h, flipY);
    const SDL_Rect all{0, 0, texture.Width, texture.Height};
    return texels.w > 0 && texels.h > 0 && SDL_IntersectRect(&texels, &all, &texels) == SDL_TRUE;
}

bool PushRectangle(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, int base, const int32_t* a,
                   const int32_t* b, const Texture::Impl* texture, SDL_Point screen) {
    Rectangle r;
    if (!FindRectangle(vertices, base, a, b, texture, r)) return false;
    EmitRectangle(vertices, indices, r, texture, screen);
    return true;
}

void EmitRectangle(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, const Rectangle& r,
                   const Texture::Impl* texture, SDL_Point screen) {
    const int* at = r.Corner;
    const float x0 = r.X0, y0 = r.Y0, x1 = r.X1, y1 = r.Y1;
    SDL_Vertex& tl = vertices[at[0]];
    SDL_Vertex& tr = vertices[at[1]];
    SDL_Vertex& br = vertices[at[2]];
    SDL_Vertex& bl = vertices[at[3]];
    const auto screenW = static_cast<float>(screen.x), screenH = static_cast<float>(screen.y);
    if (x1 <= 0.0f || y1 <= 0.0f || x0 >= screenW || y0 >= screenH) return;  // nothing on screen
    if (x0 < 0.0f || y0 < 0.0f || x1 > screenW || y1 > screenH) {
        // Cut to the screen on four vertices of its own: the corners may be shared with geometry
        // that is not cut alike. Edges stay on whole pixels; texture coordinates follow linearly.
        const float cx0 = std::max(x0, 0.0f), cy0 = std::max(y0, 0.0f);
        const float cx1 = std::min(x1, screenW), cy1 = std::min(y1, screenH);
        const SDL_FPoint uv0 = tl.tex_coord, uv1 = br.tex_coord;
        auto u = [&](float x) { return uv0.x + (uv1.x - uv0.x) * (x - x0) / (x1 - x0); };
        auto v = [&](float y) { return uv0.y + (uv1.y - uv0.y) * (y - y0) / (y1 - y0); };
        float u0 = u(cx0), u1 = u(cx1), v0 = v(cy0), v1 = v(cy1);
        if (texture) {
            SnapToTexelEdges(u0, u1, texture->Width);
            SnapToTexelEdges(v0, v1, texture->Height);
        }
        const SDL_Color color = tl.color;
        const int first = static_cast<int>(vertices.size());
        vertices.push_back({{cx0, cy0}, color, {u0, v0}});
        vertices.push_back({{cx1, cy0}, color, {u1, v0}});
        vertices.push_back({{cx1, cy1}, color, {u1, v1}});
        vertices.push_back({{cx0, cy1}, color, {u0, v1}});
        const int order[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
        indices.insert(indices.end(), order, order + 6);
        return;
    }
    for (int k = 0; k < 4; ++k) {
        const int v = at[k];
        vertices[v].position.x = Snap(vertices[v].position.x);
        vertices[v].position.y = Snap(vertices[v].position.y);
    }
    if (texture) {
        // The blit reads the top-left and bottom-right corners' coordinates.
        float u0 = tl.tex_coord.x, u1 = br.tex_coord.x, v0 = tl.tex_coord.y, v1 = br.tex_coord.y;
        SnapToTexelEdges(u0, u1, texture->Width);
        SnapToTexelEdges(v0, v1, texture->Height);
        tl.tex_coord = {u0, v0}, tr.tex_coord = {u1, v0}, br.tex_coord = {u1, v1}, bl.tex_coord = {u0, v1};
    }
    const int order[6] = {at[0], at[1], at[2], at[0], at[2], at[3]};
    indices.insert(indices.end(), order, order + 6);
}

}  // namespace Engine::BackendGeometry
