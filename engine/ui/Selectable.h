#pragma once
// The base of interactive widgets: an interactable flag and a colour tint of a target graphic by
// state: normal, highlighted (pointer over), pressed, disabled. A selectable counts as
// interactable only when its own flag and every canvas group above it allow it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace Engine {

enum class ESelectionState { Normal, Highlighted, Pressed, Disabled };
enum class ETransition { None, ColorTint };

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    ETransition Transition = ETransition::ColorTint;
    // Tints by state, multiplied into the target graphic's colour.
    Color NormalColor = Color::White();
    Color HighlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float ColorMultiplier = 1.0f;
    Handle<Graphic> TargetGraphic;
    // Keyboard and gamepad navigation may focus it (a full-screen shade that closes a panel may not).
    bool Navigable = true;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // The flag and every canvas group above allow interaction, and the component is active.
    bool IsInteractable() const;
    ESelectionState CurrentState() const;
    bool IsPointerInside() const { return _pointerInside; }
    bool IsPointerDown() const { return _pointerDown; }

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

    // Fields: "Interactable", "Transition", "NormalColor", "HighlightedColor", "PressedColor",
    // "DisabledColor", "ColorMultiplier", "TargetGraphic", "Navigable".
    static void RegisterFields();

protected:
    // Applies the tint of the current state to the target graphic.
    void ApplyState();

private:
    bool _interactable = true;
    bool _pointerInside = false;
    bool _pointerDown = false;
};

}  // namespace Engine
