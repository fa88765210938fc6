/*
 * Places a collider's outline or circle in the frame of the body it sits on and creates the
 * matching Box2D fixtures there. Build takes the frame from FrameOf, has the collider describe
 * itself into the world's shared scratch shape, then makes one circle, one convex polygon, or a
 * set of triangles from Triangulate. Clean has to run before the convexity and triangle steps,
 * which count on counter-clockwise points. The working lists are members reused by each Build.
 * Build only appends to the state's fixture list, so a rebuild needs Destroy first.
 */
#include "engine/physics/detail/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine::PhysicsDetail {

namespace {

// Box2D welds points closer than half its linear slop; keep a margin above that.
constexpr float kWeld = b2_linearSlop;
constexpr float kMinRadius = 0.5f * b2_linearSlop;
constexpr float kMinArea = 1.0e-5f;

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum, positive for counter-clockwise points: (0,0), (1,0), (1,1) gives 0.5, and the
// reverse order gives -0.5. An empty list gives 0.
float SignedArea(const std::vector<glm::vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
    return 0.5f * a;
}

bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// A polygon Box2D takes as it is: no two points welded together, strictly convex, with area.
bool Acceptable(const glm::vec2* p, int n) {
    // The upper limit also protects the fixed-size vertex array in AddPolygon.
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (glm::dot(p[i] - p[j], p[i] - p[j]) <= kWeld * kWeld) return false;
    float area = 0.0f;
    for (int i = 0; i < n; ++i) {
        const glm::vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        // Each corner must turn left, so a clockwise list already fails at its first corner.
        if (Cross(b - a, c - b) <= 1.0e-9f) return false;
        area += Cross(a, b);
    }
    // Catches slivers whose points are far apart: a base of 1 with a height of 0.00001 has an area
    // of only 0.000005.
    return 0.5f * area > kMinArea;
}

}  // namespace

// Comparisons with NaN are false, so a frame with a NaN or infinite entry is never near another,
// nor near itself.
bool ShapeFrame::Near(const ShapeFrame& o) const {
    constexpr float e = 1.0e-5f;
    return std::abs(A - o.A) <= e && std::abs(B - o.B) <= e && std::abs(C - o.C) <= e &&
           std::abs(D - o.D) <= e && std::abs(Tx - o.Tx) <= e && std::abs(Ty - o.Ty) <= e;
}

// Room for outlines of up to 64 points from the outset: the first shape that needs the working
// lists is often built in play (a creature's collider rebuilt as it shrinks while swallowed), and
// growing them there would be a heap call in a play frame.
ShapeBuilder::ShapeBuilder() {
    constexpr size_t kPoints = 64;
    _points.reserve(kPoints);
    _outline.reserve(kPoints);
    _indices.reserve(kPoints);
    _triangles.reserve(3 * kPoints);
}

ShapeFrame ShapeBuilder::FrameOf(const Collider2D& c) {
    const ColliderState& s = *c._state;
    // Without an attached body, the collider's own transform stands in for the body's.
    const Transform& bodyT = s.Attached ? s.Attached->GetTransform() : c.GetTransform();
    const glm::vec3 p = bodyT.Position();
    const float th = glm::radians(bodyT.Angle());
    const float cs = std::cos(th), sn = std::sin(th);
    // Into the body's frame: rotate by -th after removing the body's position.
    auto unrotate = [&](float x, float y) { return glm::vec2(cs * x + sn * y, -sn * x + cs * y); };
    // Only the body's position and rotation are taken out, so world scale stays in the two axes.
    // With the body turned by 90 degrees, a world axis of (0,1) comes out as (1,0).
    const glm::mat4& w = c.GetTransform().LocalToWorld();
    const glm::vec2 ax = unrotate(w[0][0], w[0][1]);
    const glm::vec2 ay = unrotate(w[1][0], w[1][1]);
    const glm::vec2 t = unrotate(w[3][0] - p.x, w[3][1] - p.y);
    return {ax.x, ax.y, ay.x, ay.y, t.x, t.y};
}

