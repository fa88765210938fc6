#pragma once
// Turns a tree asset into a running tree: prepares the asset (values parsed, records reconciled),
// creates a fresh blackboard holding the asset's variables and a fresh set of nodes, adds each
// node to its parent in record order, and activates the root (the record with id 1). The tree is
// returned not running. Creation re-parses the asset every time, so creatures build their tree
// once and keep it.
//
// A content error (a class that is not registered or not a node, no root record, a repeated id,
// a missing parent, a parent chain that loops, a value text the type rejects, a variable name
// that is not a decimal key) is logged naming the asset and gives no tree.

#include <memory>
#include <string_view>
#include <unordered_map>

#include "game/bt/BTTree.h"
#include "game/bt/serialization/TreeInfo.h"

namespace BT {

class LoadReport;

class BTTreeManager {
public:
    static BTTreeManager& Instance();

    std::unique_ptr<BTTree> CreateTree(TreeInfo& treeAsset);
    // Loads the asset at a resource path ("Trees/Wander"), builds the tree, releases the asset.
    std::unique_ptr<BTTree> CreateTree(std::string_view name);
    // Starts the global blackboard.
    void Initialize();

private:
    BTTreeManager() = default;
    bool SetInitBlackboard(Blackboard& blackboard, const TreeInfo& treeAsset, LoadReport& report);
    bool SetupBTTree(BTTree& tree, const std::vector<TreeNodeInfo>& nodelist, LoadReport& report);

    // Reused by every assembly; empty outside one.
    std::unordered_map<uint32_t, BTNode*> _tmpSetupDic;
};

}  // namespace BT
