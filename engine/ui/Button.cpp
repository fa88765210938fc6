/*
 * Sends pointer clicks and scripted presses through one interactable check to OnClick.
 */
#include "engine/ui/Button.h"

namespace Engine {

void Button::OnPointerClick(PointerEventData& /*data*/) { Press(); }

void Button::Press() {
    if (!IsInteractable()) return;
    OnClick.Invoke();
}

}  // namespace Engine
