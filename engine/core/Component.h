#pragma once
// A behaviour attached to a scene object. The engine calls the hooks below; inactive objects
// (self or an ancestor) and disabled components get no per-frame, physics or contact calls.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class SceneObject;
class Transform;
class Collider2D;
struct Collision2D;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& GetSceneObject() const { return *_owner; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    // Started, enabled (its OnEnabled delivered) and not marked for destruction: what the frame
    // loop calls its per-frame and physics-step hooks for. Reads only the component itself.
    bool ReceivesHooks() const { return _started && _enabledState && !IsDestroyed(); }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : OwnerComponents())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    // Lifecycle, in the order the engine calls them.
    virtual void OnCreated() {}  // once, when first active (right away for active objects)
    virtual void OnEnabled() {}  // each time it becomes active and enabled
    virtual void OnStart() {}    // once, before its first frame or physics step
    // Every frame; every frame after every OnFrame; every fixed step, before the simulation step.
    // These defaults do nothing and take the component off that hook's call list, so the frame
    // loop stops visiting it; an override therefore never calls the default.
    virtual void OnFrame() { SkipHook(kHookFrame); }
    virtual void OnLateFrame() { SkipHook(kHookLateFrame); }
    virtual void OnPhysicsStep() { SkipHook(kHookPhysicsStep); }
    virtual void OnTriggerBegin(Collider2D& /*other*/) {}
    virtual void OnTriggerStay(Collider2D& /*other*/) {}
    virtual void OnCollisionBegin(const Collision2D& /*contact*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}  // when removed; only for components whose OnCreated ran

protected:
    // For a component whose physics step a system of its own runs (from a table of its kind, in
    // the order the frame loop would have called it): the frame loop never calls OnPhysicsStep on
    // it. Called from the constructor.
    void StepElsewhere();

private:
    static constexpr uint8_t kHookFrame = 1;
    static constexpr uint8_t kHookLateFrame = 2;
    static constexpr uint8_t kHookPhysicsStep = 4;
    void SkipHook(uint8_t hook);
    const std::vector<std::unique_ptr<Component>>& OwnerComponents() const;

    friend class SceneObject;
    friend class World;
    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _enabledState = false;  // OnEnabled delivered and OnDisabled not yet
    bool _registered = false;
    uint8_t _skippedHooks = 0;  // kHook* bits of the hooks it has only the default of
};

}  // namespace Engine
