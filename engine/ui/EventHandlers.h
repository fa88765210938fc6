#pragma once
// Pointer events and the interfaces a component implements to receive them. The event system finds
// the topmost UI graphic under the pointer and delivers each event to the nearest object, from
// that graphic's object up through its parents, that has a component implementing the handler;
// every such component on that object hears it. Enter and exit go to each object on the hovered
// chain that the pointer entered or left.

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace Engine {

class SceneObject;

struct PointerEventData {
    glm::vec2 Position{0.0f};             // pixels, origin bottom-left
    glm::vec2 Delta{0.0f};                // movement since the last frame
    glm::vec2 PressPosition{0.0f};        // where the press began
    Handle<SceneObject> PointerEnter;     // the object the pointer is over (the hit graphic's)
    Handle<SceneObject> PointerPress;     // the object that took the press (down or click handler)
    Handle<SceneObject> RawPointerPress;  // the object hit at press time
    Handle<SceneObject> PointerDrag;      // the object that takes the drag
    Handle<SceneObject> PointerCurrentRaycast;
    bool Dragging = false;
    bool EligibleForClick = false;
    bool Pressed = false;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
// A press and a release over the same object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
// Right at the press, before any drag: a scroll view stops its inertia here.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace Engine
