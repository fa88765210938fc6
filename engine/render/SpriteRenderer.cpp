#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

namespace {

// Per-frame scratch shared by all sprite renderers: kept between frames so drawing never allocates
// once the largest sprite has been seen.
struct Scratch {
    std::vector<Vertex> Vertices;
    std::vector<int32_t> Indices;
    bool AsRectangles = false;
    bool QuarterTurned = false;
    Scratch() {
        Vertices.reserve(64);
        Indices.reserve(128);
    }
};

Scratch& GetScratch() {
    static Scratch scratch;
    return scratch;
}

void AddQuad(Scratch& s, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
             const Color& c) {
    const auto base = static_cast<int32_t>(s.Vertices.size());
    if (s.AsRectangles) {
        // Top-left, top-right, bottom-right, bottom-left: the order in which the software backend
        // recognises an upright quad and blits it as one rectangle (faster, and without the
        // visible seam along the diagonal that its triangle path leaves in scaled art).
        s.Vertices.push_back({{x0, y1}, {u0, v1}, c});
        s.Vertices.push_back({{x1, y1}, {u1, v1}, c});
        s.Vertices.push_back({{x1, y0}, {u1, v0}, c});
        s.Vertices.push_back({{x0, y0}, {u0, v0}, c});
    } else {
        // Turned quads must stay triangles: the backend's rectangle shortcut ignores how a quarter
        // turn combined with a mirror maps the texture.
        s.Vertices.push_back({{x0, y0}, {u0, v0}, c});
        s.Vertices.push_back({{x1, y0}, {u1, v0}, c});
        s.Vertices.push_back({{x1, y1}, {u1, v1}, c});
        s.Vertices.push_back({{x0, y1}, {u0, v1}, c});
    }
    if (s.QuarterTurned) {
        // A quarter-turned quad lands axis-aligned on screen, and any two of its triangles that
        // share a diagonal look to the backend like an upright rectangle, which it blits without
        // the turn (mirrored, or half a turn off). Fanned from a centre vertex, no two triangles
        // make a rectangle, so it is drawn as turned.
        s.Vertices.push_back({{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {(u0 + u1) * 0.5f, (v0 + v1) * 0.5f}, c});
        const int32_t centre = base + 4;
        const int32_t fan[12] = {centre, base,     base + 1, centre, base + 1, base + 2,
                                 centre, base + 2, base + 3, centre, base + 3, base};
        s.Indices.insert(s.Indices.end(), fan, fan + 12);
        return;
    }
    const int32_t q[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    s.Indices.insert(s.Indices.end(), q, q + 6);
}

// Splits [a, b] by two borders that keep their length unless they do not fit, then shrink alike.
void SliceAxis(float a, float b, float lo, float hi, float out[4]) {
    const float len = b - a;
    const float sum = lo + hi;
    if (sum > len && sum > 0.0f) {
        const float k = len / sum;
        lo *= k;
        hi *= k;
    }
    out[0] = a;
    out[1] = a + lo;
    out[2] = b - hi;
    out[3] = b;
}

}  // namespace

Rect SpriteRenderer::LocalBounds() const {
    if (!Sprite) return {};
    const glm::vec2 size = DrawMode == ESpriteDrawMode::Simple ? Sprite->WorldSize() : Size;
    const glm::vec2 pivot = Sprite->Pivot();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void SpriteRenderer::Draw(RenderDevice& device, const RenderView& view) {
    if (!Sprite || Color.A <= 0.0f) return;
    const Engine::Sprite& sp = *Sprite;
    const Rect local = LocalBounds();
    if (local.Width <= 0.0f || local.Height <= 0.0f) return;

    // Object space → screen as one 2D affine map.
    const glm::mat4& m = GetTransform().LocalToWorld();
    glm::mat2 linear = view.Linear * glm::mat2(m[0][0], m[0][1], m[1][0], m[1][1]);
    const glm::vec2 offset = view.ToScreen({m[3][0], m[3][1]});
    if (FlipX) linear[0] = -linear[0];
    if (FlipY) linear[1] = -linear[1];

    // Cull against the screen using the transformed bounds.
    glm::vec2 lo(1e30f), hi(-1e30f);
    const glm::vec2 corners[4] = {{local.XMin(), local.YMin()},
                                  {local.XMax(), local.YMin()},
                                  {local.XMax(), local.YMax()},
                                  {local.XMin(), local.YMax()}};
    for (const glm::vec2& c : corners) {
        const glm::vec2 p = linear * c + offset;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    if (hi.x < 0.0f || hi.y < 0.0f || lo.x > view.ScreenSize.x || lo.y > view.ScreenSize.y) return;

    // SVG art follows the size it is drawn at.
    const float pixelsPerUnit = std::max(glm::length(linear[0]), glm::length(linear[1]));
    Sprite->EnsureResolution(pixelsPerUnit / sp.PixelsPerUnit());

    Scratch& s = GetScratch();
    s.Vertices.clear();
    s.Indices.clear();
    s.AsRectangles = std::fabs(linear[0].y) < 1e-6f && std::fabs(linear[1].x) < 1e-6f;
    // Relative: the rotation leaves float noise in the zero terms that grows with the scale.
    s.QuarterTurned = std::fabs(linear[0].x) <= 1e-3f * std::fabs(linear[0].y) &&
                      std::fabs(linear[1].y) <= 1e-3f * std::fabs(linear[1].x);
    const Rect& uv = sp.UV();
    const Engine::Color c = Color;

    switch (DrawMode) {
        case ESpriteDrawMode::Simple:
            AddQuad(s, local.XMin(), local.YMin(), local.XMax(), local.YMax(), uv.XMin(), uv.YMin(),
                    uv.XMax(), uv.YMax(), c);
            break;
        case ESpriteDrawMode::Sliced: {
            const glm::vec4 b = sp.Border() / sp.PixelsPerUnit();  // left, bottom, right, top in units
            float xs[4], ys[4];
            SliceAxis(local.XMin(), local.XMax(), b.x, b.z, xs);
            SliceAxis(local.YMin(), local.YMax(), b.y, b.w, ys);
            const glm::vec2 px = sp.PixelSize();
            const float us[4] = {uv.XMin(), uv.XMin() + uv.Width * sp.Border().x / px.x,
                                 uv.XMax() - uv.Width * sp.Border().z / px.x, uv.XMax()};
            const float vs[4] = {uv.YMin(), uv.YMin() + uv.Height * sp.Border().y / px.y,
                                 uv.YMax() - uv.Height * sp.Border().w / px.y, uv.YMax()};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                        AddQuad(s, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], c);
            break;
        }
        case ESpriteDrawMode::Tiled: {
            const glm::vec2 tile = sp.WorldSize();
            if (tile.x <= 0.0f || tile.y <= 0.0f) return;
            const int nx = static_cast<int>(std::ceil(local.Width / tile.x - 1e-4f));
            const int ny = static_cast<int>(std::ceil(local.Height / tile.y - 1e-4f));
            int budget = kMaxTiles;
            for (int j = 0; j < ny && budget > 0; ++j) {
                const float y0 = local.YMin() + static_cast<float>(j) * tile.y;
                const float y1 = std::min(y0 + tile.y, local.YMax());
                const float v1 = uv.YMin() + uv.Height * (y1 - y0) / tile.y;
                for (int i = 0; i < nx && budget > 0; ++i, --budget) {
                    const float x0 = local.XMin() + static_cast<float>(i) * tile.x;
                    const float x1 = std::min(x0 + tile.x, local.XMax());
                    const float u1 = uv.XMin() + uv.Width * (x1 - x0) / tile.x;
                    AddQuad(s, x0, y0, x1, y1, uv.XMin(), uv.YMin(), u1, v1, c);
                }
            }
            break;
        }
    }
    for (Vertex& v : s.Vertices) v.Position = linear * v.Position + offset;
    device.Submit(sp.GetTexture().get(), s.Vertices, s.Indices, SortingOrder);
}

}  // namespace Engine
