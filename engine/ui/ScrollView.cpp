/*
 * Dragging moves a content rectangle through its anchored position, and a late-frame step springs
 * or glides it once the pointer lets go. Both ask CalculateOffset how far the content would leave
 * a gap inside the viewport, then write through SetContentAnchoredPosition, which honours the axis
 * flags and raises the change event. Bounds are compared in the viewport's space, so scale between
 * content and viewport is accounted for. While a drag runs, the late frame only measures velocity;
 * after release that velocity drives the glide.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// Turns a pull past the edge into a smaller one with the same sign, which approaches viewSize but
// never reaches it. With a view of 200, a pull of 100 gives (1 - 1 / 1.275) * 200, about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

// Critically damped spring toward `target` (the usual smooth-damp step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // A zero smoothTime would divide by zero in omega.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step passed the target, from either side. Landing exactly on it and dropping
    // the velocity prevents oscillation.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

}  // namespace

// Null when no Viewport is set and the node's own transform is not a RectTransform, so callers
// must check.
RectTransform* ScrollView::ViewRectTransform() const {
    if (RectTransform* v = Viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(&GetTransform());
}

Rect ScrollView::ViewBounds() const {
    const RectTransform* v = ViewRectTransform();
    return v ? v->GetRect() : Rect();
}

// Takes the content's world corners into the viewport's space and bounds them there, which also
// covers scaled or rotated content.
Rect ScrollView::ContentBounds() const {
    const RectTransform* c = Content.Get();
    const RectTransform* v = ViewRectTransform();
    if (!c || !v) return Rect();
    glm::vec3 corners[4];
    c->GetWorldCorners(corners);
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const auto& w : corners) {
        const glm::vec2 p(v->InverseTransformPoint(w));
        lo = glm::min(lo, p), hi = glm::max(hi, p);
    }
    Rect b(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    // Content smaller than the view: widen its bounds around its pivot so it can't move.
    const Rect view = ViewBounds();
    const glm::vec2 pivot = c->Pivot();
    for (int a = 0; a < 2; ++a) {
        // A view 200 wide and content 120 wide differ by 80; with pivot 0.5 the left edge moves
        // out by 40 and the width becomes 200, leaving no hidden part to scroll.
        const float diff = view.Size()[a] - b.Size()[a];
        if (diff <= 0.0f) continue;
        if (a == 0)
            b.X -= diff * pivot.x, b.Width += diff;
        else
            b.Y -= diff * pivot.y, b.Height += diff;
    }
    return b;
}

// Returns the correction that closes a gap at an edge if the content were first moved by `delta`.
// Zero means no gap, a disabled axis or unrestricted movement.
glm::vec2 ScrollView::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (MovementType == EMovementType::Unrestricted) return offset;
    const Rect view = ViewBounds();
    const Rect content = ContentBounds();
    const bool axis[2] = {Horizontal, Vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axis[a]) continue;
        const float lo = (a == 0 ? content.XMin() : content.YMin()) + delta[a];
        const float hi = (a == 0 ? content.XMax() : content.YMax()) + delta[a];
        const float vlo = a == 0 ? view.XMin() : view.YMin();
        const float vhi = a == 0 ? view.XMax() : view.YMax();
        // The widened bounds are at least as large as the view, so both edges can't show a gap at
        // once and one branch is enough. A content edge at 30 against a view edge at 0 gives -30.
        if (lo > vlo)
            offset[a] = vlo - lo;
        else if (hi < vhi)
            offset[a] = vhi - hi;
    }
    return offset;
}

// Reads how much of the hidden length lies below or left of the view. With a view from 0 to 200
// and content from -150 to 350, 300 is hidden and the result is 150 / 300 = 0.5.
glm::vec2 ScrollView::NormalizedPosition() const {
    const Rect view = ViewBounds();
    const Rect content = ContentBounds();
    glm::vec2 out(0.0f);
    for (int a = 0; a < 2; ++a) {
        const float hidden = content.Size()[a] - view.Size()[a];
        const float vlo = a == 0 ? view.XMin() : view.YMin();
        const float clo = a == 0 ? content.XMin() : content.YMin();
        if (hidden <= 0.0f)
            out[a] = vlo > clo ? 1.0f : 0.0f;
        else
            out[a] = (vlo - clo) / hidden;
    }
    return out;
}

void ScrollView::SetNormalizedPosition(glm::vec2 v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

// Inverse of NormalizedPosition on one axis: finds where the content's lower edge must be and
// shifts the anchored position by the difference. The value is not clamped, so one outside 0 to 1
// asks for a place past an edge.
void ScrollView::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = Content.Get();
    if (!c) return;
    const Rect view = ViewBounds();
    const Rect content = ContentBounds();
    const float hidden = content.Size()[axis] - view.Size()[axis];
    const float vlo = axis == 0 ? view.XMin() : view.YMin();
    const float clo = axis == 0 ? content.XMin() : content.YMin();
    const float target = vlo - value * hidden;
    const float delta = target - clo;
    // Differences this small are rounding noise and would only cause needless moves and events.
    if (std::abs(delta) < 0.001f) return;
    glm::vec2 p = c->AnchoredPosition();
    p[axis] += delta;
    SetContentAnchoredPosition(p);
}

// Drag, glide and normalised setters all end here, so a disabled axis keeps its present coordinate
// whatever they computed. A move that leaves the normalised position unchanged raises no event.
void ScrollView::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* c = Content.Get();
    if (!c) return;
    if (!Horizontal) position.x = c->AnchoredPosition().x;
    if (!Vertical) position.y = c->AnchoredPosition().y;
    if (position == c->AnchoredPosition()) return;
    c->SetAnchoredPosition(position);
    const glm::vec2 n = NormalizedPosition();
    if (n != _lastReported) {
        // Stored before the call, so a handler that scrolls again compares against the value it
        // was just given.
        _lastReported = n;
        OnValueChanged.Invoke(n);
    }
}

// Takes the screen point as a world point at z = 0. `out` is left unwritten when this returns
// false.
bool ScrollView::LocalPointer(glm::vec2 screen, glm::vec2& out) const {
    const RectTransform* v = ViewRectTransform();
    if (!v) return false;
    out = glm::vec2(v->InverseTransformPoint(glm::vec3(screen, 0.0f)));
    return true;
}

// A press stops a running glide even if no drag follows.
void ScrollView::OnInitializePotentialDrag(PointerEventData& /*data*/) { _velocity = glm::vec2(0.0f); }

