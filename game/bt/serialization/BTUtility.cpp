/*
 * Resolves type names to shared BTType records and answers reflection queries from the engine's
 * type registry. A name goes through the cache, the built-in table, the list form, enumerations
 * and then classes, and Remember stores a hit. Field types take the same route, by first turning
 * the field's kind into a name. The results are pointers and references into one cache without a
 * lock, so entries must stay in place and calls must come from one thread.
 */
#include "game/bt/serialization/BTUtility.h"

#include <deque>
#include <map>
#include <string>
#include <unordered_map>

namespace BT {
namespace {

struct TypeCache {
    std::deque<BTType> Types;  // stable addresses for the whole run
    // The transparent comparator lets a string_view be looked up without building a string first.
    std::map<std::string, const BTType*, std::less<>> ByName;
    // Callers hold references to these vectors; unordered_map keeps them valid when it rehashes.
    std::unordered_map<const Engine::TypeInfo*, std::vector<const Engine::FieldInfo*>> Fields;
    std::unordered_map<const Engine::TypeInfo*, std::vector<const Engine::TypeInfo*>> Subclasses;
};

TypeCache& Cache() {
    static TypeCache cache;
    return cache;
}

// Look the name up before calling this: emplace keeps an existing entry, so a second record under
// one name would never be found by name.
const BTType* Remember(BTType type) {
    TypeCache& c = Cache();
    const BTType* t = &c.Types.emplace_back(std::move(type));
    c.ByName.emplace(t->FullName, t);
    return t;
}

struct BuiltIn {
    const char* Name;
    EBTTypeKind Kind;
};
constexpr BuiltIn kBuiltIns[] = {
    {"bool", EBTTypeKind::Bool},          {"int", EBTTypeKind::Int32},
    {"uint", EBTTypeKind::UInt32},        {"long", EBTTypeKind::Int64},
    {"float", EBTTypeKind::Float},        {"double", EBTTypeKind::Double},
    {"string", EBTTypeKind::String},      {"glm.vec2", EBTTypeKind::Vector2},
    {"glm.vec3", EBTTypeKind::Vector3},   {"glm.vec4", EBTTypeKind::Vector4},
    {"Engine.Color", EBTTypeKind::Color}, {"Engine.Rect", EBTTypeKind::Other},
};

// Gives nullptr for kinds whose name depends on the field itself, such as enumerations and
// references.
const char* KindTypeName(Engine::EValueKind kind) {
    switch (kind) {
        case Engine::EValueKind::Bool:
            return "bool";
        case Engine::EValueKind::Int:
            return "int";
        case Engine::EValueKind::Float:
            return "float";
        case Engine::EValueKind::String:
            return "string";
        case Engine::EValueKind::Vec2:
            return "glm.vec2";
        case Engine::EValueKind::Vec3:
            return "glm.vec3";
        case Engine::EValueKind::Vec4:
            return "glm.vec4";
        case Engine::EValueKind::Color:
            return "Engine.Color";
        case Engine::EValueKind::Rect:
            return "Engine.Rect";
        default:
            return nullptr;
    }
}

// A field's element or value type, by kind; references are known by their target's name only.
const BTType* TypeOfKind(Engine::EValueKind kind, const Engine::FieldInfo& field) {
    if (const char* name = KindTypeName(kind)) return BTUtility::GetTypeWithinAssembly(name);
    // An enumeration field without enum data falls through to the general object name below.
    if (kind == Engine::EValueKind::Enum && field.Enum)
        return BTUtility::GetTypeWithinAssembly(field.Enum->FullName);
    std::string name;
    if (kind == Engine::EValueKind::ObjectRef) {
        const Engine::TypeInfo* target = Engine::TypeRegistry::Find(field.RefType);
        name = target ? target->FullName : "Engine.Object";
    } else if (kind == Engine::EValueKind::AssetRef) {
        name = "Engine." + field.AssetType;
    } else {
        name = "Engine.Object";
    }
    // A target that is a registered class resolves to that class. Otherwise a record of kind Other
    // is cached, so later fields with this target share one pointer.
    if (const BTType* known = BTUtility::GetTypeWithinAssembly(name)) return known;
    return Remember(BTType{name, EBTTypeKind::Other});
}

}  // namespace

const BTType* BTUtility::GetTypeWithinAssembly(std::string_view typeName) {
    TypeCache& c = Cache();
    if (auto it = c.ByName.find(typeName); it != c.ByName.end()) return it->second;

    for (const BuiltIn& b : kBuiltIns)
        if (typeName == b.Name) return Remember(BTType{b.Name, b.Kind});

    if (typeName.starts_with("list<") && typeName.ends_with(">")) {
        // Drops the 5 characters of "list<" and the closing ">": "list<glm.vec3>" has 14
        // characters, so 8 remain from index 5, "glm.vec3". The recursion also resolves lists of
        // lists.
        const BTType* element = GetTypeWithinAssembly(typeName.substr(5, typeName.size() - 6));
        if (!element) return nullptr;
        BTType list{std::string(typeName), EBTTypeKind::List};
        list.Element = element;
        return Remember(std::move(list));
    }
    // Enumerations are searched before classes, so an enumeration wins if both have the name.
    if (const Engine::EnumInfo* e = Engine::TypeRegistry::FindEnum(typeName)) {
        BTType t{std::string(typeName), EBTTypeKind::Enum};
        t.Enum = e;
        return Remember(std::move(t));
    }
    if (const Engine::TypeInfo* cls = Engine::TypeRegistry::Find(typeName)) {
        BTType t{std::string(typeName), EBTTypeKind::Class};
        t.Class = cls;
        return Remember(std::move(t));
    }
    return nullptr;
}

const BTType* BTUtility::GetFieldType(const Engine::FieldInfo& field) {
    if (field.Kind != Engine::EValueKind::List) return TypeOfKind(field.Kind, field);
    const BTType* element = TypeOfKind(field.ElementKind, field);
    // Going back through the name gives a list field the same record as an asset that spells the
    // type out, for example "list<int>".
    return GetTypeWithinAssembly("list<" + element->FullName + ">");
}

const char* BTUtility::GetTypeLabel(const BTType* type) {
    if (!type) return "";
    switch (type->Kind) {
        case EBTTypeKind::Int32:
            return "int";
        case EBTTypeKind::Float:
            return "float";
        case EBTTypeKind::Bool:
            return "bool";
        case EBTTypeKind::String:
            return "string";
        case EBTTypeKind::Vector2:
            return "Vector2";
        case EBTTypeKind::Vector3:
            return "Vector3";
        case EBTTypeKind::Vector4:
            return "Vector4";
        case EBTTypeKind::Color:
            return "Color";
        default:
            return "";
    }
}

const std::vector<const Engine::TypeInfo*>& BTUtility::GetSubClass(const Engine::TypeInfo* type) {
    static const std::vector<const Engine::TypeInfo*> kNone;
    if (!type) return kNone;
    TypeCache& c = Cache();
    // The entry is made before the search, so an empty result is cached too. Classes registered
    // after the first query for a type do not appear in its list.
    auto [it, isNew] = c.Subclasses.try_emplace(type);
    if (isNew)
        for (const Engine::TypeInfo* t : Engine::TypeRegistry::SubclassesOf(*type, true))
            if (t != type) it->second.push_back(t);
    return it->second;
}

const std::vector<const Engine::FieldInfo*>& BTUtility::GetAllFields(const Engine::TypeInfo* type) {
    static const std::vector<const Engine::FieldInfo*> kNone;
    if (!type) return kNone;
    TypeCache& c = Cache();
    // The list holds pointers to the registry's own FieldInfo elements, so a class's Fields must
    // not change after its first query. Derived fields come before base fields.
    auto [it, isNew] = c.Fields.try_emplace(type);
    if (isNew)
        for (const Engine::TypeInfo* level = type; level; level = level->Base)
            for (const Engine::FieldInfo& f : level->Fields)
                if (f.IsPublic()) it->second.push_back(&f);
    return it->second;
}

std::unique_ptr<Engine::Object> BTUtility::CreateInstance(const Engine::TypeInfo* type) {
    return type ? type->Create() : nullptr;
}

}  // namespace BT
