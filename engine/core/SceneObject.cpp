/*
 * Builds scene nodes and keeps their activity, layer, components and place in the hierarchy
 * consistent. World owns the objects, each object owns its components, and parent and child links
 * are plain pointers between transforms. Changes here are passed on to World, which registers,
 * activates and deactivates components and queues removals. While World::Constructing() is true
 * only the flags and lists are updated and activation is left out.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    return Create(std::move(name), parent, std::make_unique<Transform>());
}

SceneObject* SceneObject::Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    std::unique_ptr<SceneObject> obj(new SceneObject());  // NOLINT: private constructor
    SceneObject* raw = obj.get();
    raw->_name = std::move(name);
    // The plain pointer is taken before the transform moves into _components, where it must stay
    // first.
    raw->_transform = transform.get();
    transform->_owner = raw;
    raw->_components.push_back(std::move(transform));
    if (parent) {
        raw->_transform->_parent = parent;
        parent->_children.push_back(raw->_transform);
        // Under an inactive parent the new object starts inactive in the hierarchy, though its own
        // flag is true.
        raw->_activeInHierarchy = parent->GetSceneObject().ActiveInHierarchy();
        if (!parent->GetSceneObject()._scene && !parent->GetSceneObject().GetScene()) raw->_scene = nullptr;
    } else {
        raw->_scene = &World::ActiveScene();
        raw->_scene->AddRoot(*raw);
    }
    World::AddObject(std::move(obj));
    World::RegisterComponent(*raw->_transform);
    return raw;
}

// Only roots carry _scene, so the answer comes from the top of the parent chain. Moving a root to
// another scene therefore moves its children without touching them.
Scene* SceneObject::GetScene() const {
    const SceneObject* o = this;
    while (o->_transform->Parent()) o = &o->_transform->Parent()->GetSceneObject();
    return o->_scene;
}

// Below an inactive parent this changes only the object's own flag: with parentActive false, now
// stays false and RefreshActive stops there. The flag takes effect once the parent is active.
void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    Transform* p = _transform->Parent();
    RefreshActive(p ? p->GetSceneObject().ActiveInHierarchy() : true);
}

// Keeps the rule that an object is active in the hierarchy when its own flag is set and its parent
// is active. If the result is unchanged, the children's input is unchanged too, so the walk can
// stop.
void SceneObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && _activeSelf;
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    if (!World::Constructing()) {
        // An index and a size read on each pass stay usable if _components grows during the loop;
        // iterators would not.
        for (size_t i = 0; i < _components.size(); ++i) {
            Component& c = *_components[i];
            if (now)
                World::Activate(c);
            else
                World::Deactivate(c);
        }
    }
    for (size_t i = 0; i < _transform->Children().size(); ++i)
        _transform->Children()[i]->GetSceneObject().RefreshActive(now);
}

void SceneObject::SetLayer(int layer) {
    if (_layer == layer) return;
    _layer = layer;
    World::NotifyLayerChanged(*this);
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    const TypeInfo* base = TypeRegistry::Find<Component>();
    // The subclass test is also what makes the static_cast below valid, since type.Create() hands
    // back a plain Object.
    if (!base || !type.IsSubclassOf(*base) || type.IsAbstract()) {
        Log::Error("cannot add component of type '" + type.FullName + "' to '" + _name + "'");
        return nullptr;
    }
    std::unique_ptr<Object> obj = type.Create();
    std::unique_ptr<Component> comp(static_cast<Component*>(obj.release()));
    return Attach(std::move(comp));
}

// The owner is set and the component stored before World hears of it, so it can already reach its
// object when activated. On an inactive object activation waits for RefreshActive.
Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_owner = this;
    _components.push_back(std::move(component));
    World::RegisterComponent(*raw);
    if (!World::Constructing() && _activeInHierarchy) World::Activate(*raw);
    return raw;
}

// Derived types match too, and the component attached first wins. Components without type
// information are passed over.
Component* SceneObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : _components) {
        const TypeInfo* t = c->GetTypeInfo();
        if (t && t->IsSubclassOf(type)) return c.get();
    }
    return nullptr;
}

// "/Root/child/grandchild" splits into the root name "Root" and the rest "child/grandchild". Roots
// may share a name: if the rest is not found under one, the search goes on with the next.
SceneObject* SceneObject::Find(std::string_view absolutePath) {
    while (!absolutePath.empty() && absolutePath.front() == '/') absolutePath.remove_prefix(1);
    if (absolutePath.empty()) return nullptr;
    const size_t slash = absolutePath.find('/');
    const std::string_view rootName = absolutePath.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : absolutePath.substr(slash + 1);
    for (const auto& scene : World::Scenes()) {
        for (SceneObject* root : scene->Roots()) {
            if (root->IsDestroyed() || root->Name() != rootName) continue;
            if (Transform* t = root->GetTransform().Find(rest)) return &t->GetSceneObject();
        }
    }
    return nullptr;
}

// Built from the leaf upwards: "/grandchild", then "/child/grandchild", then
// "/Root/child/grandchild".
std::string SceneObject::Path() const {
    std::string path = "/" + _name;
    for (Transform* p = _transform->Parent(); p; p = p->Parent())
        path = "/" + p->GetSceneObject().Name() + path;
    return path;
}

// Transform is tested before Component because it is one itself; in the other order it would be
// queued alone, without its object.
void SceneObject::Destroy(Object* objectOrComponent) {
    if (!objectOrComponent || objectOrComponent->IsDestroyed()) return;
    if (auto* so = dynamic_cast<SceneObject*>(objectOrComponent)) {
        World::QueueDestroy(*so);
    } else if (auto* t = dynamic_cast<Transform*>(objectOrComponent)) {
        World::QueueDestroy(t->GetSceneObject());  // a transform goes with its object
    } else if (auto* c = dynamic_cast<Component*>(objectOrComponent)) {
        World::QueueDestroy(*c);
    }
}

// The whole tree moves: for a nested object its topmost ancestor is taken, along with everything
// below it.
void SceneObject::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    Transform& root = object->GetTransform().Root();
    SceneObject& r = root.GetSceneObject();
    Scene& keep = World::PersistentScene();
    // Returning here keeps a root from being listed twice in the keep-alive scene.
    if (r._scene == &keep) return;
    if (r._scene) r._scene->RemoveRoot(r);
    r._scene = &keep;
    keep.AddRoot(r);
}

namespace Detail {
// An object or any of its components can stand for the same target: both lead to the owner, which
// then supplies the wanted kind. The result is null when the target is neither, the type is not
// registered, or the owner has no such component.
Object* ResolveRefTarget(Object* target, std::type_index wanted) {
    if (!target) return nullptr;
    SceneObject* owner = nullptr;
    if (auto* so = dynamic_cast<SceneObject*>(target))
        owner = so;
    else if (auto* c = dynamic_cast<Component*>(target))
        owner = &c->GetSceneObject();
    if (!owner) return nullptr;
    if (wanted == std::type_index(typeid(SceneObject))) return owner;
    if (wanted == std::type_index(typeid(Transform))) return &owner->GetTransform();
    const TypeInfo* type = TypeRegistry::Find(wanted);
    return type ? owner->GetComponent(*type) : nullptr;
}
}  // namespace Detail

}  // namespace Engine
