/*
 * Switches a text and its optional outline between normal and gray colours. _isGray decides
 * whether a colour change is shown at once or stored in _normalColor until SetGray(false) applies
 * it.
 */
#include "game/ui/widgets/UIText.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

void UIText::OnCreated() {
    Engine::Text::OnCreated();
    Engine::Outline* outline = GetComponent<Engine::Outline>();
    outLine = outline;
    _hasOutline = outline != nullptr;
    if (outline) {
        outlineColor.Normal = outline->EffectColor;
        // Gray starts as the outline's own colour, so graying leaves the outline unchanged until
        // other code sets a different outlineColor.Gray.
        outlineColor.Gray = outline->EffectColor;
    }
}

void UIText::SetColorNormal(Engine::Color color) {
    if (_isGray)
        _normalColor = color;
    else
        SetColor(color);
}

void UIText::SetGray(bool isGray) {
    Engine::Outline* outline = outLine.Get();
    if (isGray) {
        // Only the first of repeated gray requests takes the colours to come back to.
        if (!_isGray) {
            _normalColor = GetColor();
            if (outline) outlineColor.Normal = outline->EffectColor;
        }
        _isGray = true;
        SetColor(colorGray);
        if (outline) outline->EffectColor = outlineColor.Gray;
        return;
    }
    // Without this check, un-graying a text that was never grayed would overwrite its colour with
    // the stored default.
    if (!_isGray) return;
    _isGray = false;
    SetColor(_normalColor);
    if (outline) outline->EffectColor = outlineColor.Normal;
}

void UIText::RegisterType() {
    Engine::TypeRegistry::Register<UIText, Engine::Text>("UIText").Field("colorGray", &UIText::colorGray);
}
