#pragma once
// Moves a slider to a new value over a short linear tween instead of jumping. A new value while a
// tween runs stops that tween where it is and tweens on from there.

#include <string_view>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Slider;
}

class SmoothSlider : public Engine::Component {
public:
    static constexpr float DefaultDuration = 0.2f;

    void OnCreated() override;
    void OnDestroyed() override;
    void SetValue(float value, bool smoothly = true);

    Engine::Slider* GetSlider() const { return _slider.Get(); }
    bool IsTweening() const { return _tweener.IsActive(); }

    static void RegisterType();

private:
    Engine::Handle<Engine::Slider> _slider;  // the slider on the same node unless content names one
    Engine::Tween _tweener;
    float _duration = DefaultDuration;
};
