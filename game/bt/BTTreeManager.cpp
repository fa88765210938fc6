#include "game/bt/BTTreeManager.h"

#include "engine/core/Resources.h"
#include "game/bt/BTConst.h"
#include "game/bt/BTDebug.h"
#include "game/bt/blackboard/BlackboardVariables.h"
#include "game/bt/blackboard/GlobalBlackboard.h"
#include "game/bt/serialization/DeserializeTool.h"

namespace BT {

namespace {

// A node that is its own ancestor would make activation, evaluation and ticking recurse forever.
bool HasParentLoop(const std::vector<TreeNodeInfo>& nodelist, LoadReport& report) {
    std::unordered_map<uint32_t, uint32_t> parentOf;
    parentOf.reserve(nodelist.size());
    for (const TreeNodeInfo& record : nodelist) parentOf.emplace(record.mID, record.mParentID);
    for (const TreeNodeInfo& record : nodelist) {
        uint32_t id = record.mParentID;
        for (size_t steps = 0; id != 0; ++steps) {
            if (id == record.mID || steps > nodelist.size()) {
                report.Error("node " + std::to_string(record.mID) +
                             ": its parent chain loops back to itself");
                return true;
            }
            auto it = parentOf.find(id);
            id = it == parentOf.end() ? 0 : it->second;
        }
    }
    return false;
}

}  // namespace

BTTreeManager& BTTreeManager::Instance() {
    static BTTreeManager instance;
    return instance;
}

void BTTreeManager::Initialize() { GlobalBlackboard::Initialize(); }

std::unique_ptr<BTTree> BTTreeManager::CreateTree(TreeInfo& treeAsset) {
    TreeInfo::Prototype& proto = treeAsset.Prepared();
    if (!treeAsset.ResourcePath().empty()) {
        if (proto.State == TreeInfo::Prototype::EState::Ready) return CreateFromPrototype(treeAsset);
        if (proto.State == TreeInfo::Prototype::EState::Failed) {
            // Its content errors were logged when it was first prepared.
            BTDebug::LogError("[BTTree] " + treeAsset.Where() + ": the tree was not created");
            return nullptr;
        }
    }
    const std::string where = treeAsset.Where();
    if (!BTLoader::DeserializeTreeInfo(treeAsset)) {
        BTDebug::LogError("[BTTree] " + where + ": the tree was not created");
        MarkPrepared(treeAsset, false);
        return nullptr;
    }
    auto tree = std::make_unique<BTTree>();
    LoadReport report(where);
    if (!SetInitBlackboard(tree->blackboard, treeAsset, report) ||
        !SetupBTTree(*tree, treeAsset.NodeList, report)) {
        BTDebug::LogError("[BTTree] " + where + ": the tree was not created");
        MarkPrepared(treeAsset, false);
        return nullptr;
    }
    MarkPrepared(treeAsset, true);
    tree->Root->Activate(tree->blackboard);
    BTDEBUG_LOG("[BTTree] " + where + ": created " + std::to_string(tree->Nodes().size()) + " nodes");
    return tree;
}

void BTTreeManager::MarkPrepared(TreeInfo& treeAsset, bool ok) {
    if (treeAsset.ResourcePath().empty()) return;
    TreeInfo::Prototype& proto = treeAsset.Prepared();
    if (!ok) {
        proto.State = TreeInfo::Prototype::EState::Failed;
        return;
    }
    // Called after a whole creation succeeded: every variable name is a key, every record made a
    // node, every parent id names a record and the root exists.
    proto.VariableKeys.assign(treeAsset.Variables.size(), 0);
    for (size_t i = 0; i < treeAsset.Variables.size(); ++i)
        ParseVariableKey(treeAsset.Variables[i].mName, proto.VariableKeys[i]);
    const std::vector<TreeNodeInfo>& nodes = treeAsset.NodeList;
    std::unordered_map<uint32_t, int32_t> indexOf;
    indexOf.reserve(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) indexOf.emplace(nodes[i].mID, static_cast<int32_t>(i));
    proto.ParentIndex.assign(nodes.size(), -1);
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].mParentID != 0) proto.ParentIndex[i] = indexOf.at(nodes[i].mParentID);
    proto.RootIndex = indexOf.at(BTConst::RootNodeID);
    proto.State = TreeInfo::Prototype::EState::Ready;
}

