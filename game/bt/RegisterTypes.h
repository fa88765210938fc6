#pragma once
// Registers the behaviour-tree engine with the engine: node classes and enumerations in the type
// registry (by full name, "BT.Sequence"), and the loaders of tree assets and the global variables
// asset. Called once at start-up; calling it again changes nothing.

namespace BT {

void RegisterTypes();
// The node classes and enumerations only.
void RegisterNodeTypes();

}  // namespace BT
