/*
 * Keeps a check graphic's opacity in step with an on/off value: clicks, setters and creation lead
 * to UpdateCheck.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace Engine {

void Toggle::UpdateCheck() {
    if (Graphic* g = CheckGraphic.Get()) g->SetAlphaMultiplier(_isOn ? 1.0f : 0.0f);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    UpdateCheck();
}

void Toggle::SetIsOn(bool on) {
    // An unchanged value raises no event, but the check graphic is still refreshed.
    if (_isOn == on) {
        UpdateCheck();
        return;
    }
    SetIsOnWithoutNotify(on);
    OnValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData& /*data*/) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::OnCreated() {
    Selectable::OnCreated();
    UpdateCheck();
}

}  // namespace Engine
