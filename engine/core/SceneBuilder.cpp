/*
 * Builds live objects from parsed JSON records in two passes. BuildObject walks a record tree
 * depth first, and hands records with a "template" key to BuildTemplateInstance, which builds the
 * template's own tree and then lays the instance's changes over it. Reference fields may point at
 * objects that do not exist yet, so ApplyFields queues them in the BuildContext and ResolveRefs
 * sets them after the walk. Content errors are logged and the build goes on with the next item.
 * BuildScene runs both passes for a scene file, detail::BuildTemplateTree for a single template.
 */
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"
#include "engine/core/detail/ContentReader.h"

// Scene and template records into live objects: headers, transforms, components and their fields,
// template instances with overrides, and the references resolved once the whole tree exists.

namespace Engine {
using json = Json;

namespace {

using detail::ParseFloats;
std::string Describe(const json& j) { return detail::DescribeJson(j); }

// A reference field waiting for its target. Owner is a handle rather than a pointer, so
// ResolveRefs can tell that the component is gone and skip the entry. Value is a copy of the JSON,
// so the entry does not depend on the source document staying in memory.
struct PendingRef {
    Handle<Component> Owner;
    const FieldInfo* Field = nullptr;
    json Value;
    std::string Where;
    SceneObject* Root = nullptr;  // paths are relative to this object (nullptr: scene roots)
};

// State of one file's build. Each template instance gets a context of its own, whose error count
// and queued references BuildTemplateInstance then merges into the outer one.
struct BuildContext {
    std::string File;
    std::vector<PendingRef> Refs;
    int Errors = 0;
    // Number of template instances around the record being built; 0 in the file where the build
    // began.
    int Depth = 0;

