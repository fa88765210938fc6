#pragma once
// Turns a loaded tree asset into ready-to-use values and node objects.
//
// Preparing an asset (BTLoader::DeserializeTreeInfo) runs when a tree is first created from it (on
// every creation for a tree made in code):
//   A. every variable record's value text is parsed by its type name;
//   B. every node record's class is resolved, its parent linked, and its field records reconciled
//      with the class's public designer fields (UpdateVariables): the asset's own records first, in
//      their stored order (of several records with one name the last stays; records naming no
//      public field are dropped), then a record holding the zero value for every field the asset
//      lacks. Non-public node fields are therefore never set from an asset.
// A value whose type has no text form (a list, say) logs "DeserializeVariableValue error <type>
// <text>" and leaves the field at the node's own default. A text the type rejects, two records
// with one id, a parent id that names no record are content errors: they are logged naming the
// asset, the node and the field, and the preparation reports failure.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/bt/serialization/TreeInfo.h"

namespace BT {

class BTNode;

// Counts content errors of one load and logs each, prefixed with where it happened. The text of
// `where` is the caller's and must outlive the report.
class LoadReport {
public:
    explicit LoadReport(std::string_view where) : _where(where) {}
    void Error(std::string_view what);
    int Errors() const { return _errors; }
    std::string_view Where() const { return _where; }

private:
    std::string_view _where;
    int _errors = 0;
};

class DeserializeTool {
public:
    DeserializeTool() = delete;

    // Step A on a list of variable records; `owner` names the list in error lines.
    static void DeserializeVariableList(std::vector<VariableInfo>& list, LoadReport& report,
                                        std::string_view owner = "variable");
    // Step B on a whole node list.
    static void DeserializeTreeNodeInfoList(std::vector<TreeNodeInfo>& nodelist, LoadReport& report);
    // Step B on one record, with the identifier map of its list.
    static void DeserializeTreeNodeInfo(TreeNodeInfo& node,
                                        const std::unordered_map<uint32_t, TreeNodeInfo*>& map,
                                        LoadReport& report);
    // Creates the node of a prepared record and writes its field values into it; nullptr (logged)
    // when the class is missing, abstract or not a node, or a value does not fit its field.
    static std::unique_ptr<BTNode> DeserializeTreeNodeInfo(const TreeNodeInfo& node, LoadReport& report);
    // The two halves of that for a node built in storage of the caller's: the record's class when
    // it is a node class that can be created (else logged, nullptr), and the writing of its values.
    static const Engine::TypeInfo* NodeClass(const TreeNodeInfo& node, LoadReport& report);
    static void WriteFields(const TreeNodeInfo& node, BTNode& target, LoadReport& report);
    // The value of a text: none for a type without a text form (logged); `error` set when the text
    // does not read as the type.
    static Engine::Value DeserializeVariableValue(const BTType* type, std::string_view typeName,
                                                  std::string_view text, std::string& error);
    // Reconciles a node record's field records with its class.
    static void UpdateVariables(TreeNodeInfo& node);

private:
    // Shared by all loads and valid only during one call; loads never overlap (main thread only).
    static std::unordered_map<uint32_t, TreeNodeInfo*> _idMap;
};

class GlobalBlackboardAsset;

class BTLoader {
public:
    BTLoader() = delete;

    // Steps A and B. Returns false when the asset has content errors (each logged).
    static bool DeserializeTreeInfo(TreeInfo& info);
    // Step A on the global variables asset.
    static bool DeserializeGlobalVariables(GlobalBlackboardAsset& asset);
};

}  // namespace BT
