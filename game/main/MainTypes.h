#pragma once
// Registers the entry component with the engine's type registry.

namespace GameLogic {
void RegisterMainTypes();
}
