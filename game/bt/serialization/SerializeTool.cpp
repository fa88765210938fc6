/*
 * Exports variable records from their parsed values, not from their value text, so records should
 * be parsed before they come here. SerializeVariableList calls SerializeVariable for each record,
 * and ValueJson picks the JSON form.
 */
#include "game/bt/serialization/SerializeTool.h"

#include "game/bt/serialization/BTType.h"

namespace BT {
namespace {

using Json = nlohmann::ordered_json;

// The stored value decides the form; the type matters only for turning an enumeration's number
// into its member name. A number that no member has is written as the number itself.
Json ValueJson(const BTType* type, const Engine::Value& v) {
    if (const bool* b = v.TryAs<bool>()) return *b;
    if (const int64_t* i = v.TryAs<int64_t>()) {
        if (type && type->Kind == EBTTypeKind::Enum && type->Enum)
            if (const std::string* name = type->Enum->NameOf(*i)) return *name;
        return *i;
    }
    if (const double* d = v.TryAs<double>()) return *d;
    if (const std::string* s = v.TryAs<std::string>()) return *s;
    if (const auto* p = v.TryAs<glm::vec2>()) return Json::array({p->x, p->y});
    if (const auto* p = v.TryAs<glm::vec3>()) return Json::array({p->x, p->y, p->z});
    if (const auto* p = v.TryAs<glm::vec4>()) return Json::array({p->x, p->y, p->z, p->w});
    if (const auto* c = v.TryAs<Engine::Color>()) return Json::array({c->R, c->G, c->B, c->A});
    return nullptr;
}

}  // namespace

Json SerializeTool::SerializeVariable(const VariableInfo* info) {
    if (!info) return nullptr;
    Json out = Json::object();
    out["mName"] = info->mName;
    // An unresolved record has no type pointer, so the name from its text is used.
    out["mValueType"] = info->mValueType ? info->mValueType->FullName : info->mValueTypeStr;
    out["mValue"] = ValueJson(info->mValueType, info->mValue());
    return out;
}

Json SerializeTool::SerializeVariableList(const std::vector<VariableInfo>* list) {
    Json out = Json::array();
    if (!list) return out;
    for (const VariableInfo& v : *list) out.push_back(SerializeVariable(&v));
    return out;
}

}  // namespace BT
