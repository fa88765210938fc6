#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/SceneObject.h"

namespace Engine {

namespace {

// Working lists of the destroy queue, object removal, construction and starts, kept with their
// storage so that steady play allocates nothing for them. One set per nesting depth: the
// callbacks these passes run (OnCreated, OnStart, OnDestroyed) may start another pass.
struct Scratch {
    // Room for a level's worth of removals and starts from the outset, so that the first large
    // batch in play does not grow the lists.
    static constexpr size_t InitialCapacity = 256;
    Scratch() {
        Components.reserve(InitialCapacity);
        Owners.reserve(InitialCapacity);
        Objects.reserve(InitialCapacity);
        Pending.reserve(InitialCapacity);
        Removed.reserve(InitialCapacity);
        Tree.reserve(InitialCapacity);
        Stack.reserve(InitialCapacity);
    }
    std::vector<Component*> Components;
    std::vector<Handle<SceneObject>> Owners;
    std::vector<Handle<SceneObject>> Objects;
    std::vector<Handle<Component>> Pending;
    std::vector<Component*> Removed;  // sorted before it is searched
    std::vector<SceneObject*> Tree;
    std::vector<SceneObject*> Stack;
};

class ScratchLease {
public:
    ScratchLease() {
        if (Depth() == Pool().size()) Pool().push_back(std::make_unique<Scratch>());
        _scratch = Pool()[Depth()++].get();
    }
    ~ScratchLease() { --Depth(); }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    Scratch& operator*() const { return *_scratch; }
    Scratch* operator->() const { return _scratch; }

private:
    // Never destroyed: objects that outlive the world's statics may still be removed at exit.
    static std::vector<std::unique_ptr<Scratch>>& Pool() {
        // NOLINTNEXTLINE(cppcoreguidelines-owning-memory)
        static auto* pool = new std::vector<std::unique_ptr<Scratch>>();
        return *pool;
    }
    static size_t& Depth() {
        static size_t depth = 0;
        return depth;
    }
    Scratch* _scratch;
};

// Erases from `list` every entry of `removed` (sorted), keeping the order of the rest.
void EraseRemoved(std::vector<Component*>& list, const std::vector<Component*>& removed) {
    if (list.empty() || removed.empty()) return;
    std::erase_if(list, [&](Component* c) { return std::binary_search(removed.begin(), removed.end(), c); });
}

// The subtree walk of QueueDestroy, which runs no callback: one list serves every call.
std::vector<SceneObject*>& MarkStack() {
    // Never destroyed, as Pool().
    static auto* stack = [] {
        auto* list = new std::vector<SceneObject*>();  // NOLINT(cppcoreguidelines-owning-memory)
        list->reserve(Scratch::InitialCapacity);
        return list;
    }();
    return *stack;
}

}  // namespace

void Scene::InsertRoot(size_t index, SceneObject& object) {
    const size_t at = _head + std::min(index, _roots.size() - _head);
    _roots.insert(_roots.begin() + static_cast<std::ptrdiff_t>(at), &object);
}

void Scene::RemoveRoot(SceneObject& object) {
    if (_head < _roots.size() && _roots[_head] == &object) {
        ++_head;
        // The dropped front is given back once it is half the list (constant time on average).
        if (_head == _roots.size()) {
            _roots.clear();
            _head = 0;
        } else if (_head >= 64 && _head * 2 >= _roots.size()) {
            _roots.erase(_roots.begin(), _roots.begin() + static_cast<std::ptrdiff_t>(_head));
            _head = 0;
        }
        return;
    }
    const auto it = std::find(_roots.begin() + static_cast<std::ptrdiff_t>(_head), _roots.end(), &object);
    if (it != _roots.end()) _roots.erase(it);
}

World::StateData& World::State() {
    // The object table is made before the world, so at exit it outlives the objects the world
    // still owns: they release their slots into it.
    static const bool tableFirst = (ObjectSlots::LiveCount(), true);
    (void)tableFirst;
    static StateData state = [] {
        // The working lists of the first two nesting depths and the destroy walk's list are made
        // with the world, so the first removal in play makes none of them.
        {
            ScratchLease outer;
            ScratchLease inner;
        }
        MarkStack();
        StateData d;
        d._pendingStart.reserve(Scratch::InitialCapacity);
        d._pendingActivate.reserve(Scratch::InitialCapacity);
        d._destroyObjects.reserve(Scratch::InitialCapacity);
        d._destroyComponents.reserve(Scratch::InitialCapacity);
        d._unswept.reserve(Scratch::InitialCapacity);
        return d;
    }();
    return state;
}

Scene& World::ActiveScene() {
    StateData& s = State();
    if (!s._active) s._active = &CreateScene("Untitled");
    return *s._active;
}

Scene& World::PersistentScene() {
    StateData& s = State();
    if (!s._persistent) {
        auto scene = std::make_unique<Scene>();
        scene->_name = "DontDestroyOnLoad";
        scene->_persistent = true;
        s._persistent = scene.get();
        s._scenes.push_back(std::move(scene));
    }
    return *s._persistent;
}

Scene& World::CreateScene(std::string name) {
    StateData& s = State();
    auto scene = std::make_unique<Scene>();
    scene->_name = std::move(name);
    Scene* raw = scene.get();
    s._scenes.push_back(std::move(scene));
    if (!s._active) s._active = raw;
    return *raw;
}

void World::SetActiveScene(Scene& scene) { State()._active = &scene; }

void World::UnloadScene(Scene& scene) {
    StateData& s = State();
    const std::span<SceneObject* const> listed = scene.Roots();
    std::vector<SceneObject*> roots(listed.begin(), listed.end());
    for (SceneObject* r : roots) DestroyNow(*r);
    if (s._active == &scene) s._active = nullptr;
    if (s._persistent == &scene) s._persistent = nullptr;
    std::erase_if(s._scenes, [&](const auto& p) { return p.get() == &scene; });
    if (!s._active) {
        for (auto it = s._scenes.rbegin(); it != s._scenes.rend(); ++it)
            if (!(*it)->_persistent) {
                s._active = it->get();
                break;
            }
    }
}

void World::BeginConstruction() { ++State()._construction; }

void World::EndConstruction() {
    StateData& s = State();
    GOBBLE_ASSERT(s._construction > 0, "World::EndConstruction without a BeginConstruction");
    if (s._construction == 0 || --s._construction > 0) return;
    // Components removed before now were taken out of the pending list when they went; handles
    // catch the ones an OnCreated below removes while the list is being walked.
    ScratchLease b;
    std::vector<Handle<Component>>& pending = b->Pending;
    pending.assign(s._pendingActivate.begin(), s._pendingActivate.end());
    s._pendingActivate.clear();
    for (const Handle<Component>& h : pending)
        if (Component* c = h.Get(); c && !c->IsDestroyed()) Activate(*c);
    pending.clear();
}

void World::AddObject(std::unique_ptr<SceneObject> object) {
    StateData& s = State();
    object->_worldIndex = s._objects.size();
    s._objects.push_back(std::move(object));
}

void World::RegisterComponent(Component& c) {
    StateData& s = State();
    // A component gone since the last sweep may have left its address to this one.
    SweepRemoved();
    s._components.push_back(&c);
    s._frameCalls.push_back(&c);
    s._lateFrameCalls.push_back(&c);
    if ((c._skippedHooks & Component::kHookPhysicsStep) == 0) s._physicsStepCalls.push_back(&c);
    c._registered = true;
    if (s._construction > 0) s._pendingActivate.push_back(&c);
}

void World::Activate(Component& c) {
    if (c.IsDestroyed() || !c._owner->ActiveInHierarchy()) return;
    if (!c._created) {
        c._created = true;
        c.OnCreated();
        if (c.IsDestroyed() || !c._owner->ActiveInHierarchy()) return;
    }
    if (c._enabled && !c._enabledState) {
        c._enabledState = true;
        c.OnEnabled();
        if (!c._started) State()._pendingStart.push_back(&c);
    }
}

void World::Deactivate(Component& c) {
    if (!c._enabledState) return;
    c._enabledState = false;
    c.OnDisabled();
}

void World::RunPendingStarts() {
    StateData& s = State();
    if (s._pendingStart.empty()) return;
    // Taken out first: components enabled by an OnStart below wait for the next call. Copied, not
    // swapped, so that both lists keep their storage.
    ScratchLease b;
    std::vector<Component*>& pending = b->Components;
    pending.assign(s._pendingStart.begin(), s._pendingStart.end());
    s._pendingStart.clear();
    for (size_t i = 0; i < pending.size(); ++i) {
        Component* c = pending[i];
        if (c->IsDestroyed() || c->_started) continue;
        if (!c->_enabledState) continue;  // started when it is next enabled
        c->_started = true;
        c->OnStart();
    }
    pending.clear();
}

// The count is taken first: components registered during the pass wait for the next one.
template <void (Component::*Hook)()>
void World::CallStarted(std::vector<Component*>& calls, uint8_t skip) {
    StateData& s = State();
    SweepRemoved();
    const size_t n = calls.size();
    for (size_t i = 0; i < n && i < calls.size(); ++i) {
        // A hook that removed objects: the list closes up before it is read on, as it always has.
        if (!s._unswept.empty()) SweepRemoved();
        if (i >= calls.size()) break;
        Component* c = calls[i];
        // One that left this hook already (StepElsewhere) is never called, not even once.
        if (c->_started && c->_enabledState && !c->IsDestroyed() && (c->_skippedHooks & skip) == 0)
            (c->*Hook)();
    }
    if ((s._skippedHooks & skip) == 0) return;
    // Only components still listed are looked at: the last hook may have removed some, and a
    // removed one must have left every list before this reads it.
    SweepRemoved();
    s._skippedHooks = static_cast<uint8_t>(s._skippedHooks & ~skip);
    std::erase_if(calls, [skip](const Component* c) { return (c->_skippedHooks & skip) != 0; });
}

void World::CallPhysicsStep() {
    CallStarted<&Component::OnPhysicsStep>(State()._physicsStepCalls, Component::kHookPhysicsStep);
    const auto& passes = State()._physicsStepPasses;
    for (size_t i = 0; i < passes.size(); ++i) passes[i].second();
}

int World::AddPhysicsStepPass(void (*pass)()) {
    StateData& s = State();
    s._physicsStepPasses.emplace_back(s._nextListener, pass);
    return s._nextListener++;
}

void World::RemovePhysicsStepPass(int id) {
    std::erase_if(State()._physicsStepPasses, [id](const auto& p) { return p.first == id; });
}

void World::CallFrame() { CallStarted<&Component::OnFrame>(State()._frameCalls, Component::kHookFrame); }

void World::CallLateFrame() {
    CallStarted<&Component::OnLateFrame>(State()._lateFrameCalls, Component::kHookLateFrame);
}

void World::SweepRemoved() {
    StateData& s = State();
    if (s._unswept.empty()) return;
    std::sort(s._unswept.begin(), s._unswept.end());
    EraseRemoved(s._components, s._unswept);
    EraseRemoved(s._frameCalls, s._unswept);
    EraseRemoved(s._lateFrameCalls, s._unswept);
    EraseRemoved(s._physicsStepCalls, s._unswept);
    s._unswept.clear();
}

const std::vector<Component*>& World::Components() {
    SweepRemoved();
    return State()._components;
}

void World::CallApplicationPause(bool paused) {
    StateData& s = State();
    SweepRemoved();
    const size_t n = s._components.size();
    for (size_t i = 0; i < n && i < s._components.size(); ++i) {
        if (!s._unswept.empty()) SweepRemoved();
        if (i >= s._components.size()) break;
        if (s._components[i]->_created && !s._components[i]->IsDestroyed())
            s._components[i]->OnApplicationPause(paused);
    }
}

void World::CallApplicationQuit() {
    StateData& s = State();
    SweepRemoved();
    const size_t n = s._components.size();
    for (size_t i = 0; i < n && i < s._components.size(); ++i) {
        if (!s._unswept.empty()) SweepRemoved();
        if (i >= s._components.size()) break;
        if (s._components[i]->_created && !s._components[i]->IsDestroyed())
            s._components[i]->OnApplicationQuit();
    }
}

void World::QueueDestroy(SceneObject& object) {
    if (object.IsDestroyed()) return;
    // Mark the whole subtree at once so every handle's IsAlive() turns false this frame. No
    // callback runs here, so one kept list serves every call.
    std::vector<SceneObject*>& stack = MarkStack();
    stack.clear();
    stack.push_back(&object);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        static_cast<Object*>(o)->MarkDestroyed();
        for (auto& c : o->_components) static_cast<Object*>(c.get())->MarkDestroyed();
        for (Transform* ch : o->GetTransform().Children()) stack.push_back(&ch->GetSceneObject());
    }
    State()._destroyObjects.push_back(&object);
}

