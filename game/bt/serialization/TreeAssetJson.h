#pragma once
// The on-disk container of tree assets: one JSON file per tree, assets/Trees/<Name>.tree.json,
// holding exactly the records of TreeInfo.h (see assets/Trees/README.md):
//
//   {"Description": "...",
//    "Variables": [{"mName": "1003", "mValueStr": "0.5", "mValueTypeStr": "float"}],
//    "NodeList": [{"mID": 1, "mName": "Root", "mPosition": [0, 0], "mParentID": 0,
//                  "mNodeTypeStr": "BT.PrioritySelector",
//                  "NodeFields": [{"mName": "Interval", "mValueStr": "2", "mValueTypeStr": "float"}]}]}
//
// Every key is optional except a node's "mID" and "mNodeTypeStr"; unknown keys and values of the
// wrong JSON type are errors naming the file and the field. The global variables asset is
// {"Variables": [...]} in the same record format.

#include <memory>
#include <string>
#include <string_view>

#include "game/bt/blackboard/GlobalBlackboard.h"
#include "game/bt/serialization/TreeInfo.h"

namespace BT {

class TreeAssetJson {
public:
    TreeAssetJson() = delete;

    // nullptr when the text is not a well-formed tree asset (every problem logged, naming `file`).
    static std::shared_ptr<TreeInfo> Read(std::string_view text, const std::string& file);
    static std::shared_ptr<GlobalBlackboardAsset> ReadGlobal(std::string_view text, const std::string& file);
    // The serialized records only, in their order; two-space indentation.
    static std::string Write(const TreeInfo& tree);
    static std::string WriteGlobal(const GlobalBlackboardAsset& asset);

    // Lets Resources load TreeInfo (".tree.json") and GlobalBlackboardAsset (".json").
    static void RegisterLoaders();
};

}  // namespace BT
