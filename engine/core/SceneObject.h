#pragma once
// A node of a scene: name, active flag, layer, tag, one Transform and owned components.
// Objects are created through SceneObject::Create or by instantiating content, and destroyed with
// Destroy, which marks at once and removes at the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Engine {

class Scene;
class TypeInfo;

class SceneObject : public Object {
public:
    ~SceneObject() override;

    // A new active object under `parent`, or a root of the active scene when parent is nullptr.
    static SceneObject* Create(std::string name, Transform* parent = nullptr);
    // Same, with a transform of a derived kind (a RectTransform for UI nodes).
    static SceneObject* Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    int Layer() const { return _layer; }
    // Changing the layer tells listeners at once (physics updates the object's fixtures).
    void SetLayer(int layer);
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    Transform& GetTransform() const { return *_transform; }
    Scene* GetScene() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // By registered type; nullptr (with an error line) for unknown or abstract types.
    Component* AddComponent(const TypeInfo& type);
    Component* Attach(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    Component* GetComponent(const TypeInfo& type) const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // Depth first, this object first; inactive children are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = _transform; t; t = t->Parent())
            if (auto* c = t->GetSceneObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Absolute path "/Root/child/grandchild" across loaded scenes (keep-alive objects included).
    static SceneObject* Find(std::string_view absolutePath);
    // The path of this object from its root ("/Root/child").
    std::string Path() const;

    // Marks the object (with its children) or a component for removal at the end of the frame.
    static void Destroy(Object* objectOrComponent);
    // Moves a root object into the keep-alive scene that survives scene loads.
    static void DontDestroyOnLoad(SceneObject* object);

    // The first component of type T on an object active in the hierarchy, across loaded scenes.
    template <class T>
    static T* FindObjectOfType();
    template <class T>
    static void FindObjectsOfType(std::vector<T*>& out);

private:
    friend class World;
    friend class Transform;
    SceneObject() = default;
    void RefreshActive(bool parentActive);

    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    int _layer = 0;
    std::string _tag;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;  // [0] is the transform
    Scene* _scene = nullptr;                              // set on roots only
    size_t _worldIndex = 0;
};

// Inline template bodies need World's component list.
}  // namespace Engine

#include "engine/core/World.h"

namespace Engine {

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* c = GetComponent<T>()) return c;
    for (Transform* child : _transform->Children())
        if (auto* c = child->GetSceneObject().GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents(out);
    for (Transform* child : _transform->Children())
        child->GetSceneObject().GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* SceneObject::FindObjectOfType() {
    for (Component* c : World::Components())
        if (!c->IsDestroyed() && c->GetSceneObject().ActiveInHierarchy())
            if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T>
void SceneObject::FindObjectsOfType(std::vector<T*>& out) {
    for (Component* c : World::Components())
        if (!c->IsDestroyed() && c->GetSceneObject().ActiveInHierarchy())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
}

}  // namespace Engine
