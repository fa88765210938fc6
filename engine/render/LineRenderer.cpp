/*
 * Turns a polyline into a band of triangles in screen pixels and submits it untextured in one
 * call. Draw projects the positions, drops repeats, pushes two vertices per remaining point, one
 * to each side along the mitre, and joins neighbouring pairs with two triangles. The buffers are
 * one static Scratch shared by all line renderers and cleared by each Draw, so two Draw calls must
 * not overlap.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

namespace {

struct Scratch {
    std::vector<glm::vec2> Points;
    std::vector<Vertex> Vertices;
    std::vector<int32_t> Indices;
};

Scratch& GetScratch() {
    static Scratch scratch;
    return scratch;
}

glm::vec2 Perp(glm::vec2 d) { return {-d.y, d.x}; }

}  // namespace

void LineRenderer::Draw(RenderDevice& device, const RenderView& view) {
    if (Positions.size() < 2 || WidthMultiplier <= 0.0f || Color.A <= 0.0f) return;
    Scratch& s = GetScratch();
    s.Points.clear();
    s.Vertices.clear();
    s.Indices.clear();

    // Screen positions, dropping points that repeat the previous one (they have no direction).
    const Transform& t = GetTransform();
    for (const glm::vec3& p : Positions) {
        const glm::vec3 w = UseWorldSpace ? p : t.TransformPoint(p);
        const glm::vec2 q = view.ToScreen({w.x, w.y});
        if (!s.Points.empty() && glm::distance(s.Points.back(), q) < 1e-3f) continue;
        s.Points.push_back(q);
    }
    bool loop = Loop;
    // A last point equal to the first would make the closing segment zero long, and normalizing it
    // would divide by zero.
    if (loop && s.Points.size() > 2 && glm::distance(s.Points.front(), s.Points.back()) < 1e-3f)
        s.Points.pop_back();
    const size_t n = s.Points.size();
    if (n < 2) return;
    // Closing two points would only draw the same segment a second time.
    if (n < 3) loop = false;

    const float half = 0.5f * WidthMultiplier * view.PixelsPerUnit;
    const Engine::Color c = Color;
    for (size_t i = 0; i < n; ++i) {
        const bool hasPrev = loop || i > 0;
        const bool hasNext = loop || i + 1 < n;
        const glm::vec2 p = s.Points[i];
        glm::vec2 dIn(0.0f), dOut(0.0f);
        if (hasPrev) dIn = glm::normalize(p - s.Points[(i + n - 1) % n]);
        if (hasNext) dOut = glm::normalize(s.Points[(i + 1) % n] - p);
        if (!hasPrev) dIn = dOut;
        if (!hasNext) dOut = dIn;
        const glm::vec2 nIn = Perp(dIn), nOut = Perp(dOut);
        glm::vec2 miter = nIn + nOut;
        float len = half;
        const float ml = glm::length(miter);
        if (ml < 1e-4f) {
            miter = nOut;  // the line doubles back on itself
        } else {
            miter /= ml;
            // The mitre has to be longer than half for the edges to stay half away from the line:
            // at a right-angled corner cosHalf is 0.707, so len is 1.41 * half.
            const float cosHalf = glm::dot(miter, nOut);
            // Cut spikes at sharp corners to twice the half width.
            len = cosHalf > 0.5f ? half / cosHalf : 2.0f * half;
        }
        s.Vertices.push_back({p + miter * len, {0.5f, 0.5f}, c});
        s.Vertices.push_back({p - miter * len, {0.5f, 0.5f}, c});
    }
    const size_t segments = loop ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        // Point i owns vertices 2i and 2i + 1; the modulo joins a loop's last point to its first.
        const auto a = static_cast<int32_t>(2 * i), b = static_cast<int32_t>(2 * ((i + 1) % n));
        const int32_t q[6] = {a, a + 1, b + 1, a, b + 1, b};
        s.Indices.insert(s.Indices.end(), q, q + 6);
    }
    device.Submit(nullptr, s.Vertices, s.Indices, SortingOrder);
}

}  // namespace Engine
