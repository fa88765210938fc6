/*
 * Moves a focus between selectables by keys, inside a scope that the Scope callback names. Each
 * Update enters a changed scope, hides the ring if the pointer was used, offers the back key,
 * repairs a missing or invalid focus, and only then handles direction and confirm keys. Scope and
 * focus are kept in handles that can come back null, so they are fetched and checked again before
 * use. Move and Submit act on the stored focus, and DrawRing shows it once InstallOverlay has
 * registered the drawer.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Engine {

namespace {

// Frames to wait for a scope's start (a list may make its items a frame after it opens).
constexpr int kStartTries = 10;
// Seconds: a held direction repeats first after 0.4 and then every 0.12.
constexpr float kRepeatDelay = 0.4f;
constexpr float kRepeatEvery = 0.12f;

// Unit vectors with y up, matching the rectangles from ScreenRect, so that FindNeighbour's
// distances come out in pixels.
glm::vec2 DirectionVector(EMoveDirection d) {
    switch (d) {
        case EMoveDirection::Left:
            return {-1.0f, 0.0f};
        case EMoveDirection::Right:
            return {1.0f, 0.0f};
        case EMoveDirection::Up:
            return {0.0f, 1.0f};
        case EMoveDirection::Down:
            return {0.0f, -1.0f};
    }
    return {0.0f, 0.0f};
}

bool AnyDown(EKey a, EKey b) { return Input::GetKeyDown(a) || Input::GetKeyDown(b); }

// The direction pressed this frame, or -1.
int PressedDirection() {
    // One direction per frame: when several go down together, left wins over right, then up, then
    // down.
    if (AnyDown(EKey::Left, EKey::PadLeft)) return static_cast<int>(EMoveDirection::Left);
    if (AnyDown(EKey::Right, EKey::PadRight)) return static_cast<int>(EMoveDirection::Right);
    if (AnyDown(EKey::Up, EKey::PadUp)) return static_cast<int>(EMoveDirection::Up);
    if (AnyDown(EKey::Down, EKey::PadDown)) return static_cast<int>(EMoveDirection::Down);
    return -1;
}

bool DirectionHeld(int d) {
    switch (static_cast<EMoveDirection>(d)) {
        case EMoveDirection::Left:
            return Input::GetKey(EKey::Left) || Input::GetKey(EKey::PadLeft);
        case EMoveDirection::Right:
            return Input::GetKey(EKey::Right) || Input::GetKey(EKey::PadRight);
        case EMoveDirection::Up:
            return Input::GetKey(EKey::Up) || Input::GetKey(EKey::PadUp);
        case EMoveDirection::Down:
            return Input::GetKey(EKey::Down) || Input::GetKey(EKey::PadDown);
    }
    return false;
}

// The mouse or a finger was used this frame (the keyboard's virtual touch does not count).
bool PointerUsed(glm::vec2 pointer, glm::vec2 last, bool known) {
    if (Input::GetPointerButtonDown(EPointerButton::Left) ||
        Input::GetPointerButtonDown(EPointerButton::Right))
        return true;
    if (Input::ScrollDelta() != 0.0f) return true;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.FingerId != Input::kVirtualFinger && t.Phase == ETouchPhase::Began) return true;
    }
    // Movement counts only once an earlier position is known; otherwise the first frame after a
    // Reset would look like a mouse move.
    return known && pointer != last;
}

// Walks depth first, parents before children. An inactive node ends the walk for its whole
// subtree. The resulting order settles ties in FindNeighbour.
void Collect(SceneObject& node, std::vector<Selectable*>& out) {
    if (!node.ActiveInHierarchy()) return;
    for (const auto& c : node.Components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && FocusNavigator::IsCandidate(*s))
            out.push_back(s);
    for (Transform* child : node.GetTransform().Children()) Collect(child->GetSceneObject(), out);
}

}  // namespace

FocusNavigator::FocusNavigator() {
    _memory.reserve(8);
    _candidates.reserve(64);
}

FocusNavigator& FocusNavigator::Current() {
    static FocusNavigator navigator;
    return navigator;
}

// Decides what can hold the focus, and is asked again before each use because the answer can
// change from frame to frame. A selectable faded out by its groups does not count: group alphas of
// 0.1 and 0.05 multiply to 0.005, below the limit.
bool FocusNavigator::IsCandidate(const Selectable& s) {
    if (s.IsDestroyed() || !s.Navigable || !s.IsInteractable()) return false;
    const SceneObject& o = s.GetSceneObject();
    if (!o.ActiveInHierarchy() || !dynamic_cast<const RectTransform*>(&o.GetTransform())) return false;
    return CanvasGroup::AlphaFor(o) > 0.01f;
}

void FocusNavigator::CollectCandidates(SceneObject& scope, std::vector<Selectable*>& out) {
    out.clear();
    Collect(scope, out);
}

Rect FocusNavigator::ScreenRect(const Selectable& s) {
    const auto* rt = dynamic_cast<const RectTransform*>(&s.GetSceneObject().GetTransform());
    return rt ? rt->WorldRect() : Rect();
}

// Compares centres only, so the sizes of the rectangles play no part. Returns nullptr when nothing
// lies that way; the focus does not wrap round.
Selectable* FocusNavigator::FindNeighbour(const Selectable& from, EMoveDirection direction,
                                          const std::vector<Selectable*>& candidates) {
    const glm::vec2 dir = DirectionVector(direction);
    const glm::vec2 origin = ScreenRect(from).Center();
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* c : candidates) {
        if (c == &from) continue;
        const glm::vec2 d = ScreenRect(*c).Center() - origin;
        // The dot product is the distance travelled along the direction, and the cross product
        // below is the distance off its line.
        const float along = glm::dot(d, dir);
        if (along < 1.0f) continue;  // not in that direction
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Straight ahead beats a nearer one off to the side: a grid moves along its rows.
        const float score = along + 2.0f * across;
        // Going right, a centre at (100, 0) scores 100 and one at (60, 30) scores 60 + 2 * 30 =
        // 120, so the first wins although it is farther. On equal scores the earlier candidate
        // stays.
        if (!best || score < bestScore) {
            best = c;
            bestScore = score;
        }
    }
    return best;
}

bool FocusNavigator::InScope(const Selectable& s) const {
    const SceneObject* scope = _scope.Get();
    return scope && s.GetSceneObject().GetTransform().IsChildOf(scope->GetTransform());
}

// OnFocusMoved hears each selection made here, even of the same selectable again; clearing the
// focus is silent.
void FocusNavigator::Select(Selectable* s) {
    _focused = s;
    if (s && OnFocusMoved) OnFocusMoved(*s);
}

// Also drops the entry of the current scope, so this has to run after EnterScope, which reads that
// entry to restore the focus. Leaving the scope later records it afresh, without duplicates.
void FocusNavigator::Forget() {
    // A scope that closed starts afresh when it opens again.
    std::erase_if(_memory, [this](const Remembered& m) {
        const SceneObject* o = m.Scope.Get();
        return !o || !o->ActiveInHierarchy() || o == _scope.Get();
    });
}

void FocusNavigator::EnterScope(SceneObject* scope) {
    SceneObject* old = _scope.Get();
    // Only a scope that is still active is remembered, such as a menu under a dialog: when the
    // dialog closes, the menu gets its old focus back.
    if (old && old->ActiveInHierarchy() && _focused.Get()) _memory.push_back({old, _focused});
    // Set before the checks below, because InScope tests against the stored scope.
    _scope = scope;
    _startTries = kStartTries;
    if (!scope) return;
    // Someone chose the focus inside the new scope already: it stays.
    if (Selectable* f = _focused.Get(); f && InScope(*f) && IsCandidate(*f)) {
        // No waiting is left: should this focus vanish, Update may pick a fallback at once.
        _startTries = 0;
        return;
    }
    _focused = nullptr;
    for (const Remembered& m : _memory) {
        Selectable* f = m.Focus.Get();
        if (m.Scope.Get() == scope && f && IsCandidate(*f) && InScope(*f)) {
            _startTries = 0;
            Select(f);
            break;
        }
    }
}

void FocusNavigator::Update() {
    SceneObject* scope = Scope ? Scope() : nullptr;
    if (scope != _scope.Get()) EnterScope(scope);
    Forget();

    const glm::vec2 pointer = Input::PointerPosition();
    if (PointerUsed(pointer, _lastPointer, _pointerKnown)) _ringVisible = false;
    _lastPointer = pointer;
    _pointerKnown = true;

    // The game wants the keys for itself (a panel waiting for a key to bind): nothing moves,
    // nothing is pressed, back waits.
    if (KeysTaken && KeysTaken()) return;
    if (AnyDown(EKey::Escape, EKey::PadEast) && OnBack) {
        OnBack();
        return;  // the scope may be gone; the rest waits for the next frame
    }
    if (!scope) {
        // Clearing the held direction keeps a key still held down from repeating into the next
        // scope.
        _focused = nullptr;
        _heldDirection = -1;
        return;
    }

    // Keep a valid focus: a focused selectable that went away (hidden, locked, destroyed) is replaced.
    Selectable* focused = _focused.Get();
    if (focused && (!IsCandidate(*focused) || !InScope(*focused))) focused = nullptr;
    if (!focused) {
        _focused = nullptr;
        Selectable* start = StartOf ? StartOf(*scope) : nullptr;
        if (start && (!IsCandidate(*start) || !InScope(*start))) start = nullptr;
        // The count drops only on frames where StartOf gives nothing usable. From 10, ten such
        // frames pass and the eleventh falls back to the top-left candidate.
        if (!start && _startTries-- <= 0) {
            CollectCandidates(*scope, _candidates);
            // Top-left: highest first, then leftmost.
            for (Selectable* c : _candidates) {
                if (!start) {
                    start = c;
                    continue;
                }
                const glm::vec2 a = ScreenRect(*c).Center(), b = ScreenRect(*start).Center();
                // Centres within one pixel in height count as one row, where the smaller x wins:
                // 500.4 and 500 share a row, while 520 beats 500 wherever it lies.
                if (a.y > b.y + 1.0f || (std::fabs(a.y - b.y) <= 1.0f && a.x < b.x)) start = c;
            }
        }
        if (start) Select(start);
    }

    const int pressed = PressedDirection();
    // While the ring is hidden, the first press only reveals it, so the player sees where the
    // focus is before it moves. The hold is timed from this press either way, so keeping the key
    // down starts moving after the delay.
    if (pressed >= 0) {
        _heldDirection = pressed;
        _heldFor = 0.0f;
        if (!_ringVisible)
            _ringVisible = true;
        else
            Move(static_cast<EMoveDirection>(pressed));
    } else {
        RepeatMoves(Time::DeltaTime());
    }
    // Unlike a direction, confirm acts at once even when the ring was hidden. It comes last
    // because click handlers may change the scope or the focus.
    if (AnyDown(EKey::Return, EKey::Space) || Input::GetKeyDown(EKey::PadSouth)) {
        _ringVisible = true;
        Submit();
    }
}

void FocusNavigator::RepeatMoves(float dt) {
    if (_heldDirection < 0) return;
    if (!DirectionHeld(_heldDirection)) {
        _heldDirection = -1;
        return;
    }
    const float before = _heldFor;
    _heldFor += dt;
    if (_heldFor < kRepeatDelay) return;
    // Counts the repeat steps before and after this frame, with -1 for a hold still inside the
    // delay. From 0.39 to 0.41 the count goes from -1 to 0 and moves; from 0.51 to 0.53 it goes
    // from 0 to 1 and moves again. A slow frame that spans several steps still moves once.
    const int was = before < kRepeatDelay ? -1 : static_cast<int>((before - kRepeatDelay) / kRepeatEvery);
    const int now = static_cast<int>((_heldFor - kRepeatDelay) / kRepeatEvery);
    if (now > was) Move(static_cast<EMoveDirection>(_heldDirection));
}

bool FocusNavigator::Move(EMoveDirection direction) {
    SceneObject* scope = _scope.Get();
    Selectable* from = _focused.Get();
    if (!scope || !from) return false;
    // Gathered anew for each move, since items may have appeared or gone since the last one.
    CollectCandidates(*scope, _candidates);
    Selectable* next = FindNeighbour(*from, direction, _candidates);
    if (!next) return false;
    _ringVisible = true;
    Select(next);
    return true;
}

bool FocusNavigator::Submit() {
    Selectable* s = _focused.Get();
    if (!s || !IsCandidate(*s)) return false;
    // The same click a pointer would give, so every click handler on the object hears it.
    PointerEventData data;
    const Rect r = ScreenRect(*s);
    data.Position = data.PressPosition = r.Center();
    data.PointerPress = &s->GetSceneObject();
    // True when at least one enabled click handler on the object was called. The selectable is not
    // touched afterwards, as a handler may have destroyed it.
    return EventSystem::Execute<IPointerClickHandler>(
        &s->GetSceneObject(), [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

void FocusNavigator::DrawRing(RenderDevice& device) const {
    if (!RingVisible()) return;
    const Selectable* s = _focused.Get();
    if (!s || !IsCandidate(*s)) return;
    const Rect r = ScreenRect(*s);
    const float m = RingMargin, w = RingWidth;
    const float x0 = r.XMin() - m, y0 = r.YMin() - m, x1 = r.XMax() + m, y1 = r.YMax() + m;
    device.FillRect(Rect(x0, y0, x1 - x0, w), RingColor);
    device.FillRect(Rect(x0, y1 - w, x1 - x0, w), RingColor);
    // The side strips stop short of the top and bottom ones, so a translucent colour is not laid
    // twice at the corners. With margin 4 and width 3, a rectangle 40 high gives an outer height
    // of 48 and sides of 42.
    device.FillRect(Rect(x0, y0 + w, w, y1 - y0 - 2 * w), RingColor);
    device.FillRect(Rect(x1 - w, y0 + w, w, y1 - y0 - 2 * w), RingColor);
}

// An id of 0 means not registered yet, so repeated calls add the drawer only once.
void FocusNavigator::InstallOverlay() {
    // Over the UI, which draws at 100.
    if (_overlayId == 0)
        _overlayId = RenderSystem::AddOverlayDrawer(
            110, [](RenderDevice& d) { FocusNavigator::Current().DrawRing(d); });
}

// Leaves the callbacks and the overlay in place; the next Update enters the current scope as a new
// one.
void FocusNavigator::Reset() {
    _focused = nullptr;
    _scope = nullptr;
    _memory.clear();
    _startTries = 0;
    _ringVisible = false;
    _pointerKnown = false;
    _heldDirection = -1;
    _heldFor = 0.0f;
}

}  // namespace Engine
