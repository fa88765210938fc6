#pragma once
// Owns every scene object and scene, and drives the component lifecycle: creation and enable
// notices, starts, the per-frame and per-step calls, and the end-of-frame destroy queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class Component;
class SceneObject;
class Scene;

class Scene {
public:
    const std::string& Name() const { return _name; }
    bool IsPersistent() const { return _persistent; }
    // The root objects, in order.
    std::span<SceneObject* const> Roots() const { return {_roots.data() + _head, _roots.size() - _head}; }

    // Pooled objects become roots while they are in play: room for that many from the outset.
    static constexpr size_t InitialRoots = 256;
    Scene() { _roots.reserve(InitialRoots); }

private:
    friend class World;
    friend class SceneObject;
    friend class Transform;
    void AddRoot(SceneObject& object) { _roots.push_back(&object); }
    void InsertRoot(size_t index, SceneObject& object);
    // Takes the object out of the roots, keeping the order of the rest; nothing when it is not one.
    void RemoveRoot(SceneObject& object);
    std::string _name;
    bool _persistent = false;
    // The roots are _roots[_head...]: a scene unloaded root by root from its first one drops each
    // in constant time instead of moving every other root down.
    std::vector<SceneObject*> _roots;
    size_t _head = 0;
};

class World {
public:
    static const std::vector<Component*>& Components();
    static const std::vector<std::unique_ptr<Scene>>& Scenes() { return State()._scenes; }
    static Scene& ActiveScene();
    static Scene& PersistentScene();
    static Scene& CreateScene(std::string name);
    static void SetActiveScene(Scene& scene);
    // Destroys every object of the scene right away (their OnDestroyed runs) and drops the scene.
    static void UnloadScene(Scene& scene);

    // While a construction is open, lifecycle notices of new objects wait; closing the outermost
    // one delivers them, parents before children, so content-built hierarchies are whole first.
    static void BeginConstruction();
    static void EndConstruction();

    static void RunPendingStarts();
    // Every started, enabled component's OnPhysicsStep in registration order, then the passes.
    static void CallPhysicsStep();
    // A pass run at the end of every CallPhysicsStep, in the order added: a system that steps its
    // components from a table of its own (see Component::StepElsewhere). Returns an id for removal.
    static int AddPhysicsStepPass(void (*pass)());
    static void RemovePhysicsStepPass(int id);
    static void CallFrame();
    static void CallLateFrame();
    static void CallApplicationPause(bool paused);
    static void CallApplicationQuit();
    static void ProcessDestroyQueue();

    // Layer-change listeners (physics): called with the object whose layer changed.
    static int AddLayerListener(std::function<void(SceneObject&)> listener);
    static void RemoveLayerListener(int id);

    // Removes everything; for tests and shutdown. OnDestroyed runs for each created component.
    static void Clear();
    static size_t ObjectCount() { return State()._objects.size(); }

    // Engine-side, used by SceneObject.
    static void AddObject(std::unique_ptr<SceneObject> object);
    static void RegisterComponent(Component& c);
    static void Activate(Component& c);
    static void Deactivate(Component& c);
    static void QueueDestroy(SceneObject& object);
    static void QueueDestroy(Component& component);
    static void DestroyNow(SceneObject& object);
    static void NotifyLayerChanged(SceneObject& object);
    static bool Constructing() { return State()._construction > 0; }
    // A component reached the default of a per-frame hook: it leaves that hook's list after the pass.
    static void NoteSkippedHook(uint8_t hook) { State()._skippedHooks |= hook; }

private:
    struct StateData {
        std::vector<std::unique_ptr<SceneObject>> _objects;
        std::vector<Component*> _components;
        // Per hook, the components in registration order less those that have only its default:
        // with thousands of creatures most components have no per-frame work, and visiting each
        // of them three times a frame cost a sixth of the frame.
        std::vector<Component*> _frameCalls;
        std::vector<Component*> _lateFrameCalls;
        std::vector<Component*> _physicsStepCalls;
        std::vector<std::pair<int, void (*)()>> _physicsStepPasses;
        uint8_t _skippedHooks = 0;
        std::vector<Component*> _pendingStart;
        std::vector<Component*> _pendingActivate;
        std::vector<SceneObject*> _destroyObjects;
        std::vector<Component*> _destroyComponents;
        // Removed components still listed in _components and the call lists, until the next read
        // of those sweeps them all out in one pass (SweepRemoved).
        std::vector<Component*> _unswept;
        std::vector<std::unique_ptr<Scene>> _scenes;
        Scene* _active = nullptr;
        Scene* _persistent = nullptr;
        int _construction = 0;
        std::vector<std::pair<int, std::function<void(SceneObject&)>>> _layerListeners;
        int _nextListener = 1;
    };
    static StateData& State();
    static void RemoveObjectTree(SceneObject& object);
    static void NotifyRemovedTree(SceneObject& object);
    static void EraseRemovedComponents();
    // Calls `Hook` on every started, enabled and living component of `calls` (registration order),
    // then drops those that turned out to have only its default (bit `skip`).
    template <void (Component::*Hook)()>
    static void CallStarted(std::vector<Component*>& calls, uint8_t skip);
    static void SweepRemoved();
};

}  // namespace Engine