    void Error(const std::string& where, const std::string& what) {
        ++Errors;
        Log::Error(File + ": " + where + ": " + what);
    }
};

// Covers a single reference as well as a list of them, since both have to wait for ResolveRefs.
bool IsRefKind(const FieldInfo& f) {
    return f.Kind == EValueKind::ObjectRef ||
           (f.Kind == EValueKind::List && f.ElementKind == EValueKind::ObjectRef);
}

// A nullptr result has two meanings: JSON null is a valid "no object" and leaves `error` alone,
// while a failed lookup fills it. Callers therefore start with an empty `error` and test that, not
// the pointer. With a root, "" and "." name the root itself; without one the path is searched from
// the scene roots.
Object* ResolvePath(const json& j, SceneObject* root, std::string& error) {
    if (j.is_null()) return nullptr;
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
        error = "expected {\"ref\": \"path\"} or null, got " + Describe(j);
        return nullptr;
    }
    const std::string path = j["ref"].get<std::string>();
    if (root) {
        if (path.empty() || path == ".") return root;
        Transform* t = root->GetTransform().Find(path);
        if (!t) error = "no object at '" + path + "' under '" + root->Name() + "'";
        return t ? &t->GetSceneObject() : nullptr;
    }
    SceneObject* o = SceneObject::Find(path);
    if (!o) error = "no object at '" + path + "' in the scene";
    return o;
}

// Applies each field on its own, so a bad one is reported and the others are still set. `refRoot`
// is not used here; it is stored with queued references as the base of their paths.
void ApplyFields(Component& comp, const TypeInfo& type, const json& fields, BuildContext& ctx,
                 const std::string& where, SceneObject* refRoot) {
    if (!fields.is_object()) {
        ctx.Error(where, "\"fields\" must be an object");
        return;
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* f = type.FindField(it.key());
        const std::string fieldWhere = where + " field '" + it.key() + "'";
        if (!f || !f->IsSerialized()) {
            ctx.Error(fieldWhere, "no such field in " + type.FullName);
            continue;
        }
        if (IsRefKind(*f)) {
            ctx.Refs.push_back({Handle<Component>(&comp), f, it.value(), fieldWhere, refRoot});
            continue;
        }
        Value v;
        std::string error;
        if (!Serialization::ParseValue(*f, it.value(), v, error)) {
            // A value can be rejected without a message; the field then keeps its current value
            // and no error is counted.
            if (!error.empty()) ctx.Error(fieldWhere, error);
            continue;
        }
        // Refusal returns the reason as text, and an empty text means the value is acceptable. Set
        // is tried only after that.
        if (std::string why = f->Refusal(v); !why.empty())
            ctx.Error(fieldWhere, why);
        else if (!f->Set(comp, v))
            ctx.Error(fieldWhere, "value does not fit the field");
    }
}

// Positions and scales reach the physics and the renderer: past these the simulation loses all
// precision (and stops on its own checks), a float turns into infinity, or a level cannot be played.
constexpr float kMaxCoordinate = 1.0e5f;  // world units from the parent's origin
constexpr float kMaxScale = 1.0e4f;
constexpr float kMaxDegrees = 1.0e6f;

// True when each of the first `n` numbers is finite and within [-limit, limit].
bool Within(const float* f, size_t n, float limit) {
    for (size_t i = 0; i < n; ++i)
        if (!(std::abs(f[i]) <= limit)) return false;  // NaN fails too
    return true;
}

// Stream formatting keeps the messages short: 1.0e5f prints as "100000", where std::to_string
// would add six decimals.
std::string Limit(float limit) {
    std::ostringstream out;
    out << limit;
    return out.str();
}

// Each key is handled separately and a missing key leaves the current value, so a template
// instance can move an object without touching its rotation or scale. A key that is present
// replaces the whole vector: position [3, 4] becomes (3, 4, 0), so a z set earlier is lost. A
// scale of 2 becomes (2, 2, 1), and [2, 3] becomes (2, 3, 1).
void ApplyTransform(SceneObject& obj, const json& t, BuildContext& ctx, const std::string& where) {
    if (!t.is_object()) {
        ctx.Error(where + " transform", "must be an object");
        return;
    }
    Transform& tr = obj.GetTransform();
    // Shared by position and scale. `got` receives how many numbers were read, so f[2] is used
    // only when the record really gave a third one.
    float f[3] = {0, 0, 0};
    size_t got = 0;
    if (t.contains("position")) {
        if (!ParseFloats(t["position"], f, 2, 3, got))
            ctx.Error(where + " transform field 'position'", "expected [x, y] or [x, y, z]");
        else if (!Within(f, got, kMaxCoordinate))
            ctx.Error(where + " transform field 'position'", "each coordinate must be a number from -" +
                                                                 Limit(kMaxCoordinate) + " to " +
                                                                 Limit(kMaxCoordinate));
        else
            tr.SetLocalPosition({f[0], f[1], got == 3 ? f[2] : 0.0f});
    }
    if (t.contains("rotation")) {
        // The 0 only avoids calling get<float>() on a value that is not a number, which would
        // throw. It never reaches the transform, because the next test checks is_number() again.
        const float degrees = t["rotation"].is_number() ? t["rotation"].get<float>() : 0.0f;
        if (!t["rotation"].is_number() || !Within(&degrees, 1, kMaxDegrees))
            ctx.Error(where + " transform field 'rotation'", "expected degrees about z");
        else
            tr.SetLocalAngle(degrees);
    }
    if (t.contains("scale")) {
        const std::string bounds =
            "each factor must be a number from -" + Limit(kMaxScale) + " to " + Limit(kMaxScale);
        if (t["scale"].is_number()) {
            const float s = t["scale"].get<float>();
            if (Within(&s, 1, kMaxScale))
                tr.SetLocalScale({s, s, 1.0f});
            else
                ctx.Error(where + " transform field 'scale'", bounds);
        } else if (f[2] = 1.0f; ParseFloats(t["scale"], f, 2, 3, got)) {
            if (Within(f, got, kMaxScale))
                tr.SetLocalScale({f[0], f[1], got == 3 ? f[2] : 1.0f});
            else
                ctx.Error(where + " transform field 'scale'", bounds);
        } else {
            ctx.Error(where + " transform field 'scale'", "expected a number, [x, y] or [x, y, z]");
        }
    }
    if (t.contains("fields")) {
        // The type is asked from the transform itself, so fields of a derived transform kind are
        // found too.
        if (const TypeInfo* type = tr.GetTypeInfo())
            ApplyFields(tr, *type, t["fields"], ctx, where + " transform", nullptr);
    }
}

// Used for plain objects and for template instances. For an instance it runs after the template's
// own header was applied, so the instance's tag and layer win.
void ApplyObjectHeader(SceneObject& obj, const json& j, BuildContext& ctx, const std::string& where) {
    if (j.contains("tag")) {
        if (j["tag"].is_string())
            obj.SetTag(j["tag"].get<std::string>());
        else
            ctx.Error(where + " field 'tag'", "expected a text");
    }
    if (j.contains("layer")) {
        const json& l = j["layer"];
        // Stays -1 when the value is neither text nor an integer, so the range check below reports
        // those as well; 3.0, for example, is not an integer in JSON terms here and is refused.
        int layer = -1;
        if (l.is_string()) layer = Layers::NameToLayer(l.get<std::string>());
        if (l.is_number_integer()) layer = l.get<int>();
        // Valid layers run from 0 to Layers::Count - 1. On an error the object keeps the layer it
        // had. Repeats that FirstReport filters out skip ctx.Error entirely, so they do not raise
        // the error count either.
        if (layer < 0 || layer >= Layers::Count) {
            // Every template of a kind names the same layer: one line for the layer, not for each.
            if (Resources::FirstReport("unknown layer " + Describe(l)))
                ctx.Error(where + " field 'layer'",
                          "unknown layer " + Describe(l) + " (later uses not listed)");
        } else
            obj.SetLayer(layer);
    }
}

// Declared ahead because BuildObject, BuildChildren and BuildTemplateInstance call each other.
SceneObject* BuildObject(const json& j, Transform* parent, BuildContext& ctx, const std::string& parentPath,
                         SceneObject* refRoot, bool isTemplateRoot);

// Children that cannot be built are reported inside BuildObject and dropped, and their siblings
// are still built. `refRoot` is handed down unchanged, so a whole subtree shares one base for its
// reference paths.
void BuildChildren(const json& j, SceneObject& obj, BuildContext& ctx, const std::string& where,
                   SceneObject* refRoot) {
    if (!j.contains("children")) return;
    if (!j["children"].is_array()) {
        ctx.Error(where + " field 'children'", "expected an array");
        return;
    }
    for (const auto& child : j["children"])
        BuildObject(child, &obj.GetTransform(), ctx, where, refRoot, false);
}

// Changes components that the template created. Paths start at the instance root, and a missing or
// empty path means the root itself. It runs before the instance's own children are added, so
// overrides reach only objects that came from the template.
void ApplyOverrides(const json& j, SceneObject& obj, BuildContext& ctx, const std::string& where) {
    if (!j.contains("overrides")) return;
    if (!j["overrides"].is_array()) {
        ctx.Error(where + " field 'overrides'", "expected an array");
        return;
    }
    for (size_t i = 0; i < j["overrides"].size(); ++i) {
        const json& o = j["overrides"][i];
        const std::string ow = where + " overrides[" + std::to_string(i) + "]";
        if (!o.is_object() || !o.contains("type") || !o["type"].is_string()) {
            ctx.Error(ow, "expected {\"path\", \"type\", \"fields\"}");
            continue;
        }
        if (o.contains("path") && !o["path"].is_string()) {
            ctx.Error(ow + " field 'path'", "expected a text");
            continue;
        }
        const std::string path = o.contains("path") ? o["path"].get<std::string>() : std::string();
        Transform* t = path.empty() ? &obj.GetTransform() : obj.GetTransform().Find(path);
        if (!t) {
            ctx.Error(ow + " field 'path'", "no object at '" + path + "'");
            continue;
        }
        const TypeInfo* type = TypeRegistry::Find(o["type"].get<std::string>());
        // Picks the first component that matches the type, so a second one of the same type on
        // that object cannot be addressed.
        Component* comp = type ? t->GetSceneObject().GetComponent(*type) : nullptr;
        if (!comp) {
            ctx.Error(ow + " field 'type'",
                      "no component " + o["type"].get<std::string>() + " on '" + path + "'");
            continue;
        }
        if (o.contains("enabled") && o["enabled"].is_boolean()) comp->SetEnabled(o["enabled"].get<bool>());
        // The component may be of a type derived from the one named in the record, so fields are
        // looked up in its actual type. References in overrides are relative to the instance root.
        if (o.contains("fields")) ApplyFields(*comp, *comp->GetTypeInfo(), o["fields"], ctx, ow, &obj);
    }
}

// Builds the template's tree first and then applies the instance record over it, so the instance
// has the last word. The caller must have checked that "template" exists, because operator[] on a
// const JSON object requires the key. On failure nullptr is returned and the instance's children
// are not built.
SceneObject* BuildTemplateInstance(const json& j, Transform* parent, BuildContext& ctx,
                                   const std::string& where) {
    if (!j["template"].is_string()) {
        ctx.Error(where + " field 'template'", "expected a resource path");
        return nullptr;
    }
    const std::string path = j["template"].get<std::string>();
    auto asset = Resources::Load<TemplateAsset>(path);
    if (!asset) {
        ctx.Error(where + " field 'template'", "cannot load template '" + path + "'");
        return nullptr;
    }
    // Stops a template that contains itself, directly or through others, from recursing without
    // end. Depth starts at 0 and grows by one per template, so 16 levels can be nested and the
    // next one is refused.
    if (ctx.Depth >= 16) {
        ctx.Error(where + " field 'template'",
                  "templates nest too deep (does '" + path + "' contain itself?)");
        return nullptr;
    }
    // The template's content is reported under its own file name, and its object paths start from
    // its own root, hence the empty parent path below.
    BuildContext inner;
    inner.File = asset->File();
    inner.Depth = ctx.Depth + 1;
    SceneObject* obj = BuildObject(asset->Root(), parent, inner, "", nullptr, true);
    ctx.Errors += inner.Errors;
    // Kept in the outer queue and resolved with it. The template's references enter before those
    // of the overrides below, so when both set the same field, ResolveRefs applies the override
    // last and it wins.
    for (auto& r : inner.Refs) ctx.Refs.push_back(std::move(r));
    if (!obj) return nullptr;
    if (j.contains("name")) {
        if (j["name"].is_string())
            obj->SetName(j["name"].get<std::string>());
        else
            ctx.Error(where + " field 'name'", "expected a text");
    }
    const std::string here = where.empty() ? "/" + obj->Name() : where;
    if (j.contains("active") && j["active"].is_boolean()) obj->SetActive(j["active"].get<bool>());
    ApplyObjectHeader(*obj, j, ctx, here);
    if (j.contains("transform")) ApplyTransform(*obj, j["transform"], ctx, here);
    ApplyOverrides(j, *obj, ctx, here);
    // Children added by the instance resolve their references from the instance root, as the
    // template's own objects do.
    BuildChildren(j, *obj, ctx, here, obj);
    return obj;
}

// Creates the object, then its header, transform, components and children, in that order. It
// returns nullptr only when the record is not an object or its template cannot be built; other
// errors are reported and the object is still returned.
SceneObject* BuildObject(const json& j, Transform* parent, BuildContext& ctx, const std::string& parentPath,
                         SceneObject* refRoot, bool isTemplateRoot) {
    if (!j.is_object()) {
        ctx.Error(parentPath.empty() ? "/" : parentPath, "an object record must be a JSON object");
        return nullptr;
    }
    if (j.contains("template")) {
        // "?" appears only in error paths. An instance without a name keeps the one its template
        // gave it.
        const std::string name =
            j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "?";
        return BuildTemplateInstance(j, parent, ctx, parentPath + "/" + name);
    }
    std::string name = "Object";
    if (j.contains("name")) {
        if (j["name"].is_string())
            name = j["name"].get<std::string>();
        else
            ctx.Error(parentPath + "/?", "field 'name' must be a text");
    }
    const std::string where = parentPath + "/" + name;

    // SceneObject::Create takes the transform as an argument, so its type has to be chosen before
    // the object exists.
    std::unique_ptr<Transform> transform;
    if (j.contains("transform") && j["transform"].is_object() && j["transform"].contains("type")) {
        const json& tt = j["transform"]["type"];
        const TypeInfo* type = tt.is_string() ? TypeRegistry::Find(tt.get<std::string>()) : nullptr;
        const TypeInfo* base = TypeRegistry::Find<Transform>();
        if (!type || !base || !type->IsSubclassOf(*base) || type->IsAbstract()) {
            // After this error the object gets a plain Transform, so its components and children
            // are still built.
            ctx.Error(where + " transform field 'type'", "unknown transform type " + Describe(tt));
        } else {
            // The cast is valid because IsSubclassOf was checked above; release() hands the
            // ownership over to `transform`.
            transform.reset(static_cast<Transform*>(type->Create().release()));
        }
    }
    if (!transform) transform = std::make_unique<Transform>();
    SceneObject* obj = SceneObject::Create(name, parent, std::move(transform));
    // From here on, references in this template are relative to its root, whatever base the caller
    // passed. In a scene file the base stays nullptr, so paths start at the scene roots.
    if (isTemplateRoot) refRoot = obj;

    if (j.contains("active")) {
        if (j["active"].is_boolean())
            obj->SetActive(j["active"].get<bool>());
        else
            ctx.Error(where + " field 'active'", "expected true or false");
    }
    ApplyObjectHeader(*obj, j, ctx, where);
    if (j.contains("transform")) ApplyTransform(*obj, j["transform"], ctx, where);

    if (j.contains("components")) {
        const json& comps = j["components"];
        if (!comps.is_array()) {
            ctx.Error(where + " field 'components'", "expected an array");
        } else {
            for (size_t i = 0; i < comps.size(); ++i) {
                const json& c = comps[i];
                const std::string cw = where + " components[" + std::to_string(i) + "]";
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    ctx.Error(cw, "expected {\"type\": \"Full.Name\", \"fields\": {...}}");
                    continue;
                }
                const std::string typeName = c["type"].get<std::string>();
                const TypeInfo* type = TypeRegistry::Find(typeName);
                if (!type) {
                    ctx.Error(cw + " field 'type'", "unknown component type '" + typeName + "'");
                    continue;
                }
                Component* comp = obj->AddComponent(*type);
                if (!comp) {
                    ctx.Error(cw + " field 'type'",
                              "'" + typeName + "' is not a component that can be created");
                    continue;
                }
                if (c.contains("enabled")) {
                    if (c["enabled"].is_boolean())
                        comp->SetEnabled(c["enabled"].get<bool>());
                    else
                        ctx.Error(cw + " field 'enabled'", "expected true or false");
                }
                // Field errors name the component by type instead of index, for example "/Door
                // Game.Lock field 'key'".
                if (c.contains("fields"))
                    ApplyFields(*comp, *type, c["fields"], ctx,
                                std::string(where).append(" ").append(typeName), refRoot);
            }
        }
    }
    BuildChildren(j, *obj, ctx, where, refRoot);
    return obj;
}

