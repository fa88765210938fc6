#pragma once
// Turns a tree asset into a running tree: prepares the asset (values parsed, records reconciled),
// creates a fresh blackboard holding the asset's variables and a fresh set of nodes, adds each
// node to its parent in record order, and activates the root (the record with id 1). The tree is
// returned not running. An asset loaded by path is prepared once, by the first tree made from it;
// later trees are made from what that creation learnt (its plan, TreePlan.h) without parsing or
// looking anything up. A tree made in code (no path) is prepared on every creation.
//
// A tree and all its nodes share one heap block; a tree that goes away leaves its block to the
// next tree of its asset, so that creating a tree allocates nothing once a block is at hand (other
// than what its nodes' own fields or its variables hold: texts, say).
//
// A content error (a class that is not registered or not a node, no root record, a repeated id,
// a missing parent, a parent chain that loops, a value text the type rejects, a variable name
// that is not a decimal key) is logged naming the asset and gives no tree; an asset loaded by path
// logs its content errors once, and every later creation from it logs only that no tree was made.

#include <cstddef>
#include <memory>
#include <string_view>

#include "game/bt/BTTree.h"
#include "game/bt/serialization/TreeInfo.h"

namespace BT {

class LoadReport;

class BTTreeManager {
public:
    static BTTreeManager& Instance();

    std::unique_ptr<BTTree> CreateTree(TreeInfo& treeAsset);
    // Loads the asset at a resource path ("Trees/Wander") and builds the tree; the asset stays cached.
    std::unique_ptr<BTTree> CreateTree(std::string_view name);
    // Prepares an asset loaded by path (when no tree was made from it yet) and keeps `count` spare
    // blocks for its trees, so that the next `count` creations allocate no block. False (logged as a
    // creation is) when the asset has content errors or was made in code.
    bool Reserve(TreeInfo& treeAsset, size_t count);
    // Frees the spare blocks kept for the asset's trees (after a level, say).
    void ReleaseSpares(TreeInfo& treeAsset);
    // Starts the global blackboard.
    void Initialize();

private:
    BTTreeManager() = default;
    // A creation from an asset already prepared: `report` null once the plan is known to be sound,
    // else every content error is checked and logged through it.
    std::unique_ptr<BTTree> Build(const TreeInfo& treeAsset, const std::shared_ptr<TreePlan>& plan,
                                  LoadReport* report);
    bool SetInitBlackboard(Blackboard& blackboard, const TreeInfo& treeAsset, LoadReport& report);
};

}  // namespace BT
