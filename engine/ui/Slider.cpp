/*
 * Values from code and from the pointer both pass through Set, which limits them to the range,
 * places the fill and handle, and then raises the event if asked to. Visuals are driven purely by
 * anchors, so the parts follow their parents' size without recomputation. Pointer input runs the
 * same mapping backwards: a place in the track becomes a normalised value, then a real one.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
bool Reversed(ESliderDirection d) {
    return d == ESliderDirection::RightToLeft || d == ESliderDirection::TopToBottom;
}
int Axis(ESliderDirection d) {
    return d == ESliderDirection::BottomToTop || d == ESliderDirection::TopToBottom ? 1 : 0;
}
}  // namespace

// Applies the last requested value again rather than the clamped one. If 50 was asked for while
// the range was 0 to 1, the value is 1; raising the maximum to 100 then brings it to 50.
void Slider::SetMinValue(float v) {
    _min = v;
    Set(_requested, true);
}

void Slider::SetMaxValue(float v) {
    _max = v;
    Set(_requested, true);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::NormalizedValue() const {
    // An empty range would divide by zero. A range with min above max still works: from 10 to 0, a
    // value of 2.5 gives -7.5 / -10 = 0.75.
    if (_max == _min) return 0.0f;
    return std::clamp((_value - _min) / (_max - _min), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(_min + (_max - _min) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::Set(float v, bool notify) {
    _requested = v;
    // std::clamp requires its bounds in order, and the two ends may be given either way round.
    const float lo = std::min(_min, _max), hi = std::max(_min, _max);
    float clamped = std::clamp(v, lo, hi);
    if (WholeNumbers) clamped = std::round(clamped);
    const bool changed = clamped != _value;
    _value = clamped;
    // Runs even when the value is unchanged, since a new range moves its place on the track. The
    // event comes last, so handlers see the new value and visuals.
    UpdateVisuals();
    if (changed && notify) OnValueChanged.Invoke(_value);
}

// At n = 0.3, the fill's anchors span 0 to 0.3 along the axis, or 0.7 to 1 when reversed. The
// handle's two anchors meet at 0.3 or 0.7. Across the axis both parts span the whole parent.
void Slider::UpdateVisuals() {
    const int axis = Axis(Direction);
    const float n = NormalizedValue();
    if (RectTransform* fill = FillRect.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        if (Reversed(Direction))
            lo[axis] = 1.0f - n;
        else
            hi[axis] = n;
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = HandleRect.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        lo[axis] = hi[axis] = Reversed(Direction) ? 1.0f - n : n;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

void Slider::UpdateFromPointer(glm::vec2 screen) {
    // The area the value runs across: the handle's parent, else the fill's, else the slider.
    const RectTransform* area = nullptr;
    // The handle's anchors are relative to its parent, so measuring there puts the handle where
    // the pointer is.
    if (RectTransform* h = HandleRect.Get()) area = dynamic_cast<const RectTransform*>(h->Parent());
    if (!area)
        if (RectTransform* f = FillRect.Get()) area = dynamic_cast<const RectTransform*>(f->Parent());
    if (!area) area = dynamic_cast<const RectTransform*>(&GetTransform());
    if (!area) return;
    const Rect r = area->GetRect();
    const glm::vec3 local = area->InverseTransformPoint(glm::vec3(screen, 0.0f));
    const int axis = Axis(Direction);
    const float size = r.Size()[axis];
    if (size <= 0.0f) return;
    // r.X and r.Y depend on the pivot, so they are subtracted first. In an area 200 wide starting
    // at -100, a local x of 50 gives 0.75, or 0.25 when reversed.
    float n = (local[axis] - (axis == 0 ? r.X : r.Y)) / size;
    n = std::clamp(n, 0.0f, 1.0f);
    SetNormalizedValue(Reversed(Direction) ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    // The base goes first to record the press and tint; the value then jumps to the pointer
    // without waiting for a drag.
    Selectable::OnPointerDown(data);
    if (IsInteractable()) UpdateFromPointer(data.Position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) UpdateFromPointer(data.Position);
}

void Slider::OnCreated() {
    Selectable::OnCreated();
    // Brings the starting value into range and places the visuals without raising an event.
    Set(_value, false);
}

void Slider::RegisterFields() {
    TypeRegistry::RegisterEnum<ESliderDirection>(
        "Engine.ESliderDirection",
        {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    // Value is registered with the silent setter, so writing it by name raises no event, while
    // MinValue and MaxValue may raise one.
    TypeRegistry::Register<Slider, Selectable>("Engine.Slider")
        .Field("FillRect", &Slider::FillRect)
        .Field("HandleRect", &Slider::HandleRect)
        .Field("Direction", &Slider::Direction)
        .Field("WholeNumbers", &Slider::WholeNumbers)
        .Property<float>("MinValue", &Slider::MinValue, &Slider::SetMinValue)
        .Property<float>("MaxValue", &Slider::MaxValue, &Slider::SetMaxValue)
        .Property<float>("Value", &Slider::Value, &Slider::SetValueWithoutNotify);
}

}  // namespace Engine
