#pragma once
// Registers the enemy creature and the placed-enemy driver with the engine's type registry.

namespace GameLogic {
void RegisterEnemyTypes();
}
