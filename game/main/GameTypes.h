#pragma once

namespace GameLogic {

// Every game type, layer by layer from the bottom: what the scenes, prefabs and trees may name.
// The engine's types come first (the caller registers them). Safe to call more than once.
void RegisterAllTypes();

}  // namespace GameLogic
