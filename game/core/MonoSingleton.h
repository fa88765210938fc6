#pragma once
// Base of the managers that are scene components. Instance() answers the registered component
// while it lives; otherwise the first active T in the loaded scenes, and failing that a new T on
// an object named after T's registered full name ("GameLogic.LevelContainer"), created under the
// root object "Main". It is absent only when there is neither a T nor a "Main" object.
//
// A destroyed instance counts as absent, so after a level scene was replaced the next access finds
// the copy in the new scene. A second T created while one is registered is left alone: it is not
// registered and keeps running as an ordinary component.
//
// Derived classes that override OnCreated or OnApplicationQuit call the base version first. A
// manager that also serves a lower layer through an interface component names it as `Base`.

#include <string>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

template <class T, class Base = Engine::Component>
class MonoSingleton : public Base {
public:
    static T* Instance() {
        if (m_Instance.IsAlive()) return m_Instance.Get();
        m_Instance.Reset();
        if (T* found = Engine::SceneObject::FindObjectOfType<T>()) {
            m_Instance = found;
            return found;
        }
        Engine::SceneObject* main = Engine::SceneObject::Find("/Main");
        if (!main) return nullptr;
        Engine::SceneObject* holder = Engine::SceneObject::Create(FullTypeName(), &main->GetTransform());
        T* created = holder->AddComponent<T>();
        m_Instance = created;
        return created;
    }

    virtual void Initialize() {}

    void OnCreated() override {
        if (!m_Instance.IsAlive()) m_Instance = static_cast<T*>(this);
    }
    void OnApplicationQuit() override { m_Instance.Reset(); }

    // The name the holder object gets: T's registered full name.
    static std::string FullTypeName() {
        if (const Engine::TypeInfo* info = Engine::TypeRegistry::Find<T>()) return info->FullName;
        Engine::Log::Error(std::string("MonoSingleton: type not registered: ") + typeid(T).name());
        return typeid(T).name();
    }

protected:
    static inline Engine::Handle<T> m_Instance;
};
