#pragma once
// Turns the pointer into UI events. Each frame the UI system feeds it the first touch of the input
// module (the mouse acts as one; the keyboard's virtual touch does not reach the UI), or, when
// nothing touches, the mouse position for hovering. The event system asks the UI for the topmost
// graphic under the pointer and delivers:
//   enter / exit   to each object of the hovered chain (the hit object and its parents) that the
//                  pointer entered or left;
//   down           at press, to the nearest handler above the hit;
//   begin drag, drag, end drag
//                  to the nearest drag handler above the press, once the pointer has moved
//                  DragThreshold pixels from where it went down; a drag that another object takes
//                  releases the press (a button in a scroll view clicks no more);
//   up             at release, to the object that took the press;
//   click          at release, when the release is over the same click handler that took the
//                  press.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace Engine {

class Component;
class Graphic;
class SceneObject;

class EventSystem {
public:
    static EventSystem& Current();

    // Pixels the pointer must travel from the press before a drag begins.
    float DragThreshold = 10.0f;

    // One frame of pointer state. `present` is false when there is no pointer at all.
    void Process(bool present, bool pressed, bool released, glm::vec2 position);
    // Reads the input module's first touch (or hover position) and processes it.
    void ProcessInput();

    // The pointer was over a UI graphic that catches it, as of the last processed frame.
    static bool IsPointerOverUI();
    // The object of the topmost UI graphic under a point (now), or nullptr.
    static SceneObject* RaycastObject(glm::vec2 position);

    const PointerEventData& Pointer() const { return _data; }
    // Forgets the pointer (tests, scene changes).
    void Reset();

    // The nearest object at or above `start` with an enabled component implementing H.
    template <class H>
    static SceneObject* GetEventHandler(SceneObject* start);
    // Calls `fn(handler)` on each enabled component implementing H on the nearest such object at
    // or above `start`; returns that object or nullptr.
    template <class H, class F>
    static SceneObject* ExecuteHierarchy(SceneObject* start, F&& fn);
    // Calls `fn(handler)` on each enabled component implementing H on `target` itself.
    template <class H, class F>
    static bool Execute(SceneObject* target, F&& fn);

private:
    EventSystem();
    void UpdateHover(SceneObject* hit);
    // Lists that stay put while deeper ones are added.
    static std::vector<Component*>& Scratch(int depth);
    static int& Depth();

    PointerEventData _data;
    bool _overUI = false;
    std::vector<Handle<SceneObject>> _hovered;  // the hovered chain, hit object first
    std::vector<SceneObject*> _chain;           // scratch
};

}  // namespace Engine

#include "engine/core/SceneObject.h"

namespace Engine {

template <class H, class F>
bool EventSystem::Execute(SceneObject* target, F&& fn) {
    if (!target || !target->ActiveInHierarchy()) return false;
    // A scratch list per nesting depth: a handler may raise further events.
    int& depth = Depth();
    std::vector<Component*>& found = Scratch(depth);
    found.clear();
    for (const auto& c : target->Components())
        if (c->Enabled() && !c->IsDestroyed() && dynamic_cast<H*>(c.get())) found.push_back(c.get());
    if (found.empty()) return false;
    ++depth;
    const size_t n = found.size();
    for (size_t i = 0; i < n; ++i) fn(*dynamic_cast<H*>(found[i]));
    --depth;
    return true;
}

template <class H>
SceneObject* EventSystem::GetEventHandler(SceneObject* start) {
    for (Transform* t = start ? &start->GetTransform() : nullptr; t; t = t->Parent()) {
        SceneObject& o = t->GetSceneObject();
        if (!o.ActiveInHierarchy()) continue;
        for (const auto& c : o.Components())
            if (c->Enabled() && !c->IsDestroyed() && dynamic_cast<H*>(c.get())) return &o;
    }
    return nullptr;
}

template <class H, class F>
SceneObject* EventSystem::ExecuteHierarchy(SceneObject* start, F&& fn) {
    SceneObject* target = GetEventHandler<H>(start);
    if (target) Execute<H>(target, fn);
    return target;
}

}  // namespace Engine
