#pragma once
// A button: raises OnClick for a press and a release over it while it is interactable.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> OnClick;

    void OnPointerClick(PointerEventData& data) override;
    // As if clicked (scripted presses, keyboard activation); nothing when not interactable.
    void Press();
};

}  // namespace Engine