bool ShapeBuilder::Clean(std::vector<glm::vec2>& p) {
    // Repeated points (including last against first).
    size_t n = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        if (!Finite(p[i])) return false;
        // Compares with the last point kept, not the last one read, so small steps add up. With a
        // slop of 0.005, x values 0, 0.004, 0.008 keep 0 and 0.008.
        if (n > 0 && glm::dot(p[i] - p[n - 1], p[i] - p[n - 1]) <= kWeld * kWeld) continue;
        p[n++] = p[i];
    }
    while (n > 1 && glm::dot(p[0] - p[n - 1], p[0] - p[n - 1]) <= kWeld * kWeld) --n;
    p.resize(n);
    // The later corner tests treat a positive cross product as convex, so the winding must be
    // settled here.
    if (SignedArea(p) < 0.0f) std::reverse(p.begin(), p.end());
    // Collinear points add nothing and make Box2D's hull drop vertices.
    bool removed = true;
    // Removing a point gives its neighbours new corners, so the scan starts over until a full pass
    // removes nothing.
    while (removed && p.size() >= 3) {
        removed = false;
        for (size_t i = 0; i < p.size(); ++i) {
            const glm::vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            const float len = glm::length(c - a);
            // The tolerance grows with the square of the chord but never drops below 0.000001; a
            // chord of 10 allows 0.0001. A spike that runs out and straight back also has a zero
            // cross product and goes.
            if (std::abs(Cross(b - a, c - b)) <= 1.0e-6f * std::max(1.0f, len * len)) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                break;
            }
        }
    }
    return p.size() >= 3;
}

// Looks only at the turn at each corner, so the points must already be counter-clockwise and free
// of collinear runs, as Clean leaves them.
bool ShapeBuilder::IsConvex(const std::vector<glm::vec2>& p) {
    for (size_t i = 0, n = p.size(); i < n; ++i)
        if (Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]) <= 0.0f) return false;
    return true;
}

bool ShapeBuilder::IsSimple(const std::vector<glm::vec2>& p) {
    // No two edges that do not share a point may meet.
    const size_t n = p.size();
    auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 q) { return Cross(b - a, q - a); };
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = p[i], b = p[(i + 1) % n];
        for (size_t j = i + 1; j < n; ++j) {
            if (j == i || (j + 1) % n == i || (i + 1) % n == j) continue;  // neighbours share a point
            const glm::vec2 c = p[j], d = p[(j + 1) % n];
            const float d1 = side(a, b, c), d2 = side(a, b, d), d3 = side(c, d, a), d4 = side(c, d, b);
            // Both directions are needed, because an edge can straddle the other's line beyond its
            // end. For (0,0)-(1,0) against (2,-1)-(2,1), d1 and d2 differ in sign, but d3 = 4 and
            // d4 = 2 agree, so the edges do not meet.
            if (((d1 > 0) != (d2 > 0) || d1 == 0 || d2 == 0) && ((d3 > 0) != (d4 > 0) || d3 == 0 || d4 == 0))
                return false;
        }
    }
    return true;
}

