/*
 * Builds the triangles of a UI element and lets effects rewrite them. BuildMesh clears the mesh,
 * has the virtual PopulateMesh fill it for the node's rectangle, then passes it through the
 * enabled effects one after another, so each works on the output of those before it. Shadow and
 * Outline both add recoloured copies through AddCopiesBehind. The hit test here uses the rectangle
 * and does not look at the mesh.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void UIMesh::AddQuad(const Rect& pos, const Rect& uv, Color color) {
    // Indices count from the vertices already there: with 4 present, the triangles are 4,5,6 and
    // 6,7,4.
    const int32_t base = static_cast<int32_t>(Vertices.size());
    Vertices.push_back({{pos.XMin(), pos.YMin()}, {uv.XMin(), uv.YMin()}, color});
    Vertices.push_back({{pos.XMin(), pos.YMax()}, {uv.XMin(), uv.YMax()}, color});
    Vertices.push_back({{pos.XMax(), pos.YMax()}, {uv.XMax(), uv.YMax()}, color});
    Vertices.push_back({{pos.XMax(), pos.YMin()}, {uv.XMax(), uv.YMin()}, color});
    AddTriangle(base, base + 1, base + 2);
    AddTriangle(base + 2, base + 3, base);
}

Color Graphic::DrawColor() const {
    Color c = _color * _tint;
    c.A *= _alphaMultiplier;
    return c;
}

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

const Texture* Graphic::MainTexture() const { return Texture::White().get(); }

void Graphic::PopulateMesh(UIMesh& mesh, const Rect& rect) {
    mesh.AddQuad(rect, Rect(0, 0, 1, 1), DrawColor());
}

void Graphic::BuildMesh(UIMesh& out) {
    out.Clear();
    const RectTransform* rt = GetRectTransform();
    PopulateMesh(out, rt ? rt->GetRect() : Rect());
    _effects.clear();
    GetSceneObject().GetComponents(_effects);
    for (BaseMeshEffect* e : _effects)
        if (e->Enabled() && !e->IsDestroyed()) e->ModifyMesh(out);
}

bool Graphic::Raycast(glm::vec2 worldPoint) const {
    const RectTransform* rt = GetRectTransform();
    return rt && rt->Contains(worldPoint);
}

void Graphic::RegisterFields() {
    TypeRegistry::Register<Graphic, Component>("Engine.Graphic")
        .Property<Color>("Color", &Graphic::GetColor, &Graphic::SetColor)
        .Property<bool>("RaycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget);
}

// Effects still run afterwards, but AddCopiesBehind leaves an empty mesh alone.
void NonDrawingGraphic::PopulateMesh(UIMesh& mesh, const Rect& /*rect*/) { mesh.Clear(); }

// Later indices draw on top, so the copies take the front slots. One copy of a quad (n = 4, m = 6)
// moves the original to vertices 4..7 and indices 6..11, and the copy fills 0..3 and 0..5.
void Shadow::AddCopiesBehind(UIMesh& mesh, const glm::vec2* offsets, int count) const {
    const size_t n = mesh.Vertices.size();
    const size_t m = mesh.Indices.size();
    if (n == 0 || count <= 0) return;
    const size_t k = static_cast<size_t>(count);
    mesh.Vertices.resize(n * (k + 1));
    mesh.Indices.resize(m * (k + 1));
    // The original moves to the end so that it draws over its copies.
    std::copy(mesh.Vertices.begin(), mesh.Vertices.begin() + static_cast<ptrdiff_t>(n),
              mesh.Vertices.begin() + static_cast<ptrdiff_t>(n * k));
    for (size_t j = 0; j < m; ++j) mesh.Indices[m * k + j] = mesh.Indices[j] + static_cast<int32_t>(n * k);
    for (size_t c = 0; c < k; ++c) {
        for (size_t i = 0; i < n; ++i) {
            // Read from the moved original, since the first copy overwrites slots 0..n-1.
            UIVertex v = mesh.Vertices[n * k + i];
            v.Position += offsets[c];
            Color col = EffectColor;
            // A vertex at alpha 0.5 under an effect alpha of 0.5 gives a copy at 0.25, so the
            // copies fade with the graphic.
            if (UseGraphicAlpha) col.A *= v.Tint.A;
            v.Tint = col;
            mesh.Vertices[n * c + i] = v;
        }
        for (size_t j = 0; j < m; ++j)
            mesh.Indices[m * c + j] =
                mesh.Indices[m * k + j] - static_cast<int32_t>(n * k) + static_cast<int32_t>(n * c);
    }
}

void Shadow::ModifyMesh(UIMesh& mesh) { AddCopiesBehind(mesh, &EffectDistance, 1); }

void Outline::ModifyMesh(UIMesh& mesh) {
    const glm::vec2 d = EffectDistance;
    // All four sign pairs are used, so the sign of EffectDistance does not change the shape. A
    // quad grows to 20 vertices.
    const glm::vec2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    AddCopiesBehind(mesh, offsets, 4);
}

}  // namespace Engine
