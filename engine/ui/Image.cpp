/*
 * Turns a sprite, or a plain colour, into triangles for one of three drawing styles. PopulateMesh
 * first asks the sprite for enough resolution, then chooses: one quad, a grid of up to nine quads
 * with fixed borders, or a part of the picture cut by the fill amount. Straight fills crop a quad;
 * partial radial fills go to AddSector, which builds a triangle fan and finds its first and last
 * rim points with Exit. Fills cut texture coordinates along with positions, so the picture is
 * revealed rather than squeezed.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

// Maps a point in rect to the same relative place in uv. A flat rectangle uses the low edge
// instead of dividing by zero.
glm::vec2 UVAt(const Rect& rect, const Rect& uv, glm::vec2 p) {
    const float u = rect.Width > 0 ? (p.x - rect.X) / rect.Width : 0.0f;
    const float v = rect.Height > 0 ? (p.y - rect.Y) / rect.Height : 0.0f;
    return {uv.X + u * uv.Width, uv.Y + v * uv.Height};
}

// Where a ray from `c` (inside or on the rectangle) leaves it.
glm::vec2 Exit(const Rect& r, glm::vec2 c, float degrees) {
    const glm::vec2 d(std::cos(degrees * kDeg), std::sin(degrees * kDeg));
    float t = 1e30f;
    // Near-zero components count as parallel to a side. At 90 degrees the float cosine is about
    // -4e-8; without the threshold, a ray going up from a point on the left edge would meet that
    // edge at t = 0 and stop there.
    if (d.x > 1e-6f) t = std::min(t, (r.XMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.XMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.YMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.YMin() - c.y) / d.y);
    if (t > 1e29f) t = 0.0f;
    return c + d * t;
}

// A pie slice of the rectangle from `c`: from direction `start` through `sweep` degrees
// (negative: clockwise), as a triangle fan.
void AddSector(UIMesh& mesh, const Rect& rect, const Rect& uv, Color col, glm::vec2 c, float start,
               float sweep) {
    if (std::abs(sweep) <= 1e-4f) return;
    const float dir = sweep < 0.0f ? -1.0f : 1.0f;
    const float extent = std::min(std::abs(sweep), 360.0f);
    // Corners strictly inside the sweep, by angle from the start along the sweep.
    std::array<std::pair<float, glm::vec2>, 4> corners;
    int n = 0;
    const glm::vec2 all[4] = {{rect.XMin(), rect.YMin()},
                              {rect.XMin(), rect.YMax()},
                              {rect.XMax(), rect.YMax()},
                              {rect.XMax(), rect.YMin()}};
    for (const glm::vec2& k : all) {
        const glm::vec2 d = k - c;
        // A corner that is the fan's own centre has no direction.
        if (glm::length(d) < 1e-4f) continue;
        // The angle from the start, measured along the sweep and brought into 0..360. Clockwise
        // from -90, the bottom-left corner of a centred square at -135 gives 45, while the
        // bottom-right at -45 gives -45, which becomes 315.
        float rel = (std::atan2(d.y, d.x) / kDeg - start) * dir;
        rel = std::fmod(rel, 360.0f);
        if (rel < 0.0f) rel += 360.0f;
        // Corners on the first or last ray are left out, since Exit supplies those rim points.
        if (rel > 1e-3f && rel < extent - 1e-3f) corners[static_cast<size_t>(n++)] = {rel, k};
    }
    // At most four: an insertion sort, which is what the general sort does for so few (and the
    // compiler cannot see through its large-range branch, which it then warns about).
    for (int i = 1; i < n; ++i)
        for (auto j = static_cast<size_t>(i); j > 0 && corners[j].first < corners[j - 1].first; --j)
            std::swap(corners[j], corners[j - 1]);
    const int32_t centre = mesh.AddVertex(c, UVAt(rect, uv, c), col);
    glm::vec2 prevPos = Exit(rect, c, start);
    int32_t prev = mesh.AddVertex(prevPos, UVAt(rect, uv, prevPos), col);
    auto step = [&](glm::vec2 p) {
        const int32_t cur = mesh.AddVertex(p, UVAt(rect, uv, p), col);
        mesh.AddTriangle(centre, prev, cur);
        prev = cur;
    };
    // The rim turns at the corners; without these points a triangle would cut straight across and
    // lose the area near them. A clockwise quarter of a centred square from the bottom passes the
    // bottom-left corner and gives two triangles.
    for (int i = 0; i < n; ++i) step(corners[static_cast<size_t>(i)].second);
    step(Exit(rect, c, start + dir * extent));
}

}  // namespace

// AddFilled relies on this range. The registered FillAmount property uses this setter too.
void Image::SetFillAmount(float v) { _fillAmount = std::clamp(v, 0.0f, 1.0f); }

const Texture* Image::MainTexture() const {
    if (SpriteAsset && SpriteAsset->GetTexture()) return SpriteAsset->GetTexture().get();
    return Graphic::MainTexture();
}

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !SpriteAsset) return;
    const glm::vec2 size = SpriteAsset->PixelSize();
    // Goes through the current anchors, so the size also comes out right on a stretched node.
    rt->SetSizeWithCurrentAnchors(0, size.x);
    rt->SetSizeWithCurrentAnchors(1, size.y);
}

Rect Image::Fit(const Rect& rect) const {
    if (!PreserveAspect || !SpriteAsset) return rect;
    const glm::vec2 s = SpriteAsset->PixelSize();
    if (s.x <= 0 || s.y <= 0 || rect.Width <= 0 || rect.Height <= 0) return rect;
    const float spriteAspect = s.x / s.y;
    const float rectAspect = rect.Width / rect.Height;
    Rect r = rect;
    // A 200 x 100 sprite in a 100 x 100 rectangle has aspect 2 against 1, so it keeps the width,
    // gets height 50 and moves up 25 to stay centred.
    if (spriteAspect > rectAspect) {
        r.Height = rect.Width / spriteAspect;
        r.Y = rect.Y + (rect.Height - r.Height) * 0.5f;
    } else {
        r.Width = rect.Height * spriteAspect;
        r.X = rect.X + (rect.Width - r.Width) * 0.5f;
    }
    return r;
}

void Image::PopulateMesh(UIMesh& mesh, const Rect& rect) {
    const Color c = DrawColor();
    const Rect uv = SpriteAsset ? SpriteAsset->UV() : Rect(0, 0, 1, 1);
    if (SpriteAsset && SpriteAsset->PixelSize().x > 0) {
        // Vector art is rasterised for the size it is drawn at.
        const glm::vec3 scale = GetTransform().LossyScale();
        // Drawn size over sprite size, on the axis that needs more: a sprite 64 wide over a width
        // of 128 at scale 1.5 asks for 3, unless the height asks for more.
        const float onScreen =
            std::max(rect.Width * std::abs(scale.x) / SpriteAsset->PixelSize().x,
                     rect.Height * std::abs(scale.y) / std::max(1.0f, SpriteAsset->PixelSize().y));
        // Sliced borders keep their size as the rectangle grows, so only the node's scale counts
        // for them.
        if (Type != EImageType::Sliced)
            SpriteAsset->EnsureResolution(onScreen);
        else
            SpriteAsset->EnsureResolution(std::abs(scale.y));
    }
    switch (Type) {
        case EImageType::Simple:
            AddSimple(mesh, Fit(rect), uv, c);
            break;
        case EImageType::Sliced:
            // PreserveAspect is not applied in this mode, even in the fallback to a plain quad.
            if (SpriteAsset && SpriteAsset->HasBorder())
                AddSliced(mesh, rect, uv, c);
            else
                AddSimple(mesh, rect, uv, c);
            break;
        case EImageType::Filled:
            AddFilled(mesh, Fit(rect), uv, c);
            break;
    }
}

void Image::AddSimple(UIMesh& mesh, Rect rect, const Rect& uv, Color c) const { mesh.AddQuad(rect, uv, c); }

void Image::AddSliced(UIMesh& mesh, const Rect& rect, const Rect& uv, Color c) const {
    const glm::vec4 b = SpriteAsset->Border();  // left, bottom, right, top
    const glm::vec2 px = SpriteAsset->PixelSize();
    float l = b.x, bo = b.y, r = b.z, t = b.w;
    // Borders wider than the rectangle shrink together.
    if (l + r > rect.Width && l + r > 0) {
        // Left and right borders of 30 in a width of 40 give k = 2/3 and become 20 each, leaving
        // no centre column.
        const float k = rect.Width / (l + r);
        l *= k, r *= k;
    }
    if (bo + t > rect.Height && bo + t > 0) {
        const float k = rect.Height / (bo + t);
        bo *= k, t *= k;
    }
    const float xs[4] = {rect.XMin(), rect.XMin() + l, rect.XMax() - r, rect.XMax()};
    const float ys[4] = {rect.YMin(), rect.YMin() + bo, rect.YMax() - t, rect.YMax()};
    // Texture cuts use the full borders, not the shrunk ones, so a shrunk border still shows its
    // whole artwork. A 16-pixel border in a 64-pixel sprite takes a quarter of the UV width.
    const float us[4] = {uv.XMin(), uv.XMin() + uv.Width * b.x / std::max(px.x, 1.0f),
                         uv.XMax() - uv.Width * b.z / std::max(px.x, 1.0f), uv.XMax()};
    const float vs[4] = {uv.YMin(), uv.YMin() + uv.Height * b.y / std::max(px.y, 1.0f),
                         uv.YMax() - uv.Height * b.w / std::max(px.y, 1.0f), uv.YMax()};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !FillCenter) continue;
            const Rect p(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
            // Drops the cells of a zero border, and the middle ones when the borders use up the
            // rectangle.
            if (p.Width <= 0.0f || p.Height <= 0.0f) continue;
            mesh.AddQuad(p, Rect(us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]), c);
        }
    }
}

void Image::AddFilled(UIMesh& mesh, Rect rect, const Rect& uv, Color c) const {
    const float f = _fillAmount;
    if (f <= 0.0f) return;
    switch (FillMethod) {
        case EFillMethod::Horizontal: {
            Rect p = rect, q = uv;
            p.Width = rect.Width * f;
            q.Width = uv.Width * f;
            // Both rectangles move to the far edge together: a width of 200 at 0.25 leaves 50
            // units at the right, showing the last quarter of the texture.
            if (FillOrigin == 1) p.X = rect.XMax() - p.Width, q.X = uv.XMax() - q.Width;
            mesh.AddQuad(p, q, c);
            return;
        }
        case EFillMethod::Vertical: {
            Rect p = rect, q = uv;
            p.Height = rect.Height * f;
            q.Height = uv.Height * f;
            if (FillOrigin == 1) p.Y = rect.YMax() - p.Height, q.Y = uv.YMax() - q.Height;
            mesh.AddQuad(p, q, c);
            return;
        }
        default:
            break;
    }
    if (f >= 1.0f) {
        mesh.AddQuad(rect, uv, c);
        return;
    }
    const float cw = FillClockwise ? -1.0f : 1.0f;
    // Brings the origin into 0..3, negatives included: 5 becomes 1 and -1 becomes 3.
    const int o = ((FillOrigin % 4) + 4) % 4;
    if (FillMethod == EFillMethod::Radial360) {
        const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
        AddSector(mesh, rect, uv, c, rect.Center(), starts[o], cw * 360.0f * f);
    } else if (FillMethod == EFillMethod::Radial180) {
        const glm::vec2 centres[4] = {{rect.Center().x, rect.YMin()},
                                      {rect.XMin(), rect.Center().y},
                                      {rect.Center().x, rect.YMax()},
                                      {rect.XMax(), rect.Center().y}};
        const float inward[4] = {90.0f, 0.0f, -90.0f, 180.0f};
        // Starts along the edge, a quarter turn from the inward direction. From the bottom,
        // clockwise, that is 90 + 90 = 180 (left), and a fill of 0.5 sweeps -90 to point up,
        // covering the left half.
        AddSector(mesh, rect, uv, c, centres[o], inward[o] - cw * 90.0f, cw * 180.0f * f);
    } else {
        const glm::vec2 corners[4] = {{rect.XMin(), rect.YMin()},
                                      {rect.XMin(), rect.YMax()},
                                      {rect.XMax(), rect.YMax()},
                                      {rect.XMax(), rect.YMin()}};
        const float bisector[4] = {45.0f, -45.0f, -135.0f, 135.0f};
        // Starts half the corner's angle back from its bisector: bottom-left, clockwise, begins at
        // 45 + 45 = 90, up the left edge, and turns towards 0.
        AddSector(mesh, rect, uv, c, corners[o], bisector[o] - cw * 45.0f, cw * 90.0f * f);
    }
}

void Image::RegisterFields() {
    // These numbers must match the declaration order of the enums in the header.
    TypeRegistry::RegisterEnum<EImageType>("Engine.EImageType",
                                           {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}});
    TypeRegistry::RegisterEnum<EFillMethod>(
        "Engine.EFillMethod",
        {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});
    TypeRegistry::Register<Image, Graphic>("Engine.Image")
        .Field("Sprite", &Image::SpriteAsset)
        .Field("Type", &Image::Type)
        .Field("PreserveAspect", &Image::PreserveAspect)
        .Field("FillCenter", &Image::FillCenter)
        .Field("FillMethod", &Image::FillMethod)
        .Field("FillOrigin", &Image::FillOrigin)
        .Field("FillClockwise", &Image::FillClockwise)
        .Property<float>("FillAmount", &Image::FillAmount, &Image::SetFillAmount);
}

}  // namespace Engine
