#pragma once
// Bounds for the numbers designers write into levels, templates and spawners, checked when the
// content loads. Each is far above anything a level uses, and below the point where a value
// breaks the physics (sizes and positions), the memory (counts) or the weight arithmetic.

namespace GameLogic::ContentLimits {

inline constexpr double kMinScale = 0.01;  // a creature's drawn and physical scale
inline constexpr double kMaxScale = 100.0;
inline constexpr double kMaxLength = 1.0e4;  // world units: radii, distances, map sides
inline constexpr double kMaxSpeed = 1.0e3;   // world units (or degrees) per second
inline constexpr double kMaxSeconds = 3600.0;
inline constexpr double kMaxUnitCount = 1000.0;  // creatures one spawner keeps alive
inline constexpr double kMaxWeight = 1.0e7;      // weights and eat gains; sums stay in 32 bits

}  // namespace GameLogic::ContentLimits
