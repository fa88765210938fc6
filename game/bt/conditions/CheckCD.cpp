/*
 * Compares game time with the last pass; a failed check leaves that time unchanged.
 */
#include "game/bt/conditions/CheckCD.h"

#include "engine/core/Time.h"

namespace BT {

bool CheckCD::Check() {
    const float now = Engine::Time::GameTime();
    if (Interval < now - _lastTimeEvaluated) {
        _lastTimeEvaluated = now;
        return true;
    }
    return false;
}

}  // namespace BT
