/*
 * Writes a slider's value at once or through a tween kept in _tweener, so at most one tween of
 * this component drives the slider.
 */
#include "game/screens/SmoothSlider.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UITweens.h"

void SmoothSlider::OnCreated() {
    if (!_slider) _slider = GetComponent<Engine::Slider>();
}

void SmoothSlider::OnDestroyed() { _tweener.Kill(); }

void SmoothSlider::SetValue(float value, bool smoothly) {
    // Needed before a jump too: a tween left running would overwrite the value set below.
    _tweener.Kill();
    Engine::Slider* slider = _slider.Get();
    if (!slider) return;
    if (smoothly) {
        _tweener = Engine::Tweens::Value(*slider, value, _duration).SetEase(Engine::EEase::Linear);
    } else {
        slider->SetValue(value);
    }
}

void SmoothSlider::RegisterType() {
    Engine::TypeRegistry::Register<SmoothSlider, Engine::Component>("SmoothSlider")
        .Field("_slider", &SmoothSlider::_slider, Engine::FieldPrivateSerialized)
        .Field("_duration", &SmoothSlider::_duration, Engine::FieldPrivateSerialized);
}