void World::QueueDestroy(Component& component) {
    if (component.IsDestroyed()) return;
    static_cast<Object&>(component).MarkDestroyed();
    State()._destroyComponents.push_back(&component);
}

void World::ProcessDestroyQueue() {
    StateData& s = State();
    while (!s._destroyObjects.empty() || !s._destroyComponents.empty()) {
        ScratchLease b;
        std::vector<Component*>& comps = b->Components;
        // Copied, not swapped: both lists keep their storage.
        comps.assign(s._destroyComponents.begin(), s._destroyComponents.end());
        s._destroyComponents.clear();
        std::vector<Handle<SceneObject>>& owners = b->Owners;
        owners.clear();
        for (Component* c : comps) owners.emplace_back(c->_owner);
        std::vector<Handle<SceneObject>>& objects = b->Objects;
        objects.assign(s._destroyObjects.begin(), s._destroyObjects.end());
        s._destroyObjects.clear();

        std::vector<Component*>& removed = b->Removed;
        removed.clear();
        for (size_t i = 0; i < comps.size(); ++i) {
            SceneObject* owner = owners[i].Get();
            if (!owner) continue;
            Component* c = comps[i];
            if (owner->IsDestroyed()) continue;  // goes with its object below
            Deactivate(*c);
            if (c->_created) c->OnDestroyed();
            removed.push_back(c);
            std::erase_if(owner->_components, [c](const auto& p) { return p.get() == c; });
        }
        if (!removed.empty()) {
            std::sort(removed.begin(), removed.end());
            s._unswept.insert(s._unswept.end(), removed.begin(), removed.end());
            EraseRemoved(s._pendingStart, removed);
            EraseRemoved(s._pendingActivate, removed);
        }
        for (auto& h : objects)
            if (SceneObject* o = h.Get()) DestroyNow(*o);
        comps.clear();
        owners.clear();
        objects.clear();
        removed.clear();
    }
}

