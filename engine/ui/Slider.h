#pragma once
// A slider: a value between MinValue and MaxValue shown by a fill rectangle (stretched from the
// start to the value) and a handle (placed at the value). Pressing or dragging over the slider
// sets the value from the pointer's place along its direction. OnValueChanged(value) runs on each
// change, from code or the pointer.

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class RectTransform;

enum class ESliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler {
public:
    Handle<RectTransform> FillRect;
    Handle<RectTransform> HandleRect;
    ESliderDirection Direction = ESliderDirection::LeftToRight;
    bool WholeNumbers = false;
    UIEvent<float> OnValueChanged;

    float MinValue() const { return _min; }
    void SetMinValue(float v);
    float MaxValue() const { return _max; }
    void SetMaxValue(float v);
    float Value() const { return _value; }
    // Clamped (and rounded with WholeNumbers); raises OnValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnCreated() override;

    static void RegisterFields();

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateFromPointer(glm::vec2 screen);
    float _min = 0.0f;
    float _max = 1.0f;
    float _value = 0.0f;
    // The value last asked for, before clamping: content may set the value before the range.
    float _requested = 0.0f;
};

}  // namespace Engine
