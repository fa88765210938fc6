#pragma once
// One row of the skill table.

#include <cstdint>

#include "game/core/Enums.h"

namespace GameLogic {

struct SkillInfo {
    ESkillType Type = ESkillType::SpeedUp;
    int32_t SpriteID = 0;  // skill icon in the localized sprite table
    int32_t DescID = 0;    // skill description in the localized text table
    int32_t Duration = 0;  // seconds the skill stays active
    // Strength, by skill: SpeedUp sets the speed multiplier to 1 + value; Magnet grows the eat
    // trigger to its x scale + value; Guider refreshes the enemy detector every value seconds.
    float EffectValue = 0.0f;
    int32_t CD = 0;  // seconds of cool-down after the active phase

    friend constexpr bool operator==(const SkillInfo&, const SkillInfo&) = default;
};

}  // namespace GameLogic
