#pragma once
// The small enumerations shared across the game.

#include <cstdint>

namespace GameLogic {

enum class ELevelMode : int32_t { Normal = 0 };

enum class ESkillType : int32_t { SpeedUp = 0, Magnet = 1, Guider = 2 };

enum class ESkillState : int32_t { None = 0, Active = 1, CD = 2, Over = 3 };

enum class ELevelIconState : int32_t { None = 0, Lock = 1, Passed = 2, Current = 3 };

}  // namespace GameLogic
