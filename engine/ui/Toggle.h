#pragma once
// A toggle: a click flips IsOn and raises OnValueChanged(isOn). Its check graphic shows
// while on and hides while off; the target graphic (the background) takes the state tint.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Handle<Graphic> CheckGraphic;  // the check mark; field "Graphic"
    UIEvent<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    // Raises OnValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& data) override;
    void OnCreated() override;

private:
    void UpdateCheck();
    bool _isOn = true;
};

}  // namespace Engine
