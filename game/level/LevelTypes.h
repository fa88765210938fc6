#pragma once
// Registers the level container, the goal and the level observers with the type registry.

namespace GameLogic {
void RegisterLevelTypes();
}
