#pragma once
// What the two wandering actions share: the pace of their picks and the random offset they pick.

#include <glm/glm.hpp>

#include "engine/core/Time.h"
#include "engine/platform/Random.h"

namespace GameLogic::Units::BT {

// True once every `rate` seconds of running time: while `timer` is above zero it runs down by the
// step time and no pick is due; otherwise it restarts at `rate` and a pick is due now.
inline bool PickDue(float& timer, float rate) {
    if (timer > 0.0f) {
        timer -= Engine::Time::DeltaTime();
        return false;
    }
    timer = rate;
    return true;
}

// A uniform random point in the square of half-side `halfSide` around the origin.
inline glm::vec2 RandomInSquare(float halfSide) {
    return glm::vec2(halfSide * (2.0f * Engine::Random::Value() - 1.0f),
                     halfSide * (2.0f * Engine::Random::Value() - 1.0f));
}

}  // namespace GameLogic::Units::BT
