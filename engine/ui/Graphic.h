#pragma once
// Graphic: the base of everything the UI draws (images, texts) and of pointer targets. A graphic
// fills a mesh in its node's own space (the RectTransform's rectangle), which mesh effects on the
// same node may rewrite before it is drawn; the canvas then draws it in hierarchy order.
//
// A graphic with RaycastTarget set catches the pointer over its rectangle (even where it draws
// nothing) when its canvas has a GraphicRaycaster.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/anim/TweenTargets.h"
#include "engine/core/Component.h"
// Callers of GetComponent<T>() on widgets need its body, which lives with SceneObject.
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace Engine {

class RectTransform;
class Texture;

// A mesh vertex: position in the graphic's local space, texture coordinates normalised with (0,0)
// at the texture's bottom-left, colour.
struct UIVertex {
    glm::vec2 Position{0.0f};
    glm::vec2 UV{0.0f};
    Color Tint = Color::White();
};

// Triangles in the graphic's local space: every three indices make one.
struct UIMesh {
    std::vector<UIVertex> Vertices;
    std::vector<int32_t> Indices;

    void Clear() {
        Vertices.clear();
        Indices.clear();
    }
    // Appends a quad (lower-left, upper-left, upper-right, lower-right order of corners).
    void AddQuad(const Rect& pos, const Rect& uv, Color color);
    void AddTriangle(int32_t a, int32_t b, int32_t c) {
        Indices.push_back(a), Indices.push_back(b), Indices.push_back(c);
    }
    int32_t AddVertex(glm::vec2 pos, glm::vec2 uv, Color color) {
        Vertices.push_back({pos, uv, color});
        return static_cast<int32_t>(Vertices.size() - 1);
    }
};

// A component that rewrites the mesh of the graphic on its node (colour gradient, outline, shadow).
// Runs each time the graphic is built, in component order, while enabled.
class BaseMeshEffect : public Component {
public:
    virtual void ModifyMesh(UIMesh& mesh) = 0;
};

class Graphic : public Component, public IColorTarget, public IAlphaTarget {
public:
    Color GetColor() const override { return _color; }
    void SetColor(Color c) override { _color = c; }
    float GetAlpha() const override { return _color.A; }
    void SetAlpha(float a) override { SetColor(_color.WithAlpha(a)); }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    // A multiplier that selectables use for their state tint; kept apart from the colour so a
    // designer's colour survives hover and press.
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }
    // Opacity used by toggles to show or hide their check mark without touching the colour.
    float AlphaMultiplier() const { return _alphaMultiplier; }
    void SetAlphaMultiplier(float a) { _alphaMultiplier = a; }
    // The colour the mesh is built with: colour × tint × alpha multiplier.
    Color DrawColor() const;

    RectTransform* GetRectTransform() const;
    // The texture the mesh samples; the white texture for plain colour.
    virtual const Texture* MainTexture() const;
    // Builds the mesh into `out` (cleared first): PopulateMesh, then every enabled mesh effect.
    void BuildMesh(UIMesh& out);
    // Whether a world point (screen pixels) hits this graphic.
    virtual bool Raycast(glm::vec2 worldPoint) const;

    // Fields in content: "Color", "RaycastTarget".
    static void RegisterFields();

protected:
    // Fills the mesh for `rect` (the node's own rectangle). Default: a quad in DrawColor().
    virtual void PopulateMesh(UIMesh& mesh, const Rect& rect);

private:
    Color _color = Color::White();
    Color _tint = Color::White();
    float _alphaMultiplier = 1.0f;
    bool _raycastTarget = true;
    std::vector<BaseMeshEffect*> _effects;  // scratch, reused
};

// A graphic that draws nothing but still catches the pointer: a click area over transparent parts.
class NonDrawingGraphic : public Graphic {
protected:
    void PopulateMesh(UIMesh& mesh, const Rect& rect) override;
};

// Copies of the mesh behind it, offset and in another colour. An outline is four of them.
class Shadow : public BaseMeshEffect {
public:
    Color EffectColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 EffectDistance{1.0f, -1.0f};
    bool UseGraphicAlpha = true;
    void ModifyMesh(UIMesh& mesh) override;

protected:
    // Puts one recoloured copy of the mesh per offset behind the original.
    void AddCopiesBehind(UIMesh& mesh, const glm::vec2* offsets, int count) const;
};

class Outline : public Shadow {
public:
    void ModifyMesh(UIMesh& mesh) override;
};

}  // namespace Engine
