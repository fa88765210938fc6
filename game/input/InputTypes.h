#pragma once
// Registers the touch input control and the joystick view with the engine's type registry.

namespace GameLogic {
void RegisterInputTypes();
}