// The same tree as a first creation makes, from what that creation learnt: no preparation, no
// look-ups by id.
std::unique_ptr<BTTree> BTTreeManager::CreateFromPrototype(const TreeInfo& treeAsset) {
    const TreeInfo::Prototype& proto = treeAsset.Prepared();
    auto tree = std::make_unique<BTTree>();
    for (size_t i = 0; i < treeAsset.Variables.size(); ++i)
        StoreVariable(tree->blackboard, proto.VariableKeys[i], treeAsset.Variables[i]);
    LoadReport report(treeAsset.ResourcePath());
    tree->_nodes.reserve(treeAsset.NodeList.size());
    for (const TreeNodeInfo& record : treeAsset.NodeList)
        tree->_nodes.push_back(DeserializeTool::DeserializeTreeNodeInfo(record, report));
    if (report.Errors() != 0) {
        BTDebug::LogError("[BTTree] " + treeAsset.Where() + ": the tree was not created");
        return nullptr;
    }
    for (size_t i = 0; i < tree->_nodes.size(); ++i)
        if (const int32_t parent = proto.ParentIndex[i]; parent >= 0)
            tree->_nodes[static_cast<size_t>(parent)]->AddChild(tree->_nodes[i].get());
    tree->Root = tree->_nodes[static_cast<size_t>(proto.RootIndex)].get();
    tree->Root->Activate(tree->blackboard);
    return tree;
}

std::unique_ptr<BTTree> BTTreeManager::CreateTree(std::string_view name) {
    std::shared_ptr<TreeInfo> asset = Engine::Resources::Load<TreeInfo>(name);
    if (!asset) {
        BTDebug::LogError("[BTTree] no tree asset '" + std::string(name) + "': the tree was not created");
        return nullptr;
    }
    // The asset stays in the resource cache: the next tree of that name starts from its prototype.
    return CreateTree(*asset);
}

bool BTTreeManager::SetInitBlackboard(Blackboard& blackboard, const TreeInfo& treeAsset, LoadReport& report) {
    for (const VariableInfo& v : treeAsset.Variables) {
        int32_t key = 0;
        if (!ParseVariableKey(v.mName, key)) {
            report.Error("variable name '" + v.mName + "' is not a decimal integer key");
            continue;
        }
        StoreVariable(blackboard, key, v);
    }
    return report.Errors() == 0;
}

bool BTTreeManager::SetupBTTree(BTTree& tree, const std::vector<TreeNodeInfo>& nodelist, LoadReport& report) {
    _tmpSetupDic.clear();
    tree._nodes.reserve(nodelist.size());
    for (const TreeNodeInfo& record : nodelist) {
        std::unique_ptr<BTNode> node = DeserializeTool::DeserializeTreeNodeInfo(record, report);
        if (!node) continue;
        _tmpSetupDic[record.mID] = node.get();
        tree._nodes.push_back(std::move(node));
    }
    if (report.Errors() == 0 && !HasParentLoop(nodelist, report)) {
        for (const TreeNodeInfo& record : nodelist) {
            if (record.mParentID == 0) continue;
            auto parent = _tmpSetupDic.find(record.mParentID);
            if (parent == _tmpSetupDic.end()) {
                report.Error("node " + std::to_string(record.mID) + ": parent " +
                             std::to_string(record.mParentID) + " is not in the tree");
                continue;
            }
            parent->second->AddChild(_tmpSetupDic.at(record.mID));
        }
        auto root = _tmpSetupDic.find(BTConst::RootNodeID);
        if (root == _tmpSetupDic.end())
            report.Error("no node record has the root id " + std::to_string(BTConst::RootNodeID));
        else
            tree.Root = root->second;
    }
    _tmpSetupDic.clear();
    return report.Errors() == 0;
}

}  // namespace BT
