#pragma once
// A blood flash at the screen's edges and a short vibration when the player is hurt. For a player
// who turned the bite flash off (AccessibilityOptions) the flash is a brief pulse of a thin band at
// the very edge of the screen instead (EdgeSprite), fainter and shorter.

#include <memory>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class CanvasGroup;
class Image;
class Sprite;
}  // namespace Engine

namespace GameLogic::Units {

class ShowPlayerBlood : public Engine::Component {
public:
    static constexpr float FlashTime = 0.1f;
    // The edge pulse: in quickly, out a little slower, at this opacity.
    static constexpr float PulseInTime = 0.06f;
    static constexpr float PulseOutTime = 0.2f;
    static constexpr float PulseAlpha = 0.7f;

    std::shared_ptr<Engine::Sprite> EdgeSprite;  // field "EdgeSprite"

    void OnCreated() override;
    void OnDestroyed() override;

    // Fades the overlay in over 0.1 s and out over 0.1 s (a running flash stops where it is), or,
    // with the bite flash off, pulses the edge band; and vibrates 50 ms at amplitude 6. Without an
    // overlay only the vibration happens.
    static void ShowBloodAnim();

    static Engine::CanvasGroup* Overlay();
    // Whether the last hurt showed the edge pulse rather than the flash.
    static bool ShowsEdgePulse();

    static void RegisterType();

private:
    static void Vibrate();
    // The overlay's picture for the look the options ask for.
    static void UseLook(bool flash);

    static inline Engine::Handle<ShowPlayerBlood> _self;
    static inline Engine::Handle<Engine::CanvasGroup> _canvasGroup;
    static inline Engine::Tween _tweener;
    std::shared_ptr<Engine::Sprite> _flashSprite;
    bool _edgeShown = false;
};

}  // namespace GameLogic::Units
