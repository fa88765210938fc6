#pragma once
// Registers the creature, growth-layer and camera components with the engine's type registry.

namespace GameLogic {
void RegisterUnitTypes();
}
