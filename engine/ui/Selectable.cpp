/*
 * Pointer events set two flags, from which the selection state is derived on demand and turned
 * into a tint on the target graphic. The state itself is never stored, so each event, setter and
 * late frame simply calls ApplyState again. Derived widgets that override a pointer or lifecycle
 * method need to call the base one to keep the flags and tint right.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void Selectable::SetInteractable(bool on) {
    _interactable = on;
    ApplyState();
}

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::InteractableFor(GetSceneObject());
}

// The order is the priority: disabled hides a press, and a press hides hovering. Leaving the
// widget with the button held still reads Pressed, because only the release clears that flag.
ESelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return ESelectionState::Disabled;
    if (_pointerDown) return ESelectionState::Pressed;
    if (_pointerInside) return ESelectionState::Highlighted;
    return ESelectionState::Normal;
}

void Selectable::ApplyState() {
    Graphic* g = TargetGraphic.Get();
    if (!g) return;
    // Writes a neutral tint instead of returning at once, so that switching Transition to None
    // removes a tint applied earlier.
    if (Transition != ETransition::ColorTint) {
        g->SetTint(Color::White());
        return;
    }
    Color c = NormalColor;
    switch (CurrentState()) {
        case ESelectionState::Normal:
            c = NormalColor;
            break;
        case ESelectionState::Highlighted:
            c = HighlightedColor;
            break;
        case ESelectionState::Pressed:
            c = PressedColor;
            break;
        case ESelectionState::Disabled:
            c = DisabledColor;
            break;
    }
    // The multiplier scales alpha as well: a disabled alpha of 0.5 with multiplier 2 becomes 1.
    const float m = ColorMultiplier;
    g->SetTint(Color(c.R * m, c.G * m, c.B * m, c.A * m));
}

void Selectable::OnCreated() {
    // A graphic assigned beforehand is kept; otherwise one on the same object is used, if there is
    // one.
    if (!TargetGraphic) TargetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnabled() { ApplyState(); }

void Selectable::OnDisabled() {
    // A hover or press from before must not show up when the component is enabled again.
    _pointerInside = _pointerDown = false;
    ApplyState();
}

// Canvas groups change without telling anyone; the tint follows them once a frame.
void Selectable::OnLateFrame() { ApplyState(); }

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    ApplyState();
}

void Selectable::OnPointerDown(PointerEventData&) {
    // A press made while not interactable is not remembered, so becoming interactable under a held
    // button doesn't show Pressed. The release is accepted in any state.
    if (IsInteractable()) _pointerDown = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pointerDown = false;
    ApplyState();
}

void Selectable::RegisterFields() {
    TypeRegistry::RegisterEnum<ETransition>("Engine.ETransition", {{"None", 0}, {"ColorTint", 1}});
    // Interactable goes through its setter, which retints at once; colours written as plain fields
    // show at the next ApplyState.
    TypeRegistry::Register<Selectable, Component>("Engine.Selectable")
        .Property<bool>("Interactable", &Selectable::Interactable, &Selectable::SetInteractable)
        .Field("Transition", &Selectable::Transition)
        .Field("NormalColor", &Selectable::NormalColor)
        .Field("HighlightedColor", &Selectable::HighlightedColor)
        .Field("PressedColor", &Selectable::PressedColor)
        .Field("DisabledColor", &Selectable::DisabledColor)
        .Field("ColorMultiplier", &Selectable::ColorMultiplier)
        .Field("TargetGraphic", &Selectable::TargetGraphic)
        .Field("Navigable", &Selectable::Navigable);
}

}  // namespace Engine
