#pragma once
// A full-screen blood flash and a short vibration when the player is hurt.

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class CanvasGroup;
}

namespace GameLogic::Units {

class ShowPlayerBlood : public Engine::Component {
public:
    static constexpr float FlashTime = 0.1f;

    void OnCreated() override;
    void OnDestroyed() override;

    // Fades the overlay in over 0.1 s and out over 0.1 s (a running flash stops where it is), and
    // vibrates 50 ms at amplitude 6. Without an overlay only the vibration happens.
    static void ShowBloodAnim();

    static Engine::CanvasGroup* Overlay();

private:
    static void Vibrate();

    static inline Engine::Handle<Engine::CanvasGroup> _canvasGroup;
    static inline Engine::Tween _tweener;
};

}  // namespace GameLogic::Units
