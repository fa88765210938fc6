#pragma once
// The small enumerations shared across the game.

#include <cstdint>

namespace GameLogic {

// Normal: the levels of the table in order. Endless: one long sea whose growth layers keep coming.
enum class ELevelMode : int32_t { Normal = 0, Endless = 1 };

enum class ESkillType : int32_t { SpeedUp = 0, Magnet = 1, Guider = 2 };

enum class ESkillState : int32_t { None = 0, Active = 1, CD = 2, Over = 3 };

enum class ELevelIconState : int32_t { None = 0, Lock = 1, Passed = 2, Current = 3 };

// The creatures' powers, in the order a player is told about them: a puffer that swells, an eel
// that darts, a school that splits, a squid that inks. The numbers are stored (one bit each in the
// settings of the hints already shown) and index the hint texts.
enum class EPower : int32_t { Swell = 0, Dart = 1, School = 2, Ink = 3 };
constexpr int32_t PowerCount = 4;

}  // namespace GameLogic
