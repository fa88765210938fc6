/*
 * Owns the tables of registered classes and enums and answers lookups by full name or by C++ type.
 * Add() and AddEnum() create an entry or find the existing one, and the header's templates fill a
 * new entry with its factory, fields or items. Entries live on the heap and are not removed, so
 * pointers to them stay valid while the tables grow. The remaining code walks entries along their
 * base chains and visits the numbers inside a Value for range checks.
 */
#include "engine/core/TypeRegistry.h"

#include <cmath>
#include <map>
#include <sstream>

namespace Engine {
namespace {

// Types and Enums own the entries; the other members point into them. Order holds the same classes
// as const pointers, so All() can return it without a copy. std::less<> lets the name maps be
// searched by string_view without building a string.
struct RegistryState {
    std::vector<std::unique_ptr<TypeInfo>> Types;
    std::vector<const TypeInfo*> Order;
    std::map<std::string, TypeInfo*, std::less<>> ByName;
    std::unordered_map<std::type_index, TypeInfo*> ByType;
    std::vector<std::unique_ptr<EnumInfo>> Enums;
    std::map<std::string, EnumInfo*, std::less<>> EnumByName;
    std::unordered_map<std::type_index, EnumInfo*> EnumByType;
};

// Built on first use, so registration works even from another file's static initialiser.
RegistryState& State() {
    static RegistryState state;
    return state;
}

// If a key was added twice, the first entry wins. The result points into the vector, so adding an
// attribute can invalidate it.
const std::string* FindAttr(const std::vector<std::pair<std::string, std::string>>& attrs,
                            std::string_view key) {
    for (const auto& [k, v] : attrs)
        if (k == key) return &v;
    return nullptr;
}

}  // namespace

const char* ValueKindName(EValueKind kind) {
    // There is no default label, so compilers can warn about a kind without a case.
    switch (kind) {
        case EValueKind::None:
            return "none";
        case EValueKind::Bool:
            return "bool";
        case EValueKind::Int:
            return "int";
        case EValueKind::Float:
            return "float";
        case EValueKind::String:
            return "string";
        case EValueKind::Vec2:
            return "vec2";
        case EValueKind::Vec3:
            return "vec3";
        case EValueKind::Vec4:
            return "vec4";
        case EValueKind::Color:
            return "color";
        case EValueKind::Rect:
            return "rect";
        case EValueKind::Enum:
            return "enum";
        case EValueKind::List:
            return "list";
        case EValueKind::ObjectRef:
            return "reference";
        case EValueKind::AssetRef:
            return "asset";
    }
    return "none";
}

const int64_t* EnumInfo::Find(std::string_view name) const {
    for (const auto& [n, v] : Items)
        if (n == name) return &v;
    return nullptr;
}

// If two names share a value, the one listed first is returned, so name to number and back can
// give a different name.
const std::string* EnumInfo::NameOf(int64_t value) const {
    for (const auto& [n, v] : Items)
        if (v == value) return &n;
    return nullptr;
}

const std::string* FieldInfo::Attribute(std::string_view key) const { return FindAttr(Attributes, key); }

std::string FieldInfo::BoundsText() const {
    if (!Bounded) return {};
    // A stream shows 1 as "1", where std::to_string would give "1.000000".
    auto shown = [](double d) {
        std::ostringstream out;
        out << d;
        return out.str();
    };
    return shown(Min) + " to " + shown(Max);
}

bool FieldInfo::WithinBounds(const Value& v) const { return !Bounded || Detail::NumbersWithin(v, Min, Max); }

namespace Detail {

namespace {
// Calls `f` with every number a value holds, until it answers false.
template <class F>
bool EachNumber(const Value& v, F&& f) {
    // Integers are compared as doubles, which is exact up to 2^53 in magnitude.
    if (auto p = v.TryAs<int64_t>()) return f(static_cast<double>(*p));
    if (auto p = v.TryAs<double>()) return f(*p);
    if (auto p = v.TryAs<glm::vec2>()) return f(p->x) && f(p->y);
    if (auto p = v.TryAs<glm::vec3>()) return f(p->x) && f(p->y) && f(p->z);
    if (auto p = v.TryAs<glm::vec4>()) return f(p->x) && f(p->y) && f(p->z) && f(p->w);
    if (auto p = v.TryAs<Color>()) return f(p->R) && f(p->G) && f(p->B) && f(p->A);
    if (auto p = v.TryAs<Rect>()) return f(p->X) && f(p->Y) && f(p->Width) && f(p->Height);
    if (auto p = v.TryAs<ValueList>()) {
        for (const Value& e : *p)
            if (!EachNumber(e, f)) return false;
    }
    // A value without numbers, such as a string or an empty list, passes.
    return true;
}
}  // namespace

bool AllFinite(const Value& v) {
    return EachNumber(v, [](double d) { return std::isfinite(d); });
}

bool NumbersWithin(const Value& v, double min, double max) {
    // Both ends are inclusive. NaN fails either comparison and so counts as outside.
    return EachNumber(v, [min, max](double d) { return d >= min && d <= max; });
}

}  // namespace Detail

bool TypeInfo::IsSubclassOf(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->Base)
        if (t == &other) return true;
    return false;
}