// Sets the queued references in the order they were queued. It must run after the whole tree is
// built, since a path may lead to an object that comes later in the file.
void ResolveRefs(BuildContext& ctx) {
    for (auto& r : ctx.Refs) {
        Component* owner = r.Owner.Get();
        if (!owner) continue;
        std::string error;
        Value v;
        // "/A/B" is searched across the loaded scenes; other paths are relative to the root.
        auto resolve = [&](const json& item) -> Object* {
            // The leading '/' selects the scene-wide search even when the reference came from a
            // template.
            if (item.is_object() && item.contains("ref") && item["ref"].is_string() &&
                !item["ref"].get<std::string>().empty() && item["ref"].get<std::string>()[0] == '/')
                return ResolvePath(item, nullptr, error);
            return ResolvePath(item, r.Root, error);
        };
        if (r.Field->Kind == EValueKind::List) {
            if (!r.Value.is_array()) {
                ctx.Error(r.Where, "expected an array of references");
                continue;
            }
            ValueList list;
            // Null items stay in the list as empty references, so positions match the file. One
            // failed item leaves `error` set, and the whole list is then refused.
            for (const auto& item : r.Value) {
                Object* o = resolve(item);
                list.emplace_back(RefValue{o, nullptr});
            }
            v = Value(std::move(list));
        } else {
            Object* o = resolve(r.Value);
            // JSON null clears the field with an empty Value, not with a reference that has no
            // object.
            v = r.Value.is_null() ? Value() : Value(RefValue{o, nullptr});
        }
        // Checked before Set, so a path that leads nowhere leaves the field as it was.
        if (!error.empty()) {
            ctx.Error(r.Where, error);
            continue;
        }
        if (!r.Field->Set(*owner, v))
            ctx.Error(r.Where, "the referenced object has no component of the field's type");
    }
    ctx.Refs.clear();
}

}  // namespace

