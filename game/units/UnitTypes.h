#pragma once
// Registers the creature and growth-layer components with the engine's type registry.

namespace GameLogic {
void RegisterUnitTypes();
}
