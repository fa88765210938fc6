/*
 * Turns the text records of an asset into typed values, linked node records and finally node
 * objects. BTLoader opens a LoadReport, parses the tree's variables and then prepares the node
 * records; success means that the report counted no error. An error does not stop the pass over
 * the remaining records, so one load can log several. Creating a node is a later step that relies
 * on the class and values which preparation stored in its record.
 */
#include "game/bt/serialization/DeserializeTool.h"

#include <algorithm>

#include "game/bt/BTDebug.h"
#include "game/bt/BTNode.h"
#include "game/bt/blackboard/GlobalBlackboard.h"
#include "game/bt/serialization/BTUtility.h"
#include "game/bt/serialization/ValueText.h"

namespace BT {

std::unordered_map<uint32_t, TreeNodeInfo*> DeserializeTool::_idMap;

namespace {

std::string NodeName(const TreeNodeInfo& node) {
    return "node " + std::to_string(node.mID) + " (" + node.mNodeTypeStr + ")";
}

// The type is null for an unknown type name. SetValue runs after a failure as well, with an empty
// value, and WriteFields skips records without a value.
void ParseRecord(VariableInfo& v, LoadReport& report, std::string_view owner) {
    const BTType* type = BTUtility::GetTypeWithinAssembly(v.mValueTypeStr);
    std::string error;
    Engine::Value value =
        DeserializeTool::DeserializeVariableValue(type, v.mValueTypeStr, v.mValueStr, error);
    if (!error.empty()) report.Error(std::string(owner) + " '" + v.mName + "': " + error);
    v.SetValue(std::move(value), type);
}

}  // namespace

void LoadReport::Error(std::string_view what) {
    ++_errors;
    BTDebug::LogError("[BTLoader] " + std::string(_where) + ": " + std::string(what));
}

// There are three outcomes: the parsed value; an empty value with `error` set, which the caller
// counts; or an empty value with `error` empty, which is logged here but not counted, so the load
// can still succeed. An unknown type name takes the third way. `error` must be empty on entry, or
// old text would pass for a new failure.
Engine::Value DeserializeTool::DeserializeVariableValue(const BTType* type, std::string_view typeName,
                                                        std::string_view text, std::string& error) {
    Engine::Value out;
    if (type && ValueText::Parse(*type, text, out, error) == EValueParse::Ok) return out;
    if (!error.empty()) return Engine::Value();
    BTDebug::LogError("DeserializeVariableValue error " +
                      std::string(type ? std::string_view(type->FullName) : typeName) + " " +
                      std::string(text));
    return Engine::Value();
}

void DeserializeTool::DeserializeVariableList(std::vector<VariableInfo>& list, LoadReport& report,
                                              std::string_view owner) {
    for (VariableInfo& v : list) ParseRecord(v, report, owner);
}

void DeserializeTool::UpdateVariables(TreeNodeInfo& node) {
    const std::vector<const Engine::FieldInfo*>& fields = BTUtility::GetAllFields(node.mNodeType);
    // Names of public fields that no record claimed yet.
    std::vector<const Engine::FieldInfo*> unclaimed(fields.begin(), fields.end());
    auto& records = node.NodeFields;
    // Going backwards keeps the indexes still to visit valid after an erase, and lets the last of
    // several equal names claim the field. With public fields a and b and records a, b, a, index 2
    // claims a, index 1 claims b, and index 0 is erased, leaving b, a.
    for (size_t i = records.size(); i-- > 0;) {
        auto it = std::find_if(unclaimed.begin(), unclaimed.end(),
                               [&](const Engine::FieldInfo* f) { return f->Name == records[i].mName; });
        if (it != unclaimed.end())
            unclaimed.erase(it);
        else
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const Engine::FieldInfo* f : fields) {
        // A public field that is not serialized may keep a record from the asset, but gets none
        // added here.
        if (!f->IsSerialized()) continue;
        if (std::find(unclaimed.begin(), unclaimed.end(), f) == unclaimed.end()) continue;
        records.emplace_back(f->Name, BTUtility::GetFieldType(*f));
    }
}

void DeserializeTool::DeserializeTreeNodeInfo(TreeNodeInfo& node,
                                              const std::unordered_map<uint32_t, TreeNodeInfo*>& map,
                                              LoadReport& report) {
    const BTType* type = BTUtility::GetTypeWithinAssembly(node.mNodeTypeStr);
    // A name that resolves to an enumeration or a built-in kind is no node class either.
    node.mNodeType = type && type->Kind == EBTTypeKind::Class ? type->Class : nullptr;
    if (!node.mNodeType) {
        report.Error(NodeName(node) + ": no node class is registered under that name");
        return;
    }
    // Parent id 0 means that the node has no parent, so there is nothing to look up.
    if (node.mParentID != 0) {
        auto it = map.find(node.mParentID);
        if (it == map.end()) {
            report.Error(NodeName(node) + ": parent " + std::to_string(node.mParentID) +
                         " is not in the tree");
            // The record keeps the id it names: the next creation from this asset must fail too.
            const uint32_t missing = node.mParentID;
            node.SetParent(nullptr);
            node.mParentID = missing;
            return;
        }
        node.SetParent(it->second);
    }
    // Reconciling comes before parsing, so dropped records are not parsed and cannot cause errors.
    UpdateVariables(node);
    DeserializeVariableList(node.NodeFields, report, NodeName(node) + " field");
}

// The map is filled before any parent is linked, so a child may stand before its parent in the
// list. It points into `nodelist`, which must not grow or move during the call. For a repeated id
// the first record stays in the map, and children link to that one.
void DeserializeTool::DeserializeTreeNodeInfoList(std::vector<TreeNodeInfo>& nodelist, LoadReport& report) {
    _idMap.clear();
    for (TreeNodeInfo& node : nodelist)
        if (!_idMap.emplace(node.mID, &node).second)
            report.Error("two node records have the id " + std::to_string(node.mID));
    for (TreeNodeInfo& node : nodelist) DeserializeTreeNodeInfo(node, _idMap, report);
    _idMap.clear();
}

const Engine::TypeInfo* DeserializeTool::NodeClass(const TreeNodeInfo& node, LoadReport& report) {
    const Engine::TypeInfo* type = node.mNodeType;
    if (!type) {
        report.Error(NodeName(node) + ": no node class is registered under that name");
        return nullptr;
    }
    // Looked up once, on the first call. BTNode must be registered by then, because a null result
    // would be kept and every class refused.
    static const Engine::TypeInfo* const kNodeBase = Engine::TypeRegistry::Find<BTNode>();
    if (!kNodeBase || !type->IsSubclassOf(*kNodeBase)) {
        report.Error(NodeName(node) + ": the class is not a behaviour-tree node");
        return nullptr;
    }
    if (type->IsAbstract() || !type->Construct) {
        report.Error(NodeName(node) + ": the class is abstract and cannot be created");
        return nullptr;
    }
    return type;
}

// The record must have passed NodeClass, since its type is used without a null check, and `target`
// must be an instance of that class.
void DeserializeTool::WriteFields(const TreeNodeInfo& node, BTNode& target, LoadReport& report) {
    const Engine::TypeInfo* type = node.mNodeType;
    for (const VariableInfo& v : node.NodeFields) {
        if (!v.HasValue()) continue;  // keeps the node's own default
        const Engine::FieldInfo* field = type->FindField(v.mName);
        if (!field || !field->Set) continue;
        // A value that does not fit is counted and the remaining fields are still written. The
        // node is returned all the same, so the caller learns of it from the report.
        if (!field->Set(target, v.mValue()))
            report.Error(NodeName(node) + " field '" + v.mName + "': a " + v.mValueTypeStr +
                         " value does not fit a " + Engine::ValueKindName(field->Kind) + " field");
    }
}

std::unique_ptr<BTNode> DeserializeTool::DeserializeTreeNodeInfo(const TreeNodeInfo& node,
                                                                 LoadReport& report) {
    const Engine::TypeInfo* type = NodeClass(node, report);
    if (!type) return nullptr;
    std::unique_ptr<Engine::Object> object = BTUtility::CreateInstance(type);
    // The cast gives null both when nothing was created and when the object is no BTNode; in the
    // second case `object` still owns and frees it.
    auto* raw = dynamic_cast<BTNode*>(object.get());
    if (!raw) {
        report.Error(NodeName(node) + ": the class is abstract and cannot be created");
        return nullptr;
    }
    std::unique_ptr<BTNode> result(raw);
    (void)object.release();  // ownership moved to `result`
    WriteFields(node, *result, report);
    return result;
}

bool BTLoader::DeserializeTreeInfo(TreeInfo& info) {
    // A named local, because the report keeps only a view of the text.
    const std::string where = info.Where();
    LoadReport report(where);
    DeserializeTool::DeserializeVariableList(info.Variables, report);
    DeserializeTool::DeserializeTreeNodeInfoList(info.NodeList, report);
    return report.Errors() == 0;
}

bool BTLoader::DeserializeGlobalVariables(GlobalBlackboardAsset& asset) {
    const std::string where =
        asset.ResourcePath().empty() ? std::string("GlobalBlackboard") : asset.ResourcePath();
    LoadReport report(where);
    DeserializeTool::DeserializeVariableList(asset.Variables, report);
    return report.Errors() == 0;
}

}  // namespace BT
