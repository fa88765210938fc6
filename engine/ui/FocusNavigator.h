#pragma once
// Keyboard and gamepad navigation of the UI: one focused selectable at a time, inside a scope (the
// part of the UI on top, which the game names each frame). Once a frame, after the pointer's
// events:
//   arrows / the d-pad       move the focus to the nearest candidate in that direction;
//   Return, Space, pad south press the focused selectable (a button clicks, a toggle toggles);
//   Escape, pad east         call OnBack, with or without a scope.
// A candidate is a selectable in the scope that is active, navigable, interactable and not faded
// out. When the scope changes the focus goes to where it was when that scope was last left (while
// it stayed open), else to the scope's start (StartOf), else to its top-left candidate.
// A ring is drawn round the focused selectable's rectangle, over the UI, once navigation keys
// were used; using the mouse or a touch hides it until they are used again. A first arrow press
// while the ring is hidden only shows it.

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class RenderDevice;
class SceneObject;

enum class EMoveDirection : uint8_t { Left, Right, Up, Down };

class FocusNavigator {
public:
    static FocusNavigator& Current();

    // The part of the UI navigation covers now; nullptr or unset: none (keys left to the game).
    std::function<SceneObject*()> Scope;
    // The first focus of a scope entered afresh; nullptr: not known yet (asked again next frame,
    // for a few frames, before the top-left candidate is taken).
    std::function<Selectable*(SceneObject& scope)> StartOf;
    // Escape or the pad's east button.
    std::function<void()> OnBack;
    // The focus moved to `focused` (by navigation or a scope change).
    std::function<void(Selectable& focused)> OnFocusMoved;
    // While it answers true the keys are the game's own (a panel waiting for the key to bind):
    // no move, no press, no back; the pointer still works.
    std::function<bool()> KeysTaken;

    Color RingColor{1.0f, 0.84f, 0.2f, 1.0f};
    float RingWidth = 4.0f;   // pixels
    float RingMargin = 6.0f;  // pixels outside the rectangle

    // Reads this frame's keys and pointer; the UI system calls it after the pointer's events.
    void Update();
    // Moves the focus; false when there is nothing in that direction.
    bool Move(EMoveDirection direction);
    // Presses the focused selectable; false when nothing is focused or it is not interactable.
    bool Submit();
    // Focuses `selectable` (nullptr clears) and shows it to OnFocusMoved.
    void Select(Selectable* selectable);
    Selectable* Focused() const { return _focused.Get(); }
    SceneObject* CurrentScope() const { return _scope.Get(); }

    bool RingVisible() const { return _ringVisible && _focused.Get() != nullptr; }
    void SetRingVisible(bool visible) { _ringVisible = visible; }

    // Whether navigation may land on `selectable` now (ignoring the scope).
    static bool IsCandidate(const Selectable& selectable);
    // The candidates below `scope`, in hierarchy order.
    static void CollectCandidates(SceneObject& scope, std::vector<Selectable*>& out);
    // The nearest of `candidates` from `from` in `direction`, or nullptr.
    static Selectable* FindNeighbour(const Selectable& from, EMoveDirection direction,
                                     const std::vector<Selectable*>& candidates);
    // The screen rectangle of a selectable (pixels, origin bottom-left).
    static Rect ScreenRect(const Selectable& selectable);

    // Draws the ring; installed as an overlay over the UI by RegisterUITypes.
    void DrawRing(RenderDevice& device) const;
    void InstallOverlay();

    // Forgets focus, scope and memory; callbacks stay.
    void Reset();

private:
    FocusNavigator();
    void EnterScope(SceneObject* scope);
    void Forget();
    bool InScope(const Selectable& s) const;
    void RepeatMoves(float dt);

    Handle<Selectable> _focused;
    Handle<SceneObject> _scope;
    struct Remembered {
        Handle<SceneObject> Scope;
        Handle<Selectable> Focus;
    };
    std::vector<Remembered> _memory;
    std::vector<Selectable*> _candidates;  // scratch
    int _startTries = 0;                   // frames left to wait for the scope's start
    bool _ringVisible = false;
    glm::vec2 _lastPointer{0.0f};
    bool _pointerKnown = false;
    // A held direction moves again after a pause, then steadily.
    int _heldDirection = -1;
    float _heldFor = 0.0f;
    int _overlayId = 0;
};

}  // namespace Engine
