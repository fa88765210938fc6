#pragma once
// Editor-side export of variable records as maps: {"mName": name, "mValueType": full type name,
// "mValue": the value}. Values appear as JSON: numbers, bools and strings as themselves, vectors
// and colours as arrays of components, enumerations by member name; a record without a value
// (or a type without a text form) gives null. Type names are those of BTType.h, as the loader reads.

#include <nlohmann/json.hpp>
#include <vector>

#include "game/bt/serialization/TreeInfo.h"

namespace BT {

class SerializeTool {
public:
    SerializeTool() = delete;

    // null for no record.
    static nlohmann::ordered_json SerializeVariable(const VariableInfo* info);
    // The maps in order; an empty array for no list.
    static nlohmann::ordered_json SerializeVariableList(const std::vector<VariableInfo>* list);
};

}  // namespace BT
