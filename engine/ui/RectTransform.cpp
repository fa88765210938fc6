/*
 * Places a node relative to anchors on its parent's rectangle and answers questions about the
 * resulting shape. Sizes are worked out on request by walking up the parents, while positions are
 * written into the Transform by ApplyPosition. _written holds the last position seen or written
 * here, and SyncFromLocal compares against it to turn outside moves of the Transform into changes
 * of _anchoredPosition.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace Engine {

namespace {
glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, glm::vec2 t) { return a + (b - a) * t; }
}  // namespace

Rect RectTransform::ParentRect() const {
    if (const auto* p = dynamic_cast<const RectTransform*>(Parent())) return p->GetRect();
    return Rect();
}

Rect RectTransform::GetRect() const {
    const Rect parent = ParentRect();
    // The parent's span between the anchors plus _sizeDelta: parent width 800, anchors 0 to 1 and
    // a delta of -20 give 780. The pivot is the local origin, so at pivot 0.5 the left edge is
    // -390.
    const glm::vec2 size = parent.Size() * (_anchorMax - _anchorMin) + _sizeDelta;
    return Rect(-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y);
}

void RectTransform::SyncFromLocal() const {
    const glm::vec2 local(LocalPosition());
    if (local != _written) {
        // If 10 was written and the Transform is now at 15, the anchored position grows by 5.
        _anchoredPosition += local - _written;
        _written = local;
    }
}

glm::vec2 RectTransform::AnchoredPosition() const {
    SyncFromLocal();
    return _anchoredPosition;
}

void RectTransform::ApplyPosition() {
    SyncFromLocal();
    const Rect parent = ParentRect();
    const glm::vec2 parentMin(parent.X, parent.Y);
    const glm::vec2 anchorLo = parentMin + parent.Size() * _anchorMin;
    const glm::vec2 anchorHi = parentMin + parent.Size() * _anchorMax;
    const glm::vec2 target = Lerp(anchorLo, anchorHi, _pivot) + _anchoredPosition;
    // Recorded so that the next sync does not take this write for an outside move.
    _written = target;
    const glm::vec3& current = LocalPosition();
    if (current.x != target.x || current.y != target.y) SetLocalPosition(glm::vec3(target, current.z));
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    SyncFromLocal();
    _anchorMin = v;
    ApplyPosition();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    SyncFromLocal();
    _anchorMax = v;
    ApplyPosition();
}

void RectTransform::SetPivot(glm::vec2 v) {
    SyncFromLocal();
    _pivot = v;
    ApplyPosition();
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    // A pending outside move must be absorbed before the assignment; ApplyPosition would otherwise
    // add it to the new value.
    SyncFromLocal();
    _anchoredPosition = v;
    ApplyPosition();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    SyncFromLocal();
    _sizeDelta = v;
    ApplyPosition();
    // Children placed by anchors move with this node's size.
    for (Transform* c : Children())
        if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->UpdateLayout();
}

glm::vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - _sizeDelta * _pivot; }

glm::vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + _sizeDelta * (glm::vec2(1.0f) - _pivot);
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    const glm::vec2 offset = v - OffsetMin();
    // Keeps the opposite corner still: at pivot 0.5 a move of 10 shrinks the size by 10 and shifts
    // the anchored position by 5, so OffsetMax is unchanged.
    _sizeDelta -= offset;
    SetAnchoredPosition(AnchoredPosition() + offset * (glm::vec2(1.0f) - _pivot));
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 offset = v - OffsetMax();
    _sizeDelta += offset;
    SetAnchoredPosition(AnchoredPosition() + offset * _pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const int a = std::clamp(axis, 0, 1);
    const Rect parent = ParentRect();
    glm::vec2 sd = _sizeDelta;
    // Takes off what the anchors already give: size 300 with anchors 0 to 0.5 on a parent 800 wide
    // needs a delta of -100.
    sd[a] = size - parent.Size()[a] * (_anchorMax[a] - _anchorMin[a]);
    SetSizeDelta(sd);
}

void RectTransform::Stretch() {
    SyncFromLocal();
    _anchorMin = glm::vec2(0.0f);
    _anchorMax = glm::vec2(1.0f);
    _anchoredPosition = glm::vec2(0.0f);
    _sizeDelta = glm::vec2(0.0f);
    ApplyPosition();
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    const Rect r = GetRect();
    out[0] = TransformPoint({r.XMin(), r.YMin(), 0.0f});
    out[1] = TransformPoint({r.XMin(), r.YMax(), 0.0f});
    out[2] = TransformPoint({r.XMax(), r.YMax(), 0.0f});
    out[3] = TransformPoint({r.XMax(), r.YMin(), 0.0f});
}

Rect RectTransform::WorldRect() const {
    // The result is the upright box around the corners: a 100 x 100 square turned by 45 degrees
    // gives about 141 x 141.
    glm::vec3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool RectTransform::Contains(glm::vec2 worldPoint) const {
    // Testing in local space follows the node's rotation, where WorldRect would also take in the
    // empty corners of its box.
    const glm::vec3 local = InverseTransformPoint(glm::vec3(worldPoint, 0.0f));
    return GetRect().Contains(glm::vec2(local));
}

void RectTransform::UpdateLayout() {
    ApplyPosition();
    // A plain Transform child ends the walk, so rectangles below it are not reached.
    for (Transform* c : Children())
        if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->UpdateLayout();
}

}  // namespace Engine
