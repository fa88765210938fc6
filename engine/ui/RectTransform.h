#pragma once
// A Transform for UI nodes: a rectangle placed relative to its parent's rectangle.
//
// The anchors (AnchorMin, AnchorMax, normalised in the parent's rectangle) mark a reference area
// in the parent; SizeDelta is how much bigger than that area this rectangle is, and
// AnchoredPosition is where the pivot sits relative to the anchors' reference point (the point of
// the anchor area at this node's pivot). OffsetMin and OffsetMax are the same placement seen as
// the distances of the lower-left and upper-right corners from the anchor area's corners.
//
// Units are reference pixels of the canvas; y points up. The node's local position follows from
// these values and the parent rectangle; layout keeps it up to date. Writing the local position
// directly (a tween, say) moves AnchoredPosition by the same amount.

#include <glm/glm.hpp>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Engine {

class RectTransform : public Transform {
public:
    RectTransform() = default;

    glm::vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 v);
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 v);
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 v);
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 v);
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 v);
    glm::vec2 OffsetMin() const;
    void SetOffsetMin(glm::vec2 v);
    glm::vec2 OffsetMax() const;
    void SetOffsetMax(glm::vec2 v);
    // Sets the size along one axis (0: x, 1: y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Stretches over the parent: anchors (0,0)-(1,1), both offsets zero.
    void Stretch();

    // The rectangle in this node's own space: its lower-left corner is -pivot * size.
    Rect GetRect() const;
    glm::vec2 Size() const { return GetRect().Size(); }
    // The rectangle in world space (axis-aligned bounds of the transformed corners). For UI under a
    // screen canvas, world space is screen pixels with the origin bottom-left.
    Rect WorldRect() const;
    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(glm::vec3 out[4]) const;
    // Whether a world point lies inside the rectangle.
    bool Contains(glm::vec2 worldPoint) const;

    // Brings the local position in line with the placement values and the parent's rectangle;
    // then its children. The UI system calls it from each canvas root every frame.
    void UpdateLayout();

private:
    Rect ParentRect() const;
    void ApplyPosition();
    void SyncFromLocal() const;

    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    mutable glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
    // The local x, y that layout wrote last; a different local position means someone else moved
    // the node, and AnchoredPosition takes the difference.
    mutable glm::vec2 _written{0.0f};
};

}  // namespace Engine
