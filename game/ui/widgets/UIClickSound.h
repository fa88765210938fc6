#pragma once
// Plays the button click sound "btn1" on a pointer click on its node, for clickable nodes that are
// not UIButtons (toggles, list items).

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

class UIClickSound : public Engine::Component, public Engine::IPointerClickHandler {
public:
    void OnPointerClick(Engine::PointerEventData& data) override;
    static void RegisterType();
};
