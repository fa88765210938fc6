#pragma once
// The value and class types that tree assets name in their text (mValueTypeStr, mNodeTypeStr).
// The names of the built-in kinds, shared by the loader, the editor records and SerializeTool:
//
//   "bool"    "int" (32-bit)   "uint" (unsigned 32-bit)   "long" (64-bit)   "float"   "double"
//   "string"  "glm.vec2"  "glm.vec3"  "glm.vec4"  "Engine.Color"  "Engine.Rect"
//   "list<ELEMENT>"   a list of any of these, e.g. "list<glm.vec3>" (lists have no text form)
//
// Enumerations and node classes go by their registered full names ("BT.ECompareFunction",
// "BT.Sequence"). A name is resolved once and cached for the whole run; a miss is not cached, so a
// class registered later is found on the next lookup.

#include <string>

namespace Engine {
struct EnumInfo;
class TypeInfo;
}  // namespace Engine

namespace BT {

enum class EBTTypeKind {
    Bool,
    Int32,
    UInt32,
    Int64,
    Float,
    Double,
    String,
    Vector2,
    Vector3,
    Vector4,
    Color,
    Enum,
    List,
    Class,
    Other,  // known by name but without a text form (rectangles, references)
};

struct BTType {
    std::string FullName;
    EBTTypeKind Kind = EBTTypeKind::Other;
    const Engine::EnumInfo* Enum = nullptr;   // Enum
    const Engine::TypeInfo* Class = nullptr;  // Class
    const BTType* Element = nullptr;          // List

    bool IsPrimitive() const { return Kind <= EBTTypeKind::Double; }
    // Types with a zero value (every kind but strings, lists, classes and references).
    bool IsValueType() const {
        return Kind != EBTTypeKind::String && Kind != EBTTypeKind::List && Kind != EBTTypeKind::Class &&
               Kind != EBTTypeKind::Other;
    }
};

}  // namespace BT
