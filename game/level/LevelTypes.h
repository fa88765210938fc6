#pragma once
// Registers the level container, the goal, the level observers and the game camera with the type
// registry.

namespace GameLogic {
void RegisterLevelTypes();
}