void ScrollView::OnBeginDrag(PointerEventData& data) {
    RectTransform* c = Content.Get();
    if (!c || !IsActiveAndEnabled()) return;
    // From the press, so the distance of the drag threshold is not lost.
    if (!LocalPointer(data.PressPosition, _pointerStart)) return;
    _contentStart = c->AnchoredPosition();
    _dragging = true;
}

void ScrollView::OnDrag(PointerEventData& data) {
    RectTransform* c = Content.Get();
    if (!_dragging || !c || !IsActiveAndEnabled()) return;
    glm::vec2 local;
    if (!LocalPointer(data.Position, local)) return;
    // Measured from the drag's start instead of the last event, so the content stays under the
    // pointer and clamping errors don't build up.
    glm::vec2 position = _contentStart + (local - _pointerStart);
    // The bounds describe the content where it is now, hence the difference from its present
    // position and not the absolute target.
    const glm::vec2 offset = CalculateOffset(position - c->AnchoredPosition());
    position += offset;
    // `offset` has already brought the content back to the edge; subtracting the damped pull lets
    // it out again part of the way. An offset of -100 in a view of 200 leaves it about 43 past the
    // edge.
    if (MovementType == EMovementType::Elastic) {
        const Rect view = ViewBounds();
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0.0f) position[a] -= RubberDelta(offset[a], view.Size()[a]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollView::OnEndDrag(PointerEventData& /*data*/) { _dragging = false; }

void ScrollView::OnStart() {
    if (RectTransform* v = ViewRectTransform(); v && !v->GetSceneObject().GetComponent<RectMask2D>())
        v->GetSceneObject().AddComponent<RectMask2D>();
    if (RectTransform* c = Content.Get()) _prevPosition = c->AnchoredPosition();
    // Recorded without an event, so the starting position is not reported as a change.
    _lastReported = NormalizedPosition();
}

// Clears the drag and velocity so that enabling the view again doesn't resume an old movement.
void ScrollView::OnDisabled() {
    _dragging = false;
    _velocity = glm::vec2(0.0f);
}

void ScrollView::OnLateFrame() {
    RectTransform* c = Content.Get();
    if (!c) return;
    const float dt = Time::DeltaTime();
    // With time stopped nothing should move, and the velocity below divides by dt.
    if (dt <= 0.0f) return;
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!_dragging && (offset != glm::vec2(0.0f) || _velocity != glm::vec2(0.0f))) {
        glm::vec2 position = c->AnchoredPosition();
        for (int a = 0; a < 2; ++a) {
            // Past an edge the spring takes over from inertia and starts with the velocity the
            // content already has. Its target is the position that closes the gap.
            if (MovementType == EMovementType::Elastic && offset[a] != 0.0f) {
                float v = _velocity[a];
                position[a] = SmoothDamp(position[a], position[a] + offset[a], v, Elasticity, dt);
                if (std::abs(v) < 1.0f) v = 0.0f;
                _velocity[a] = v;
            } else if (Inertia) {
                // The power of dt makes the slowdown independent of frame rate: at 0.135, a
                // velocity of 1000 is 135 after one second however many frames that took.
                _velocity[a] *= std::pow(DecelerationRate, dt);
                if (std::abs(_velocity[a]) < 1.0f) _velocity[a] = 0.0f;
                position[a] += _velocity[a] * dt;
            } else {
                _velocity[a] = 0.0f;
            }
        }
        // The glide above may have stepped past an edge, so the new position is checked again
        // before it is written.
        if (MovementType == EMovementType::Clamped)
            position += CalculateOffset(position - c->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (_dragging && Inertia) {
        // Blends the content's measured speed into the velocity, by a fifth at dt 0.02 and
        // entirely from 0.1 s up. One uneven frame before release therefore doesn't decide the
        // glide.
        const glm::vec2 fresh = (c->AnchoredPosition() - _prevPosition) / dt;
        _velocity = _velocity + (fresh - _velocity) * std::min(1.0f, dt * 10.0f);
    }
    // Updated on frames without a drag too, so the first velocity sample of a new drag doesn't
    // include earlier movement.
    _prevPosition = c->AnchoredPosition();
}

void ScrollView::RegisterFields() {
    // The numbers must match the declaration order of EMovementType.
    TypeRegistry::RegisterEnum<EMovementType>("Engine.EMovementType",
                                              {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});
    TypeRegistry::Register<ScrollView, Component>("Engine.ScrollView")
        .Field("Content", &ScrollView::Content)
        .Field("Viewport", &ScrollView::Viewport)
        .Field("Horizontal", &ScrollView::Horizontal)
        .Field("Vertical", &ScrollView::Vertical)
        .Field("MovementType", &ScrollView::MovementType)
        .Field("Elasticity", &ScrollView::Elasticity)
        .Field("Inertia", &ScrollView::Inertia)
        .Field("DecelerationRate", &ScrollView::DecelerationRate);
}

}  // namespace Engine
