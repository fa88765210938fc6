/*
 * Turns one pointer sample per call into handler calls. ProcessInput picks the sample; Process
 * raycasts it once, updates the hovered chain, then runs press or drag and finally release. All
 * steps share _data, which handlers receive by reference, and objects kept from one frame to the
 * next are held as handles and looked up again before use.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <deque>

#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace Engine {

EventSystem::EventSystem() {
    _hovered.reserve(32);
    _chain.reserve(32);
}

EventSystem& EventSystem::Current() {
    static EventSystem system;
    return system;
}

std::vector<Component*>& EventSystem::Scratch(int depth) {
    // A deque, because adding at its end leaves references to existing lists valid. Execute still
    // holds its own list when a handler raises a deeper event.
    static std::deque<std::vector<Component*>> lists;
    while (static_cast<int>(lists.size()) <= depth) {
        lists.emplace_back();
        lists.back().reserve(8);
    }
    return lists[static_cast<size_t>(depth)];
}

int& EventSystem::Depth() {
    static int depth = 0;
    return depth;
}

bool EventSystem::IsPointerOverUI() { return Current()._overUI; }

SceneObject* EventSystem::RaycastObject(glm::vec2 position) {
    Graphic* g = UISystem::Instance().Raycast(position);
    return g ? &g->GetSceneObject() : nullptr;
}

void EventSystem::Reset() {
    _data = PointerEventData{};
    _overUI = false;
    _hovered.clear();
}

void EventSystem::UpdateHover(SceneObject* hit) {
    _chain.clear();
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
        _chain.push_back(&t->GetSceneObject());
    // Left: on the old chain, not on the new one. Leaf first.
    for (const Handle<SceneObject>& h : _hovered) {
        SceneObject* o = h.Get();
        // An object that no longer exists gets no exit, and one still on the chain stays hovered
        // without a new event.
        if (!o || std::find(_chain.begin(), _chain.end(), o) != _chain.end()) continue;
        Execute<IPointerExitHandler>(o, [this](IPointerExitHandler& x) { x.OnPointerExit(_data); });
    }
    // Entered: on the new chain, not on the old one. Outermost first.
    for (auto it = _chain.rbegin(); it != _chain.rend(); ++it) {
        SceneObject* o = *it;
        const bool was = std::any_of(_hovered.begin(), _hovered.end(),
                                     [o](const Handle<SceneObject>& h) { return h.Get() == o; });
        if (was) continue;
        Execute<IPointerEnterHandler>(o, [this](IPointerEnterHandler& x) { x.OnPointerEnter(_data); });
    }
    _hovered.clear();
    for (SceneObject* o : _chain) _hovered.emplace_back(o);
    // Set last, so during the exit and enter calls PointerEnter still names the previous hit.
    _data.PointerEnter = hit;
}

void EventSystem::Process(bool present, bool pressed, bool released, glm::vec2 position) {
    if (!present) {
        UpdateHover(nullptr);
        _overUI = false;
        return;
    }
    // Taken before Position is overwritten. It stays zero at the press and while hovering, so a
    // finger landing far from the last position causes no jump. During a press, (100, 100) to
    // (104, 97) gives (4, -3).
    _data.Delta = _data.Pressed && !pressed ? position - _data.Position : glm::vec2(0.0f);
    _data.Position = position;
    SceneObject* hit = RaycastObject(position);
    _overUI = hit != nullptr;
    _data.PointerCurrentRaycast = hit;

    if (pressed) {
        // Hover comes before down, so a finger that was not hovering enters an object before
        // pressing it.
        UpdateHover(hit);
        _data.Pressed = true;
        _data.PressPosition = position;
        _data.EligibleForClick = true;
        _data.Dragging = false;
        _data.RawPointerPress = hit;
        SceneObject* press = ExecuteHierarchy<IPointerDownHandler>(
            hit, [this](IPointerDownHandler& h) { h.OnPointerDown(_data); });
        // An object that only handles clicks must still own the press, or the release would find
        // nothing to click.
        if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
        _data.PointerPress = press;
        SceneObject* drag = GetEventHandler<IDragHandler>(hit);
        _data.PointerDrag = drag;
        Execute<IInitializePotentialDragHandler>(
            drag, [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(_data); });
    } else if (_data.Pressed) {
        UpdateHover(hit);
        SceneObject* drag = _data.PointerDrag.Get();
        // Measured from the press point, so slow movement adds up over frames. At a threshold of
        // 10, an offset of (6, 8) has length 10 and begins the drag.
        if (drag && !_data.Dragging && glm::length(position - _data.PressPosition) >= DragThreshold) {
            Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
            _data.Dragging = true;
            // The press gets its up now, and clearing PointerPress keeps the release below from
            // sending a second one. When one object takes both press and drag, its click stays
            // possible.
            if (SceneObject* press = _data.PointerPress.Get(); press && press != drag) {
                Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(_data); });
                _data.EligibleForClick = false;
                _data.PointerPress = nullptr;
            }
        }
        // The frame that begins the drag reaches this too, so its movement is not lost.
        if (drag && _data.Dragging && _data.Delta != glm::vec2(0.0f))
            Execute<IDragHandler>(drag, [this](IDragHandler& h) { h.OnDrag(_data); });
    } else {
        UpdateHover(hit);
    }

    // Not an else branch: a call with both pressed and released set runs the whole press and then
    // the release.
    if (released && _data.Pressed) {
        SceneObject* press = _data.PointerPress.Get();
        Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(_data); });
        // Searched upward from the object under the release, so letting go over a child of a
        // button still counts as the button.
        SceneObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
        if (press && press == clickHandler && _data.EligibleForClick)
            Execute<IPointerClickHandler>(press,
                                          [this](IPointerClickHandler& h) { h.OnPointerClick(_data); });
        if (SceneObject* drag = _data.PointerDrag.Get(); drag && _data.Dragging)
            Execute<IEndDragHandler>(drag, [this](IEndDragHandler& h) { h.OnEndDrag(_data); });
        _data.Pressed = false;
        _data.Dragging = false;
        _data.EligibleForClick = false;
        _data.PointerPress = nullptr;
        _data.RawPointerPress = nullptr;
        _data.PointerDrag = nullptr;
    }
}

void EventSystem::ProcessInput() {
    const int count = Input::TouchCount();
    for (int i = 0; i < count; ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.FingerId == Input::kVirtualFinger) continue;  // steering only
        const bool began = t.Phase == ETouchPhase::Began;
        const bool ended = t.Phase == ETouchPhase::Ended || t.Phase == ETouchPhase::Canceled;
        Process(true, began, ended, t.Position);
        // The first real touch drives the UI alone; later fingers are ignored while it is there.
        return;
    }
    // Nothing touches: the mouse still hovers. A press that lost its touch is released.
    Process(true, false, _data.Pressed, Input::PointerPosition());
}

}  // namespace Engine
