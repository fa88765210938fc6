#pragma once
// Registers the scene components of the game's core with the engine's type registry.

namespace GameLogic {
void RegisterGameCoreTypes();
}