// The cache points into the Fields vectors of this class and its bases. Their fields must be
// registered before the first call: a later one would be missing here, and growing a vector could
// leave these pointers dangling.
const std::vector<const FieldInfo*>& TypeInfo::AllFields() const {
    if (!_allFieldsBuilt) {
        std::vector<const TypeInfo*> chain;
        for (const TypeInfo* t = this; t; t = t->Base) chain.push_back(t);
        // The chain runs from derived to base and is read backwards: C, B, A lists the fields of
        // A, then B, then C.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            for (const auto& f : (*it)->Fields) _allFields.push_back(&f);
        _allFieldsBuilt = true;
    }
    return _allFields;
}

// Follows the order of AllFields(), so if a derived class repeats a base field's name, the base's
// field is found.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const FieldInfo* f : AllFields())
        if (f->Name == name) return f;
    return nullptr;
}

const std::string* TypeInfo::Attribute(std::string_view key) const { return FindAttr(Attributes, key); }

// "GameLogic.Units.BT.Wander" gives "Wander"; a name without a dot is returned whole. The view
// points into FullName.
std::string_view TypeInfo::ShortName() const {
    const auto dot = FullName.rfind('.');
    return dot == std::string::npos ? std::string_view(FullName) : std::string_view(FullName).substr(dot + 1);
}

TypeInfo& TypeRegistry::Add(std::string fullName, std::type_index type, const TypeInfo* base, bool& isNew) {
    RegistryState& s = State();
    if (auto it = s.ByName.find(fullName); it != s.ByName.end()) {
        isNew = false;
        return *it->second;
    }
    auto info = std::make_unique<TypeInfo>();
    info->FullName = std::move(fullName);
    info->Type = type;
    // Register() looks the base up by type before this call. A base not yet registered gives null
    // here and ends the chain that IsSubclassOf() and AllFields() follow, so bases come first.
    info->Base = base;
    TypeInfo* raw = info.get();
    s.Types.push_back(std::move(info));
    s.Order.push_back(raw);
    // The key is copied from the entry because fullName has been moved from.
    s.ByName.emplace(raw->FullName, raw);
    // emplace keeps an existing entry, so a type registered under two names is found by type as
    // the first one.
    s.ByType.emplace(type, raw);
    isNew = true;
    return *raw;
}

EnumInfo& TypeRegistry::AddEnum(std::string fullName, std::type_index type, bool& isNew) {
    RegistryState& s = State();
    if (auto it = s.EnumByName.find(fullName); it != s.EnumByName.end()) {
        isNew = false;
        return *it->second;
    }
    auto info = std::make_unique<EnumInfo>();
    info->FullName = std::move(fullName);
    EnumInfo* raw = info.get();
    s.Enums.push_back(std::move(info));
    s.EnumByName.emplace(raw->FullName, raw);
    s.EnumByType.emplace(type, raw);
    // Tells RegisterEnum() to fill in the items; for a repeated name the new list is dropped.
    isNew = true;
    return *raw;
}

namespace {
// The entry under `key`, or nullptr.
template <class Map, class Key>
auto FindIn(const Map& map, const Key& key) -> typename Map::mapped_type {
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}
}  // namespace

const TypeInfo* TypeRegistry::Find(std::string_view fullName) { return FindIn(State().ByName, fullName); }

const TypeInfo* TypeRegistry::Find(std::type_index type) { return FindIn(State().ByType, type); }

const EnumInfo* TypeRegistry::FindEnum(std::string_view fullName) {
    return FindIn(State().EnumByName, fullName);
}

const EnumInfo* TypeRegistry::FindEnumByType(std::type_index type) {
    return FindIn(State().EnumByType, type);
}

std::vector<const TypeInfo*> TypeRegistry::SubclassesOf(const TypeInfo& base, bool includeAbstract) {
    std::vector<const TypeInfo*> out;
    // A class counts as abstract when it has no Factory, which includes a concrete class without a
    // default constructor.
    for (const TypeInfo* t : State().Order)
        if (t->IsSubclassOf(base) && (includeAbstract || !t->IsAbstract())) out.push_back(t);
    return out;
}

// This is the live list, so registering a class while iterating over it can invalidate the
// iterators.
const std::vector<const TypeInfo*>& TypeRegistry::All() { return State().Order; }

}  // namespace Engine