void World::NotifyRemovedTree(SceneObject& object) {
    for (auto& c : object._components) {
        static_cast<Object*>(c.get())->MarkDestroyed();
        Deactivate(*c);
    }
    for (auto& c : object._components)
        if (c->_created) {
            c->_created = false;
            c->OnDestroyed();
        }
    for (size_t i = 0; i < object.GetTransform().Children().size(); ++i)
        NotifyRemovedTree(object.GetTransform().Children()[i]->GetSceneObject());
}

void World::DestroyNow(SceneObject& object) {
    StateData& s = State();
    static_cast<Object&>(object).MarkDestroyed();
    NotifyRemovedTree(object);
    Handle<SceneObject> alive(&object);
    if (!alive) return;  // an OnDestroyed removed it already
    // Detach from the parent or the scene's roots.
    Transform& t = object.GetTransform();
    if (Transform* p = t._parent) {
        std::erase(p->_children, &t);
        // The count steps once as for any change, so no matrix cached below goes on looking valid.
        t._ownChanges = t.ChangeCount() + 1u;
        t._parent = nullptr;
    } else if (object._scene) {
        object._scene->RemoveRoot(object);
        object._scene = nullptr;
    }
    ScratchLease b;
    std::vector<Component*>& removed = b->Removed;
    std::vector<SceneObject*>& all = b->Tree;
    std::vector<SceneObject*>& stack = b->Stack;
    removed.clear();
    all.clear();
    stack.clear();
    stack.push_back(&object);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (auto& c : o->_components) removed.push_back(c.get());
        for (Transform* ch : o->GetTransform().Children()) stack.push_back(&ch->GetSceneObject());
    }
    // The short lists are closed up at once, the removed set searched by halves. The long ones
    // (every component, the hooks' call lists) are swept once for all the removals made before
    // they are next read: a scene unloaded root by root went over each of them once per root.
    std::sort(removed.begin(), removed.end());
    s._unswept.insert(s._unswept.end(), removed.begin(), removed.end());
    EraseRemoved(s._pendingStart, removed);
    EraseRemoved(s._pendingActivate, removed);
    EraseRemoved(s._destroyComponents, removed);
    // Children first: their transforms point at parents while destructors run.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        SceneObject* o = *it;
        std::erase(s._destroyObjects, o);
        const size_t index = o->_worldIndex;
        if (index < s._objects.size() && s._objects[index].get() == o) {
            std::unique_ptr<SceneObject> owned = std::move(s._objects[index]);
            if (index + 1 != s._objects.size()) {
                s._objects[index] = std::move(s._objects.back());
                s._objects[index]->_worldIndex = index;
            }
            s._objects.pop_back();
            // Components die before the object (the transform last).
            while (owned->_components.size() > 1) owned->_components.pop_back();
            owned->_components.clear();
        }
    }
    removed.clear();
    all.clear();
}

int World::AddLayerListener(std::function<void(SceneObject&)> listener) {
    StateData& s = State();
    const int id = s._nextListener++;
    s._layerListeners.emplace_back(id, std::move(listener));
    return id;
}

void World::RemoveLayerListener(int id) {
    std::erase_if(State()._layerListeners, [id](const auto& p) { return p.first == id; });
}

void World::NotifyLayerChanged(SceneObject& object) {
    for (auto& [id, fn] : State()._layerListeners) fn(object);
}

void World::Clear() {
    StateData& s = State();
    ProcessDestroyQueue();
    while (!s._scenes.empty()) UnloadScene(*s._scenes.back());
    s._objects.clear();
    s._components.clear();
    s._frameCalls.clear();
    s._lateFrameCalls.clear();
    s._physicsStepCalls.clear();
    s._unswept.clear();
    s._skippedHooks = 0;
    s._pendingStart.clear();
    s._pendingActivate.clear();
    s._destroyObjects.clear();
    s._destroyComponents.clear();
    s._active = nullptr;
    s._persistent = nullptr;
    s._construction = 0;
}

}  // namespace Engine
