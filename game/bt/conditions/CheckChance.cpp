/*
 * Compares one fresh roll with the chance: at 30, GreaterThan passes rolls 0 to 29, LessThan 31 to
 * 99.
 */
#include "game/bt/conditions/CheckChance.h"

#include "engine/platform/Random.h"

namespace BT {

bool CheckChance::Check() {
    const int roll = Engine::Random::Range(0, 100);
    switch (_param) {
        case CheckChanceParam::GreaterThan:
            return roll < _chance;
        case CheckChanceParam::LessThan:
            return roll > _chance;
    }
    return false;
}

}  // namespace BT
