/*
 * Copies a live object tree, or builds one from a template, between World::BeginConstruction and
 * EndConstruction. A live copy takes two passes: the first creates scene objects and components
 * and maps each original to its copy, the second copies serialized fields and re-points references
 * through that map. A template given by path is loaded through Resources first.
 */
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"
#include "engine/core/detail/ContentReader.h"

// Copies of live objects (references inside the copy re-pointed to the copy) and of templates.

namespace Engine {

namespace {

// A target missing from the map lies outside the copied tree or was not cloned, so the reference
// keeps the original object.
Object* MapRef(Object* target, const std::unordered_map<Object*, Object*>& map) {
    auto it = map.find(target);
    return it == map.end() ? target : it->second;
}

// Lists recurse element by element: of three references where only the second is mapped, the first
// and third still name the originals. Asset references pass through, so both copies share the
// asset.
Value RemapValue(const Value& v, const std::unordered_map<Object*, Object*>& map) {
    if (auto r = v.TryAs<RefValue>()) {
        if (r->Target) return Value(RefValue{MapRef(r->Target, map), r->AssetPtr});
        return v;
    }
    if (auto l = v.TryAs<ValueList>()) {
        ValueList out;
        out.reserve(l->size());
        for (const auto& e : *l) out.push_back(RemapValue(e, map));
        return Value(std::move(out));
    }
    return v;
}

void CopyFields(const Object& from, Object& to, const TypeInfo& type,
                const std::unordered_map<Object*, Object*>& map) {
    for (const FieldInfo* f : type.AllFields()) {
        if (!f->IsSerialized()) continue;
        f->Set(to, RemapValue(f->Get(from), map));
    }
}

SceneObject* CloneTree(const SceneObject& src, Transform* parent, std::unordered_map<Object*, Object*>& map,
                       std::vector<std::pair<const Component*, Component*>>& pairs) {
    const Transform& st = src.GetTransform();
    std::unique_ptr<Transform> transform;
    const TypeInfo* ttype = st.GetTypeInfo();
    if (ttype && ttype->Factory && std::type_index(typeid(st)) != std::type_index(typeid(Transform)))
        transform.reset(static_cast<Transform*>(ttype->Create().release()));
    if (!transform) transform = std::make_unique<Transform>();
    SceneObject* dst = SceneObject::Create(src.Name(), parent, std::move(transform));
    dst->SetActive(src.ActiveSelf());
    dst->SetLayer(src.Layer());
    dst->SetTag(src.Tag());
    Transform& dt = dst->GetTransform();
    map[const_cast<SceneObject*>(&src)] = dst;
    map[const_cast<Transform*>(&st)] = &dt;
    // A plain Transform gets just the position, rotation and scale set below; a subclass is also
    // queued so that CopyFields carries over its serialized fields.
    if (ttype && std::type_index(typeid(st)) != std::type_index(typeid(Transform)))
        pairs.emplace_back(&st, &dt);
    dt.SetLocalPosition(st.LocalPosition());
    dt.SetLocalRotation(st.LocalRotation());
    dt.SetLocalScale(st.LocalScale());
    // Starts at 1 because slot 0 is the transform, already handled above.
    for (size_t i = 1; i < src.Components().size(); ++i) {
        const Component& sc = *src.Components()[i];
        const TypeInfo* type = sc.GetTypeInfo();
        if (!type || type->IsAbstract()) {
            Log::Error("Instantiate: '" + src.Path() +
                       "' has a component of an unregistered type; it is not cloned");
            continue;
        }
        Component* dc = dst->AddComponent(*type);
        // Without a map entry, references to a component that could not be added stay on the
        // original.
        if (!dc) continue;
        dc->SetEnabled(sc.Enabled());
        map[const_cast<Component*>(&sc)] = dc;
        pairs.emplace_back(&sc, dc);
    }
    for (Transform* child : st.Children()) CloneTree(child->GetSceneObject(), &dt, map, pairs);
    return dst;
}

std::string CloneName(const std::string& name) { return name + "(Clone)"; }

}  // namespace

SceneObject* Instantiate(const SceneObject& original, Transform* parent) {
    World::BeginConstruction();
    std::unordered_map<Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    SceneObject* clone = CloneTree(original, parent, map, pairs);
    // Runs only after the whole tree exists: a field on the first child may refer to the second
    // child, which enters the map later in the walk.
    for (auto& [from, to] : pairs) CopyFields(*from, *to, *from->GetTypeInfo(), map);
    // Only the root is renamed, "Crate" to "Crate(Clone)"; children keep their names, and copying
    // that clone appends the suffix again.
    clone->SetName(CloneName(original.Name()));
    World::EndConstruction();
    return clone;
}

SceneObject* Instantiate(const TemplateAsset& asset, Transform* parent) {
    World::BeginConstruction();
    SceneObject* obj = detail::BuildTemplateTree(asset, parent);
    if (obj) obj->SetName(CloneName(obj->Name()));
    World::EndConstruction();
    return obj;
}

SceneObject* Instantiate(std::string_view templatePath, Transform* parent) {
    auto asset = Resources::Load<TemplateAsset>(templatePath);
    return asset ? Instantiate(*asset, parent) : nullptr;
}

}  // namespace Engine