// Does not open World's construction phase itself, so whether components are activated while the
// tree is being built depends on the caller. Errors are logged but their count is not returned.
SceneObject* detail::BuildTemplateTree(const TemplateAsset& asset, Transform* parent) {
    BuildContext ctx;
    ctx.File = asset.File();
    SceneObject* obj = BuildObject(asset.Root(), parent, ctx, "", nullptr, true);
    ResolveRefs(ctx);
    return obj;
}

namespace Serialization {

// Returns the number of content errors. `fatal` is set only when the top level has the wrong
// shape, and then nothing has been built. Root objects join the active scene, so the caller must
// make the target scene active first.
int BuildScene(const json& scene, const std::string& file, bool& fatal) {
    fatal = false;
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        Log::Error(file + ": a scene file must be an object with an \"objects\" array");
        fatal = true;
        return 1;
    }
    // While construction is on, attaching components and switching objects on or off does not
    // activate or deactivate them. ResolveRefs has to stay inside this bracket so that fields and
    // references are set while activation is held back.
    World::BeginConstruction();
    BuildContext ctx;
    ctx.File = file;
    for (const auto& o : scene["objects"]) BuildObject(o, nullptr, ctx, "", nullptr, false);
    ResolveRefs(ctx);
    World::EndConstruction();
    return ctx.Errors;
}

}  // namespace Serialization

}  // namespace Engine
