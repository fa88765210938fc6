/*
 * Holds one process-wide input state and advances it a frame at a time. The Queue calls only
 * append events; BeginFrame ages the touches, clears last frame's edges, applies queued events in
 * order through Apply until one conflicts, and then derives the virtual touch from the held keys
 * and stick. The getters read that state directly, so between two BeginFrame calls touches, keys
 * and buttons do not change unless Reset is called. Nothing here locks, so feeding, BeginFrame and
 * reading belong on one thread.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <vector>

#include "engine/core/Assert.h"

namespace Engine {

namespace {

enum class EEventKind : uint8_t { Pointer, Finger, Key, Scroll };

// One flat record for the four kinds. Pointer reads Pointer, Button and Pos; Finger reads Finger,
// Pointer and Pos; Key reads Key and Down; Scroll reads Scroll. Fields a kind does not use keep
// their defaults.
struct QueuedEvent {
    EEventKind Kind = EEventKind::Pointer;
    EPointerEvent Pointer = EPointerEvent::Move;
    EPointerButton Button = EPointerButton::Left;
    EKey Key = EKey::None;
    bool Down = false;
    int Finger = 0;
    glm::vec2 Pos{0.0f};
    float Scroll = 0.0f;
};

// Count is the last enumerator, so its value is the number of entries before it, and the bitsets
// and the name table are sized from it.
constexpr size_t kKeys = static_cast<size_t>(EKey::Count);
constexpr size_t kButtons = static_cast<size_t>(EPointerButton::Count);

// Touches and FrameStart run in parallel: slots 0 to Count - 1 are listed, and FrameStart[i] is
// where touch i stood when the frame began, or where it was pressed if that was this frame. Slots
// from Count on hold stale data.
struct State {
    std::array<Touch, Input::kMaxTouches> Touches{};  // oldest first
    std::array<glm::vec2, Input::kMaxTouches> FrameStart{};
    int Count = 0;
    // Held lasts across frames, while Down and Up are edges that BeginFrame clears. A key pressed
    // and released in one batch of events shows both edges with Held already false.
    std::bitset<kKeys> Held, Down, Up;
    std::bitset<kButtons> ButtonHeld, ButtonDown, ButtonUp;
    glm::vec2 Pointer{0.0f};
    float Scroll = 0.0f;
    glm::vec2 Stick{0.0f};
    glm::vec2 Direction{0.0f};
    float Radius = 120.0f;
    // The letter keys that steer beside the arrows: up, down, left, right.
    std::array<EKey, 4> DirectionKeys{EKey::W, EKey::S, EKey::A, EKey::D};
    std::vector<QueuedEvent> Queue;
    Input::AppliedObserver Observer = nullptr;
    void* ObserverContext = nullptr;
    // The stick at the previous BeginFrame, kept up to date even without an observer, so that only
    // a change is reported.
    glm::vec2 ObservedStick{0.0f};
    EInputDevice Last = EInputDevice::Pointer;

    // Erasing and clearing keep a vector's capacity, so pushing allocates again only when more
    // than 256 events wait at once.
    State() { Queue.reserve(256); }

    // Gives the slot of a listed touch, or -1. A slot number holds only until the next BeginFrame,
    // which closes the gaps that ended touches leave.
    int Find(int finger) const {
        for (int i = 0; i < Count; ++i)
            if (Touches[static_cast<size_t>(i)].FingerId == finger) return i;
        return -1;
    }
};

// Built on first use, so a call made while other static objects are being constructed still finds
// it ready.
State& S() {
    static State state;
    return state;
}

// Entry i names the EKey of value i, so a new key needs its name at the same position: None is 0,
// A is 1, Space is 37. Too few names would still compile and leave empty ones at the end.
// Recordings store these texts, so renaming one makes older files unreadable.
constexpr std::array<std::string_view, kKeys> kKeyNames = {"None",
                                                           "A",
                                                           "B",
                                                           "C",
                                                           "D",
                                                           "E",
                                                           "F",
                                                           "G",
                                                           "H",
                                                           "I",
                                                           "J",
                                                           "K",
                                                           "L",
                                                           "M",
                                                           "N",
                                                           "O",
                                                           "P",
                                                           "Q",
                                                           "R",
                                                           "S",
                                                           "T",
                                                           "U",
                                                           "V",
                                                           "W",
                                                           "X",
                                                           "Y",
                                                           "Z",
                                                           "0",
                                                           "1",
                                                           "2",
                                                           "3",
                                                           "4",
                                                           "5",
                                                           "6",
                                                           "7",
                                                           "8",
                                                           "9",
                                                           "Space",
                                                           "Return",
                                                           "Escape",
                                                           "Backspace",
                                                           "Tab",
                                                           "Left",
                                                           "Right",
                                                           "Up",
                                                           "Down",
                                                           "LeftShift",
                                                           "RightShift",
                                                           "LeftCtrl",
                                                           "RightCtrl",
                                                           "LeftAlt",
                                                           "RightAlt",
                                                           "F1",
                                                           "F2",
                                                           "F3",
                                                           "F4",
                                                           "F5",
                                                           "F6",
                                                           "F7",
                                                           "F8",
                                                           "F9",
                                                           "F10",
                                                           "F11",
                                                           "F12",
                                                           "PadLeftShoulder",
                                                           "PadRightShoulder",
                                                           "PadSouth",
                                                           "PadEast",
                                                           "PadWest",
                                                           "PadNorth",
                                                           "PadUp",
                                                           "PadDown",
                                                           "PadLeft",
                                                           "PadRight"};

// The size test has to come first, because std::equal reads as many characters from `b` as `a`
// has. The casts matter as well: std::tolower is undefined for the negative values a plain char
// can hold.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A touch that has begun or ended this frame cannot change that again until the next frame.
bool Settled(const State& s, int finger) {
    const int i = s.Find(finger);
    if (i < 0) return false;
    const ETouchPhase p = s.Touches[static_cast<size_t>(i)].Phase;
    return p == ETouchPhase::Began || p == ETouchPhase::Ended || p == ETouchPhase::Canceled;
}

// Tells whether an event must wait for the next frame. Moves never wait, nor do the right and
// middle buttons, which drive no touch. With a left press and release queued together, the press
// makes the touch Began, the release finds it settled and waits, and the next frame, where the
// touch has become Stationary, applies it.
bool Conflicts(const State& s, const QueuedEvent& e) {
    if (e.Kind == EEventKind::Pointer) {
        if (e.Button != EPointerButton::Left || e.Pointer == EPointerEvent::Move) return false;
        return Settled(s, Input::kMouseFinger);
    }
    if (e.Kind == EEventKind::Finger) return e.Pointer != EPointerEvent::Move && Settled(s, e.Finger);
    return false;
}

// A second press of a listed finger is ignored, and so is a press when kMaxTouches are listed; the
// later moves and release of a finger left out this way find no slot and do nothing. Appending
// keeps the list oldest first.
void BeginTouch(State& s, int finger, glm::vec2 pos) {
    if (s.Find(finger) >= 0 || s.Count >= Input::kMaxTouches) return;
    const auto i = static_cast<size_t>(s.Count++);
    s.Touches[i] = Touch{finger, pos, glm::vec2(0.0f), pos, ETouchPhase::Began};
    s.FrameStart[i] = pos;
}

void MoveTouch(State& s, int finger, glm::vec2 pos) {
    const int i = s.Find(finger);
    if (i < 0) return;
    Touch& t = s.Touches[static_cast<size_t>(i)];
    if (t.Phase == ETouchPhase::Ended || t.Phase == ETouchPhase::Canceled) return;
    t.Position = pos;
    // Measured from the start of the frame and not from the previous event, so several moves add
    // up: from x = 100, moves to 110 and then 125 give 25.
    t.DeltaPosition = pos - s.FrameStart[static_cast<size_t>(i)];
    // A touch pressed this frame stays Began even if it moves, or readers would miss the press.
    // Any other touch that returns to its starting point counts as Stationary.
    if (t.Phase != ETouchPhase::Began)
        t.Phase = t.DeltaPosition == glm::vec2(0.0f) ? ETouchPhase::Stationary : ETouchPhase::Moved;
}

void EndTouch(State& s, int finger, glm::vec2 pos, ETouchPhase phase) {
    const int i = s.Find(finger);
    if (i < 0) return;
    // The move comes before the phase is set, because MoveTouch refuses a touch that has ended;
    // this way the release point counts in the position and delta. The slot stays listed until the
    // next BeginFrame.
    MoveTouch(s, finger, pos);
    s.Touches[static_cast<size_t>(i)].Phase = phase;
}

void Apply(State& s, const QueuedEvent& e) {
    switch (e.Kind) {
        case EEventKind::Pointer: {
            s.Last = EInputDevice::Pointer;
            s.Pointer = e.Pos;
            const auto b = static_cast<size_t>(e.Button);
            if (e.Pointer == EPointerEvent::Down) {
                // The edge is set only when the button was up, so a repeated press without a
                // release between is not reported as a new one. Keys work the same way below.
                if (!s.ButtonHeld[b]) s.ButtonDown[b] = true;
                s.ButtonHeld[b] = true;
                if (e.Button == EPointerButton::Left) BeginTouch(s, Input::kMouseFinger, e.Pos);
            } else if (e.Pointer == EPointerEvent::Up) {
                if (s.ButtonHeld[b]) s.ButtonUp[b] = true;
                s.ButtonHeld[b] = false;
                if (e.Button == EPointerButton::Left)
                    EndTouch(s, Input::kMouseFinger, e.Pos, ETouchPhase::Ended);
            } else {
                // With the left button up there is no mouse touch to find, so a move then changes
                // only the pointer position.
                MoveTouch(s, Input::kMouseFinger, e.Pos);
            }
            break;
        }
        case EEventKind::Finger:
            // Fingers count as the pointer device but leave PointerPosition() and the button bits
            // alone.
            s.Last = EInputDevice::Pointer;
            if (e.Pointer == EPointerEvent::Down)
                BeginTouch(s, e.Finger, e.Pos);
            else if (e.Pointer == EPointerEvent::Up)
                EndTouch(s, e.Finger, e.Pos, ETouchPhase::Ended);
            else
                MoveTouch(s, e.Finger, e.Pos);
            break;
        case EEventKind::Key: {
            const auto k = static_cast<size_t>(e.Key);
            // QueueKey checks nothing, so None and values past the table are dropped here, before
            // they could index the bitsets. Held[None] therefore stays false.
            if (k == 0 || k >= kKeys) break;
            if (e.Down) {
                // The range test relies on the pad entries standing together in EKey, from
                // PadLeftShoulder to PadRight. A release does not change the last device.
                s.Last = e.Key >= EKey::PadLeftShoulder && e.Key <= EKey::PadRight ? EInputDevice::Pad
                                                                                   : EInputDevice::Keys;
                if (!s.Held[k]) s.Down[k] = true;
                s.Held[k] = true;
            } else {
                if (s.Held[k]) s.Up[k] = true;
                s.Held[k] = false;
            }
            break;
        }
        case EEventKind::Scroll:
            // Summed, since several wheel events can arrive in one frame: 1 and 2 report 3.
            s.Scroll += e.Scroll;
            break;
    }
}

// The kind is mapped case by case because AppliedInput has its own enum, with Stick added. The
// caller must have checked that an observer is set.
void Observe(const State& s, const QueuedEvent& e) {
    AppliedInput a;
    a.Pointer = e.Pointer;
    a.Button = e.Button;
    a.Finger = e.Finger;
    a.Key = e.Key;
    a.Down = e.Down;
    a.Pos = e.Pos;
    a.Scroll = e.Scroll;
    switch (e.Kind) {
        case EEventKind::Pointer:
            a.Kind = AppliedInput::EKind::Pointer;
            break;
        case EEventKind::Finger:
            a.Kind = AppliedInput::EKind::Finger;
            break;
        case EEventKind::Key:
            a.Kind = AppliedInput::EKind::Key;
            break;
        case EEventKind::Scroll:
            a.Kind = AppliedInput::EKind::Scroll;
            break;
    }
    s.Observer(s.ObserverContext, a);
}

glm::vec2 KeyboardDirection(const State& s) {
    auto held = [&](EKey k) { return s.Held[static_cast<size_t>(k)]; };
    glm::vec2 d(0.0f);
    const auto& keys = s.DirectionKeys;
    // Each side counts once however many of its keys are held, and opposite sides cancel: Right
    // with D gives x = 1, Left with D gives 0. A direction key set to None adds nothing, as its
    // held bit is never set.
    if (held(EKey::Left) || held(keys[2]) || held(EKey::PadLeft)) d.x -= 1.0f;
    if (held(EKey::Right) || held(keys[3]) || held(EKey::PadRight)) d.x += 1.0f;
    if (held(EKey::Down) || held(keys[1]) || held(EKey::PadDown)) d.y -= 1.0f;
    if (held(EKey::Up) || held(keys[0]) || held(EKey::PadUp)) d.y += 1.0f;
    return d;
}

void UpdateVirtualTouch(State& s, glm::vec2 screenSize) {
    constexpr float kDeadZone = 0.2f;
    glm::vec2 dir = KeyboardDirection(s);
    // A stick no longer than the dead zone is ignored; past it the value is used as it is, without
    // rescaling, so 0.25 stays 0.25.
    if (glm::length(s.Stick) > kDeadZone) {
        dir += s.Stick;
        s.Last = EInputDevice::Pad;
    }
    const float len = glm::length(dir);
    // Only shortens. Up and right together give (1, 1) of length 1.41, which becomes about (0.71,
    // 0.71), while a half-pushed stick keeps its 0.5.
    if (len > 1.0f) dir /= len;
    s.Direction = dir;
    const glm::vec2 centre = screenSize * 0.5f;
    const int i = s.Find(Input::kVirtualFinger);
    if (dir != glm::vec2(0.0f)) {
        // The first frame presses at the centre and the offset follows a frame later, so the touch
        // shows a drag. On an 800 x 600 screen with radius 120, holding right gives (400, 300) and
        // then (520, 300).
        if (i < 0)
            BeginTouch(s, Input::kVirtualFinger, centre);
        else if (!Settled(s, Input::kVirtualFinger))
            MoveTouch(s, Input::kVirtualFinger, centre + dir * s.Radius);
    } else if (i >= 0 && !Settled(s, Input::kVirtualFinger)) {
        // Released where it stands and not at the centre, so the release adds no movement.
        EndTouch(s, Input::kVirtualFinger, s.Touches[static_cast<size_t>(i)].Position, ETouchPhase::Ended);
    }
}

}  // namespace

EInputDevice Input::LastDevice() { return S().Last; }

int Input::TouchCount() { return S().Count; }

Touch Input::GetTouch(int index) {
    const State& s = S();
    GOBBLE_ASSERT(index >= 0 && index < s.Count, "Input::GetTouch: the index is not below TouchCount()");
    if (index < 0 || index >= s.Count) return {};
    // A copy, which stays as it was when the state advances. To follow a touch over frames, match
    // FingerId, as its index drops when an older touch leaves.
    return s.Touches[static_cast<size_t>(index)];
}

// The comparison keeps Count and larger values from indexing past the bitset; they read as not
// held.
bool Input::GetKey(EKey key) { return key < EKey::Count && S().Held[static_cast<size_t>(key)]; }
bool Input::GetKeyDown(EKey key) { return key < EKey::Count && S().Down[static_cast<size_t>(key)]; }
bool Input::GetKeyUp(EKey key) { return key < EKey::Count && S().Up[static_cast<size_t>(key)]; }
// Mouse buttons count too, but finger presses do not, since they set no button bit.
bool Input::AnyKeyDown() { return S().Down.any() || S().ButtonDown.any(); }

bool Input::GetPointerButton(EPointerButton b) {
    return b < EPointerButton::Count && S().ButtonHeld[static_cast<size_t>(b)];
}
bool Input::GetPointerButtonDown(EPointerButton b) {
    return b < EPointerButton::Count && S().ButtonDown[static_cast<size_t>(b)];
}
bool Input::GetPointerButtonUp(EPointerButton b) {
    return b < EPointerButton::Count && S().ButtonUp[static_cast<size_t>(b)];
}
glm::vec2 Input::PointerPosition() { return S().Pointer; }
float Input::ScrollDelta() { return S().Scroll; }

glm::vec2 Input::VirtualDirection() { return S().Direction; }
float Input::VirtualTouchRadius() { return S().Radius; }
// The order must match the indices KeyboardDirection uses; the new keys steer from the next
// BeginFrame.
void Input::SetDirectionKeys(EKey up, EKey down, EKey left, EKey right) {
    S().DirectionKeys = {up, down, left, right};
}
void Input::SetVirtualTouchRadius(float pixels) { S().Radius = std::max(0.0f, pixels); }

EKey Input::KeyFromName(std::string_view name) {
    if (SameName(name, "Enter")) return EKey::Return;
    if (SameName(name, "Esc")) return EKey::Escape;
    // Starts past None, so the text "None", like an empty or unknown one, ends in the fallback
    // below.
    for (size_t i = 1; i < kKeys; ++i)
        if (SameName(name, kKeyNames[i])) return static_cast<EKey>(i);
    return EKey::None;
}

std::string_view Input::KeyName(EKey key) {
    const auto i = static_cast<size_t>(key);
    return i < kKeys ? kKeyNames[i] : kKeyNames[0];
}

void Input::QueuePointer(EPointerEvent event, glm::vec2 pixels, EPointerButton button) {
    QueuedEvent e;
    e.Kind = EEventKind::Pointer;
    e.Pointer = event;
    e.Button = button;
    e.Pos = pixels;
    S().Queue.push_back(e);
}

void Input::QueueKey(EKey key, bool down) {
    QueuedEvent e;
    e.Kind = EEventKind::Key;
    e.Key = key;
    e.Down = down;
    S().Queue.push_back(e);
}

// Touches are matched by id alone, so a finger must not use kMouseFinger (-1) or kVirtualFinger
// (-2).
void Input::QueueFinger(int fingerId, EPointerEvent event, glm::vec2 pixels) {
    QueuedEvent e;
    e.Kind = EEventKind::Finger;
    e.Finger = fingerId;
    e.Pointer = event;
    e.Pos = pixels;
    S().Queue.push_back(e);
}

void Input::QueueScroll(float steps) {
    QueuedEvent e;
    e.Kind = EEventKind::Scroll;
    e.Scroll = steps;
    S().Queue.push_back(e);
}

// Not queued: the last value set before BeginFrame wins. Each axis is clamped alone, so (1, 1)
// passes and UpdateVirtualTouch limits its length.
void Input::SetStick(glm::vec2 stick) { S().Stick = glm::clamp(stick, glm::vec2(-1.0f), glm::vec2(1.0f)); }

void Input::BeginFrame(glm::vec2 screenSize) {
    State& s = S();
    // Touches that ended last frame leave; the rest start the frame still.
    int kept = 0;
    // Compacts in place: `kept` never exceeds `i`, so no slot is overwritten before it is read,
    // and the oldest touch stays first.
    for (int i = 0; i < s.Count; ++i) {
        Touch t = s.Touches[static_cast<size_t>(i)];
        if (t.Phase == ETouchPhase::Ended || t.Phase == ETouchPhase::Canceled) continue;
        t.Phase = ETouchPhase::Stationary;
        t.DeltaPosition = glm::vec2(0.0f);
        s.Touches[static_cast<size_t>(kept)] = t;
        s.FrameStart[static_cast<size_t>(kept)] = t.Position;
        ++kept;
    }
    s.Count = kept;
    s.Down.reset();
    s.Up.reset();
    s.ButtonDown.reset();
    s.ButtonUp.reset();
    s.Scroll = 0.0f;

    // Apply queued events in order, up to the first one that would undo a begin or an end of
    // this frame; it and everything after it wait for the next frame.
    size_t applied = 0;
    for (; applied < s.Queue.size(); ++applied) {
        // After the loop above no touch is Began or Ended, so the first queued event cannot
        // conflict and the queue moves on every frame.
        if (Conflicts(s, s.Queue[applied])) break;
        Apply(s, s.Queue[applied]);
        // Told after applying, so an event that had to wait is reported in the frame it took
        // effect.
        if (s.Observer) Observe(s, s.Queue[applied]);
    }
    if (s.Observer && s.Stick != s.ObservedStick) {
        AppliedInput a;
        a.Kind = AppliedInput::EKind::Stick;
        a.Pos = s.Stick;
        s.Observer(s.ObserverContext, a);
    }
    s.ObservedStick = s.Stick;
    // Only the applied events leave; the waiting ones stay ahead of those queued later.
    s.Queue.erase(s.Queue.begin(), s.Queue.begin() + static_cast<std::ptrdiff_t>(applied));
    // Has to run after the events, as the direction depends on the keys they pressed and released.
    UpdateVirtualTouch(s, screenSize);
}

void Input::Reset() {
    State& s = S();
    // Setting the count to zero is enough to drop the touches, because slots past it are not read.
    s.Count = 0;
    s.Held.reset();
    s.Down.reset();
    s.Up.reset();
    s.ButtonHeld.reset();
    s.ButtonDown.reset();
    s.ButtonUp.reset();
    s.Pointer = glm::vec2(0.0f);
    s.Scroll = 0.0f;
    s.Stick = glm::vec2(0.0f);
    s.Direction = glm::vec2(0.0f);
    s.DirectionKeys = {EKey::W, EKey::S, EKey::A, EKey::D};
    s.Radius = 120.0f;
    s.Queue.clear();
    s.ObservedStick = glm::vec2(0.0f);
    s.Last = EInputDevice::Pointer;
}

// There is one observer at a time, and a new one replaces it. The context is kept as a bare
// pointer, so clear the observer before its object goes away.
void Input::SetAppliedObserver(AppliedObserver observer, void* context) {
    S().Observer = observer;
    S().ObserverContext = context;
}

}  // namespace Engine
