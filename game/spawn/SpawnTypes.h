#pragma once
// Registers the scene components of this module with the engine's type registry.

namespace GameLogic {
void RegisterWorldTypes();
}
