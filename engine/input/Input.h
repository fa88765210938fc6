#pragma once
// Touches, keys and pointer buttons as of the current frame, polled once per frame by InputSystem.
//
// Touches: positions in drawable pixels, origin bottom-left, y up. A touch is listed from the frame
// it begins through the frame it ends (phase Ended or Canceled), then dropped. The first touch is
// the oldest one still listed. The mouse's left button acts as a touch, and so does a virtual touch
// driven by the keyboard (arrows, WASD) or a gamepad's left stick and d-pad: it begins at the screen
// centre when a direction appears and sits at centre + direction × VirtualTouchRadius() while held,
// so touch-driven steering works on desktop. Real finger touches come from touch screens.
//
// A press and a release of the same touch never share a frame: the later one waits for the next
// frame, so every touch shows Began and Ended at least once however quickly it happens.

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>

namespace Engine {

enum class ETouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int FingerId = 0;               // kMouseFinger, kVirtualFinger or a touch screen's finger
    glm::vec2 Position{0.0f};       // pixels, origin bottom-left
    glm::vec2 DeltaPosition{0.0f};  // since the last frame
    glm::vec2 StartPosition{0.0f};  // where it began
    ETouchPhase Phase = ETouchPhase::Began;
};

enum class EKey : uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    // A gamepad's buttons, reported like keys: the shoulders, the four face buttons by where they
    // sit (south is the lower one, the usual "confirm") and the d-pad.
    PadLeftShoulder,
    PadRightShoulder,
    PadSouth,
    PadEast,
    PadWest,
    PadNorth,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    Count
};

enum class EPointerButton : uint8_t { Left, Right, Middle, Count };

// Pointer events as the mouse (and scripted clicks) feed them in.
enum class EPointerEvent : uint8_t { Down, Move, Up };

// One piece of input as it was applied to a frame's state, for whoever records the session.
struct AppliedInput {
    enum class EKind : uint8_t { Pointer, Finger, Key, Scroll, Stick };
    EKind Kind = EKind::Pointer;
    EPointerEvent Pointer = EPointerEvent::Move;   // Pointer, Finger
    EPointerButton Button = EPointerButton::Left;  // Pointer
    int Finger = 0;                                // Finger
    EKey Key = EKey::None;                         // Key
    bool Down = false;                             // Key
    glm::vec2 Pos{0.0f};                           // Pointer, Finger (pixels); Stick (the held stick)
    float Scroll = 0.0f;                           // Scroll
};

// What the player steered or pressed with last: the mouse or a finger, the keyboard, or a gamepad.
enum class EInputDevice : uint8_t { Pointer, Keys, Pad };

class Input {
public:
    static constexpr int kMouseFinger = -1;
    static constexpr int kVirtualFinger = -2;
    static constexpr int kMaxTouches = 10;

    // The device of the last press, move or held stick (the pointer before any).
    static EInputDevice LastDevice();

    static int TouchCount();
    // index in [0, TouchCount()); another one fails an assertion (a release build gives a
    // default Touch).
    static Touch GetTouch(int index);

    static bool GetKey(EKey key);      // held
    static bool GetKeyDown(EKey key);  // pressed this frame
    static bool GetKeyUp(EKey key);    // released this frame
    static bool AnyKeyDown();

    static bool GetPointerButton(EPointerButton button);
    static bool GetPointerButtonDown(EPointerButton button);
    static bool GetPointerButtonUp(EPointerButton button);
    // Last known pointer position, pixels, origin bottom-left.
    static glm::vec2 PointerPosition();
    static float ScrollDelta();  // wheel steps this frame, positive away from the user

    // The direction of the keyboard and gamepad (length at most 1): the arrows, the d-pad, the left
    // stick and four letter keys, W S A D unless the game chose others.
    static glm::vec2 VirtualDirection();
    static void SetDirectionKeys(EKey up, EKey down, EKey left, EKey right);
    static float VirtualTouchRadius();
    static void SetVirtualTouchRadius(float pixels);

    // "Space", "W", "Left", "F11", "Escape", "Return", "3" ... (case-insensitive); None if unknown.
    static EKey KeyFromName(std::string_view name);
    static std::string_view KeyName(EKey key);

    // ---- feeding (the poller, scripted input and tests) ----
    // Events are queued and applied at the next BeginFrame in order.
    static void QueuePointer(EPointerEvent event, glm::vec2 pixels,
                             EPointerButton button = EPointerButton::Left);
    static void QueueKey(EKey key, bool down);
    static void QueueFinger(int fingerId, EPointerEvent event, glm::vec2 pixels);
    static void QueueScroll(float steps);
    // Held gamepad stick, in [-1, 1] each axis, y up; applied at the next BeginFrame.
    static void SetStick(glm::vec2 stick);
    // Advances the state by one frame: ended touches leave, queued events apply, the virtual
    // touch follows the direction. `screenSize` is the drawable size in pixels.
    static void BeginFrame(glm::vec2 screenSize);
    // Forgets everything (tests, a fresh run).
    static void Reset();

    // Called in BeginFrame for every queued event as it is applied, in order, and for the held
    // stick whenever it changed; empty: nobody listens. Kept over Reset.
    using AppliedObserver = void (*)(void* context, const AppliedInput& input);
    static void SetAppliedObserver(AppliedObserver observer, void* context);
};

}  // namespace Engine