// Ear clipping: cuts off a convex corner whose triangle holds no other remaining point, until
// three points are left, so five points give three triangles. Needs at least three points. The
// triples index into `p`, and after a false return `out` may hold part of the result.
bool ShapeBuilder::Triangulate(const std::vector<glm::vec2>& p, std::vector<int>& idx,
                               std::vector<int>& out) {
    out.clear();
    idx.clear();
    if (!IsSimple(p)) return false;
    for (int i = 0; i < static_cast<int>(p.size()); ++i) idx.push_back(i);
    auto inside = [](glm::vec2 q, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        // Points on the border count as inside, so an ear that merely touches another point is not
        // cut.
        return Cross(b - a, q - a) >= 0.0f && Cross(c - b, q - b) >= 0.0f && Cross(a - c, q - c) >= 0.0f;
    };
    while (idx.size() > 3) {
        bool clipped = false;
        const size_t n = idx.size();
        for (size_t i = 0; i < n; ++i) {
            const int ia = idx[(i + n - 1) % n], ib = idx[i], ic = idx[(i + 1) % n];
            const glm::vec2 a = p[static_cast<size_t>(ia)], b = p[static_cast<size_t>(ib)],
                            c = p[static_cast<size_t>(ic)];
            if (Cross(b - a, c - b) <= 0.0f) continue;  // reflex: not an ear
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                const int ik = idx[k];
                if (ik == ia || ik == ib || ik == ic) continue;
                if (inside(p[static_cast<size_t>(ik)], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.push_back(ia);
            out.push_back(ib);
            out.push_back(ic);
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // The index list has just shrunk and `n` is stale, so the search begins again with the
            // new list.
            break;
        }
        if (!clipped) return false;  // no ear: the outline crosses itself
    }
    out.push_back(idx[0]);
    out.push_back(idx[1]);
    out.push_back(idx[2]);
    return true;
}

void ShapeBuilder::AddPolygon(Collider2D& c, const glm::vec2* points, int count, const b2FixtureDef& def) {
    // A rejected piece is skipped alone; the other triangles of the same outline still get their
    // fixtures.
    if (!Acceptable(points, count)) return;
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < count; ++i) v[i].Set(points[i].x, points[i].y);
    b2PolygonShape shape;
    shape.Set(v, count);
    // The caller's definition is reused for each triangle, so the pointer to this local shape goes
    // into a copy. CreateFixture clones the shape, which may then go out of scope.
    b2FixtureDef d = def;
    d.shape = &shape;
    c._state->Fixtures.push_back(c._state->Body->CreateFixture(&d));
}

void ShapeBuilder::Build(Collider2D& c) {
    ColliderState& s = *c._state;
    if (!s.Body) return;
    s.Frame = FrameOf(c);
    const ShapeFrame& f = s.Frame;
    s.FrameInvalid = !(std::isfinite(f.A) && std::isfinite(f.B) && std::isfinite(f.C) && std::isfinite(f.D) &&
                       std::isfinite(f.Tx) && std::isfinite(f.Ty));
    if (s.FrameInvalid) return;
    ColliderShape2D& shape = PhysicsWorld::Instance().ScratchShape();
    c.DescribeShape(shape);

    b2FixtureDef def;
    // With a density above zero, CreateFixture also recomputes the body's mass.
    def.density = 1.0f;
    def.friction = c._friction;
    def.restitution = c._bounciness;
    def.isSensor = c._isTrigger;
    def.filter.categoryBits = static_cast<uint16>(c.GetSceneObject().Layer());
    def.filter.maskBits = 0xFFFF;
    def.filter.groupIndex = 0;
    // Leads from a fixture back to its collider, so the fixtures must be destroyed before the
    // collider goes away.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);

    if (shape.IsCircle) {
        // A Box2D circle cannot become an ellipse, so the larger axis scale wins: radius 0.5 under
        // a scale of 2 by 3 becomes 1.5.
        const float scale = std::max(std::hypot(f.A, f.B), std::hypot(f.C, f.D));
        const float r = std::abs(shape.Radius) * scale;
        const glm::vec2 center = f.Apply(shape.Center);
        // Written as a negated comparison so that a NaN radius is refused too.
        if (!(r >= kMinRadius) || !std::isfinite(r) || !Finite(center)) return;
        b2CircleShape circle;
        circle.m_p.Set(center.x, center.y);
        circle.m_radius = r;
        b2FixtureDef d = def;
        d.shape = &circle;
        s.Fixtures.push_back(s.Body->CreateFixture(&d));
        return;
    }

    _points.clear();
    for (const glm::vec2& p : shape.Points) _points.push_back(f.Apply(p));
    // The determinant is the factor by which the frame scales area; 0.00005 on both axes gives
    // 0.0000000025 and counts as degenerate.
    const bool degenerateFrame = !(std::abs(f.A * f.D - f.B * f.C) >= 1.0e-8f);  // NaN counts too
    if (!Clean(_points)) {
        // A collider scaled down to nothing simply has no shape; a bad outline is content's fault.
        // Shrinking (a creature being swallowed) passes through scales at which a sound outline's
        // points merge, so only an outline that is bad at its own size is reported.
        _outline.assign(shape.Points.begin(), shape.Points.end());
        // Clean edits its argument, hence the copy. A unit square at scale 0.001 merges to one
        // point although its frame is not degenerate, but its own outline cleans well, so nothing
        // is logged.
        if (!degenerateFrame && !s.ReportedBadShape && !Clean(_outline)) {
            Log::Error("Physics2D: the collider on '" + c.GetSceneObject().Path() +
                       "' has fewer than three distinct points; it has no shape");
            s.ReportedBadShape = true;
        }
        return;
    }
    // A convex outline over Box2D's vertex limit is triangulated as well: with a limit of 8, nine
    // points become seven triangles.
    if (_points.size() <= static_cast<size_t>(b2_maxPolygonVertices) && IsConvex(_points)) {
        AddPolygon(c, _points.data(), static_cast<int>(_points.size()), def);
        return;
    }
    if (!Triangulate(_points, _indices, _triangles)) {
        if (!s.ReportedBadShape) {
            Log::Error("Physics2D: the collider on '" + c.GetSceneObject().Path() +
                       "' has an outline that crosses itself; it has no shape");
            // The flag is shared with the report above, so a collider's state logs at most one of
            // the two messages while it stays set.
            s.ReportedBadShape = true;
        }
        return;
    }
    for (size_t i = 0; i + 2 < _triangles.size(); i += 3) {
        const glm::vec2 tri[3] = {_points[static_cast<size_t>(_triangles[i])],
                                  _points[static_cast<size_t>(_triangles[i + 1])],
                                  _points[static_cast<size_t>(_triangles[i + 2])]};
        AddPolygon(c, tri, 3, def);
    }
}

void ShapeBuilder::Destroy(Collider2D& c) {
    ColliderState& s = *c._state;
    // Box2D frees a body's fixtures along with the body, so without a body the pointers are only
    // dropped.
    if (s.Body)
        for (b2Fixture* f : s.Fixtures) s.Body->DestroyFixture(f);
    s.Fixtures.clear();
}

}  // namespace Engine::PhysicsDetail
