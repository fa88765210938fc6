/*
 * Maps progress t, meant to run from 0 to 1, to eased progress, with one process-wide switch for
 * the curve that overshoots. Values of t outside that range are not clamped.
 */
#include "engine/anim/Ease.h"

#include <cmath>
#include <numbers>

#include "engine/core/TypeRegistry.h"

namespace Engine {

namespace {
bool gOvershoot = true;
}

void SetEaseOvershoot(bool on) { gOvershoot = on; }
bool EaseOvershoot() { return gOvershoot; }

float Evaluate(EEase ease, float t) {
    constexpr float halfPi = std::numbers::pi_v<float> * 0.5f;
    // Swapped for a curve that does not pass 1, so callers need not look at the switch themselves.
    if (ease == EEase::OutBack && !gOvershoot) ease = EEase::OutQuad;
    switch (ease) {
        case EEase::Linear:
            return t;
        case EEase::InSine:
            return 1.0f - std::cos(t * halfPi);
        case EEase::OutSine:
            return std::sin(t * halfPi);
        case EEase::InOutSine:
            return -(std::cos(std::numbers::pi_v<float> * t) - 1.0f) * 0.5f;
        case EEase::InQuad:
            return t * t;
        case EEase::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case EEase::InOutQuad:
            // The two halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case EEase::OutBack: {
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1.0f;
            const float u = t - 1.0f;
            // Starts at 0 and ends at 1 but goes above 1 on the way: t = 0.5 gives about 1.09.
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
    }
    // Reached for a value outside the listed eases, which is then treated as linear.
    return t;
}

void RegisterEaseEnum() {
    TypeRegistry::RegisterEnum<EEase>("Engine.EEase", {{"Linear", 0},
                                                       {"InSine", 1},
                                                       {"OutSine", 2},
                                                       {"InOutSine", 3},
                                                       {"InQuad", 4},
                                                       {"OutQuad", 5},
                                                       {"InOutQuad", 6},
                                                       {"OutBack", 7}});
}

}  // namespace Engine
