#pragma once
// Registers the game's behaviour-tree nodes (steering, force composites, paths, recycling and
// contact damage) with the engine's type registry under their full names
// ("GameLogic.Units.BT.Wander"), with their editor menu names and designer fields. Needs the
// behaviour-tree engine's own node types (BT::RegisterNodeTypes), which it registers first.

namespace GameLogic {
void RegisterEnemyNodeTypes();
}
