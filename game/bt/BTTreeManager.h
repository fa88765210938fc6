#pragma once
// Turns a tree asset into a running tree: prepares the asset (values parsed, records reconciled),
// creates a fresh blackboard holding the asset's variables and a fresh set of nodes, adds each
// node to its parent in record order, and activates the root (the record with id 1). The tree is
// returned not running. An asset loaded by path is prepared once, by the first tree made from it;
// later trees are made from what that creation learnt (its prototype) without parsing anything.
// A tree made in code (no path) is prepared on every creation.
//
// A content error (a class that is not registered or not a node, no root record, a repeated id,
// a missing parent, a parent chain that loops, a value text the type rejects, a variable name
// that is not a decimal key) is logged naming the asset and gives no tree; an asset loaded by path
// logs its content errors once, and every later creation from it logs only that no tree was made.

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
    // Loads the asset at a resource path ("Trees/Wander") and builds the tree; the asset stays cached.
    std::unique_ptr<BTTree> CreateTree(std::string_view name);
    // Starts the global blackboard.
    void Initialize();

private:
    BTTreeManager() = default;
    void MarkPrepared(TreeInfo& treeAsset, bool ok);
    std::unique_ptr<BTTree> CreateFromPrototype(const TreeInfo& treeAsset);
    bool SetInitBlackboard(Blackboard& blackboard, const TreeInfo& treeAsset, LoadReport& report);
    bool SetupBTTree(BTTree& tree, const std::vector<TreeNodeInfo>& nodelist, LoadReport& report);

    // Reused by every assembly; empty outside one.
    std::unordered_map<uint32_t, BTNode*> _tmpSetupDic;
};

}  // namespace BT
