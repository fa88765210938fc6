#pragma once
// Initial blackboard entries from variable records (a tree asset's Variables, the global asset):
// the record's name is the key in decimal, its parsed value is stored as a reference entry of the
// C++ type its type name stands for (int -> int32_t, float -> float, glm.vec3 -> glm::vec3,
// an enumeration -> int32_t, ...). A record without a value stores an empty entry.

#include <cstdint>
#include <string_view>

namespace BT {

class Blackboard;
class VariableInfo;

// A decimal integer key, blanks and a sign allowed; false for anything else.
bool ParseVariableKey(std::string_view name, int32_t& key);
void StoreVariable(Blackboard& blackboard, int32_t key, const VariableInfo& variable);

}  // namespace BT
