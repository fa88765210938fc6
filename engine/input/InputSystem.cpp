/*
 * Each frame turns device events into calls on Input's queue, adds what the script or replay holds
 * for that frame, and then lets Input::BeginFrame apply it. PrepareSession runs before Install: it
 * settles the launch options and may leave a loaded replay in a static slot, which Install moves
 * into the one installed system. State lives in Impl, apart from the list of open gamepads, which
 * is shared through Detail::ConnectedGamepads. While a replay is set, device events are drained
 * but not used. A recorder brackets Input::BeginFrame, so it must be started before that call and
 * ended after it.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/BuildInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/input/InputScript.h"
#include "engine/input/detail/Gamepads.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

namespace {

// Letters, 1 to 9 and F1 to F12 are mapped by their distance from the first of the range, so EKey
// must list them consecutively in SDL's order: SDL_SCANCODE_C is 2 past A and becomes EKey::A + 2.
// Scancodes stand for key positions, so the result does not depend on the keyboard layout.
EKey FromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<EKey>(static_cast<int>(EKey::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<EKey>(static_cast<int>(EKey::Num1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<EKey>(static_cast<int>(EKey::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        // SDL numbers 0 after 9, so it falls outside the 1 to 9 range above and needs its own
        // case.
        case SDL_SCANCODE_0:
            return EKey::Num0;
        case SDL_SCANCODE_SPACE:
            return EKey::Space;
        case SDL_SCANCODE_RETURN:
        // Both enter keys give the same EKey, so the game cannot tell them apart.
        case SDL_SCANCODE_KP_ENTER:
            return EKey::Return;
        case SDL_SCANCODE_ESCAPE:
            return EKey::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return EKey::Backspace;
        case SDL_SCANCODE_TAB:
            return EKey::Tab;
        case SDL_SCANCODE_LEFT:
            return EKey::Left;
        case SDL_SCANCODE_RIGHT:
            return EKey::Right;
        case SDL_SCANCODE_UP:
            return EKey::Up;
        case SDL_SCANCODE_DOWN:
            return EKey::Down;
        case SDL_SCANCODE_LSHIFT:
            return EKey::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return EKey::RightShift;
        case SDL_SCANCODE_LCTRL:
            return EKey::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return EKey::RightCtrl;
        case SDL_SCANCODE_LALT:
            return EKey::LeftAlt;
        case SDL_SCANCODE_RALT:
            return EKey::RightAlt;
        default:
            return EKey::None;
    }
}

// Leaves `out` unset for any other button, so the caller must test the result before reading it.
bool ButtonOf(Uint8 sdlButton, EPointerButton& out) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            out = EPointerButton::Left;
            return true;
        case SDL_BUTTON_RIGHT:
            out = EPointerButton::Right;
            return true;
        case SDL_BUTTON_MIDDLE:
            out = EPointerButton::Middle;
            return true;
        default:
            return false;
    }
}

// Face buttons by position: the controller layer reports the lower one as A, the right one as B.
EKey PadKey(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return EKey::PadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return EKey::PadRightShoulder;
        case SDL_CONTROLLER_BUTTON_A:
            return EKey::PadSouth;
        case SDL_CONTROLLER_BUTTON_B:
            return EKey::PadEast;
        case SDL_CONTROLLER_BUTTON_X:
            return EKey::PadWest;
        case SDL_CONTROLLER_BUTTON_Y:
            return EKey::PadNorth;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return EKey::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return EKey::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return EKey::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return EKey::PadRight;
        // Buttons without a key of their own give None, which Handle does not queue.
        default:
            return EKey::None;
    }
}

// Sint16 reaches one further below zero than above: -32768 / 32767 is about -1.00003, which the
// clamp brings back to -1.
float AxisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

struct InputSystem::Impl {
    bool Headless = false;
    // The flags last passed to SDL_InitSubSystem, kept so the destructor releases the same set.
    Uint32 Subsystems = 0;
    std::unique_ptr<InputScript> Script;
    std::unique_ptr<InputRecorder> Recorder;
    std::unique_ptr<InputReplay> Replay;
    std::string ScriptError;
    // The pause state the recorder last knew; a focus note is written only when the application's
    // state differs from it.
    bool RecordedPaused = false;
    // SDL reports one axis per event while Input::SetStick takes both, so the other axis is
    // remembered here. All open pads write to this one value.
    glm::vec2 Stick{0.0f};

    // Window points (y down) → drawable pixels (origin bottom-left, y up).
    static glm::vec2 FromWindow(float x, float y, glm::vec2 screen) {
        // With a density of 2 and a screen 1440 pixels high, window point (100, 50) becomes (200,
        // 1440 - 100) = (200, 1340). Without a render device the density counts as 1.
        const RenderDevice* d = RenderDevice::Current();
        const float density = d ? d->PixelDensity() : 1.0f;
        return {x * density, screen.y - y * density};
    }

    // `index` is SDL's device index, which is what the "added" event carries; ClosePad takes an
    // instance id instead, and the two must not be mixed.
    void OpenPad(int index) {
        if (!SDL_IsGameController(index)) return;
        if (SDL_GameController* pad = SDL_GameControllerOpen(index)) {
            auto& pads = Detail::ConnectedGamepads();
            // SDL returns the same pointer for a pad that is already open, so the search keeps it
            // from being listed twice.
            if (std::find(pads.begin(), pads.end(), pad) == pads.end()) pads.push_back(pad);
        }
    }

    void ClosePad(SDL_JoystickID id) {
        auto& pads = Detail::ConnectedGamepads();
        for (auto it = pads.begin(); it != pads.end(); ++it) {
            // The "removed" event names the pad by instance id, so each open pad is asked for the
            // id of its joystick.
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
                SDL_GameControllerClose(*it);
                // Erasing invalidates the iterator, so the loop has to end here.
                pads.erase(it);
                break;
            }
        }
        if (pads.empty()) Stick = glm::vec2(0.0f);
    }

    // Queues at most one change in Input per event and applies nothing itself; that waits for
    // Input::BeginFrame. `screen` is the drawable size in pixels.
    void Handle(const SDL_Event& e, glm::vec2 screen) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                EPointerButton b;
                // SDL also makes mouse events out of touches, marked SDL_TOUCH_MOUSEID. The finger
                // cases below already handle those touches, so without this test one touch would
                // arrive twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || !ButtonOf(e.button.button, b)) break;
                Input::QueuePointer(
                    e.type == SDL_MOUSEBUTTONDOWN ? EPointerEvent::Down : EPointerEvent::Up,
                    FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y), screen), b);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::QueuePointer(EPointerEvent::Move, FromWindow(static_cast<float>(e.motion.x),
                                                                    static_cast<float>(e.motion.y), screen));
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                const float y = e.wheel.preciseY;
                // A flipped wheel reports its amounts with the sign reversed; negating them gives
                // one direction convention on every setup. The precise value keeps fractions of a
                // notch from smooth wheels and touchpads.
                Input::QueueScroll(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -y : y);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key sends further key-down events; only the real press is queued.
                if (e.key.repeat) break;
                const EKey k = FromScancode(e.key.keysym.scancode);
                if (k != EKey::None) Input::QueueKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are normalised to the window, y down.
                const glm::vec2 p{e.tfinger.x * screen.x, (1.0f - e.tfinger.y) * screen.y};
                // Finger ids are 64 bits wide; the low 30 bits always make a non-negative int, and
                // a finger keeps the same id from down to up.
                const int id = static_cast<int>(e.tfinger.fingerId & 0x3fffffff);
                const EPointerEvent pe = e.type == SDL_FINGERDOWN ? EPointerEvent::Down
                                         : e.type == SDL_FINGERUP ? EPointerEvent::Up
                                                                  : EPointerEvent::Move;
                Input::QueueFinger(id, pe, p);
                break;
            }
            // SDL also sends this event for pads already connected at start, so no separate scan
            // is needed.
            case SDL_CONTROLLERDEVICEADDED:
                OpenPad(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                ClosePad(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                // Pad buttons take the same path as keyboard keys, so several pads share one set
                // of Pad keys.
                const EKey k = PadKey(e.cbutton.button);
                if (k != EKey::None) Input::QueueKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) Stick.x = AxisValue(e.caxis.value);
                // SDL's stick y grows downwards, so it is negated to match y up: 32767, fully
                // down, becomes -1. No dead zone is applied here.
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) Stick.y = -AxisValue(e.caxis.value);
                Input::SetStick(Stick);
                break;
            default:
                break;
        }
    }
};

namespace {
// Owns the only installed system; empty until Install runs.
std::unique_ptr<InputSystem>& InstalledSystem() {
    static std::unique_ptr<InputSystem> system;
    return system;
}
// The replay PrepareSession loaded, until Install takes it.
std::unique_ptr<InputReplay>& PreparedReplay() {
    static std::unique_ptr<InputReplay> replay;
    return replay;
}
}  // namespace

// Rewrites `options` in place, so the seed, replay and script settings must be read from them only
// after this call.
bool InputSystem::PrepareSession(LaunchOptions& options) {
    if (!options.InputScript.empty() && InputReplay::IsRecording(options.InputScript)) {
        if (!options.Replay.empty()) {
            Log::Error("cannot start: both --replay and --input-script name a recording");
            return false;
        }
        // From here the recording is handled as if given with --replay. Clearing InputScript lets
        // it pass the check below and keeps Install from loading it as a script.
        options.Replay = options.InputScript;
        options.InputScript.clear();
    }
    if (options.Replay.empty()) return true;
    // What is left in InputScript at this point is not a recording, so it would add input on top
    // of the replay.
    if (!options.InputScript.empty()) {
        Log::Error("cannot start: a replay is the whole of a run's input; it takes no --input-script");
        return false;
    }
    std::string error;
    // A failed load leaves the slot null, so Install has no replay to take.
    PreparedReplay() = InputReplay::LoadFile(options.Replay, error);
    if (!PreparedReplay()) {
        Log::Error("cannot start: the replay did not load: " + error);
        return false;
    }
    const InputReplay& replay = *PreparedReplay();
    // The recording's seed is what makes it replay; another one given beside it cannot be honoured.
    if (options.Seed && *options.Seed != replay.Seed()) {
        Log::Error("cannot start: --seed " + std::to_string(*options.Seed) + " does not go with --replay: '" +
                   options.Replay + "' plays with the seed it was recorded with (" +
                   std::to_string(replay.Seed()) + ")");
        // Emptied so that a later Install cannot pick up the refused recording.
        PreparedReplay().reset();
        return false;
    }
    // Install hands this seed to the recorder too, so recording a run while replaying it stores
    // the seed that run used.
    options.Seed = replay.Seed();
    // Another build may round a float differently, and the run then takes another course.
    if (replay.Build() != BuildInfo::Identity())
        Log::Warning(
            "InputReplay: '" + options.Replay + "' was recorded by " +
            (replay.Build().empty() ? std::string("a build that did not name itself") : replay.Build()) +
            "; this is " + BuildInfo::Identity() + ", so the replay may differ");
    if (options.Autoplay) {
        Log::Warning("--autoplay is left off while replaying: the recording holds the bot's input");
        options.Autoplay = false;
    }
    Log::Info("InputReplay: '" + options.Replay + "': " + std::to_string(PreparedReplay()->FrameCount()) +
              " frames, seed " + std::to_string(PreparedReplay()->Seed()));
    return true;
}

// Decides at the call whether there is a replay, so it must come after Install; otherwise the
// frame loop gets an empty function.
std::function<std::optional<float>(uint64_t)> InputSystem::ReplayDurations() {
    const InputSystem* input = Installed();
    if (!input || !input->Replay()) return {};
    return [](uint64_t frame) -> std::optional<float> {
        // The system is looked up on every call instead of being captured, so once the replay is
        // gone the result is nullopt and not a read through a stale pointer.
        const InputSystem* in = Installed();
        return in && in->Replay() ? in->Replay()->FrameDt(frame) : std::nullopt;
    };
}

InputSystem* InputSystem::Install(const LaunchOptions& options) {
    auto& system = InstalledSystem();
    // A second call returns the existing system and ignores its options.
    if (system) return system.get();
    system = std::make_unique<InputSystem>(options.Headless);
    if (!options.InputScript.empty())
        system->SetScript(InputScript::LoadFile(options.InputScript, system->_impl->ScriptError));
    // Moving the replay out empties the slot, leaving the system as its only owner.
    if (PreparedReplay()) system->SetReplay(std::move(PreparedReplay()));
    // A run without a seed is recorded with seed 0.
    if (!options.Record.empty())
        system->SetRecorder(InputRecorder::Create(options.Record, options.Seed.value_or(0)));
    // The frame loop gets a plain pointer; ownership stays with the static in InstalledSystem.
    Application::AddSubsystem(system.get());
    return system.get();
}

InputSystem* InputSystem::Installed() { return InstalledSystem().get(); }

InputSystem::InputSystem(bool headless) : _impl(std::make_unique<Impl>()) {
    _impl->Headless = headless;
    // Headless runs leave out the controller subsystem, so no pads are opened.
    _impl->Subsystems = headless ? SDL_INIT_EVENTS : (SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    if (SDL_InitSubSystem(_impl->Subsystems) != 0) {
        // Without gamepads the rest still works.
        _impl->Subsystems = SDL_INIT_EVENTS;
        SDL_InitSubSystem(_impl->Subsystems);
    }
    // Input's state lives outside this object, so it is cleared for the new system.
    Input::Reset();
}

InputSystem::~InputSystem() {
    // Pads have to be closed before their SDL subsystem goes. After an earlier Shutdown this finds
    // no recorder and an empty list.
    Shutdown();
    if (_impl->Subsystems) SDL_QuitSubSystem(_impl->Subsystems);
}

void InputSystem::SetScript(std::unique_ptr<InputScript> script) { _impl->Script = std::move(script); }
InputScript* InputSystem::Script() const { return _impl->Script.get(); }
const std::string& InputSystem::ScriptError() const { return _impl->ScriptError; }

void InputSystem::SetRecorder(std::unique_ptr<InputRecorder> recorder) {
    _impl->Recorder = std::move(recorder);
    // Takes the present state as the baseline, so the first focus note marks a change made after
    // recording began.
    _impl->RecordedPaused = Application::IsPaused();
}

void InputSystem::SetReplay(std::unique_ptr<InputReplay> replay) { _impl->Replay = std::move(replay); }
InputReplay* InputSystem::Replay() const { return _impl->Replay.get(); }
bool InputSystem::Recording() const { return _impl->Recorder != nullptr; }

// The recorder is dropped whether or not Close succeeds, so a failure is returned once and a
// second call gives true.
bool InputSystem::FinishRecording() {
    if (!_impl->Recorder) return true;
    const bool ok = _impl->Recorder->Close();
    _impl->Recorder.reset();
    return ok;
}

// Everything for this frame must be queued before Input::BeginFrame near the end; input queued
// later would miss the frame.
void InputSystem::BeginFrame() {
    const RenderDevice* d = RenderDevice::Current();
    // Without a render device a 1280x720 screen is assumed, so normalised positions still have a
    // size to scale by: a finger at (0.5, 0.25) lands on (640, 540).
    const glm::vec2 screen = d ? glm::vec2(d->ScreenSize()) : glm::vec2(1280.0f, 720.0f);
    SDL_Event e;
    // Headless runs still drain the queue (window events never come, but a quit might). A replay
    // is the whole of the input: a mouse moved over its window changes nothing.
    while (SDL_PollEvent(&e))
        if (!_impl->Replay) _impl->Handle(e, screen);
    // Runs after the devices, so scripted events are queued behind device events of the same
    // frame.
    if (_impl->Script) _impl->Script->Update(Time::GameTime(), Time::FrameCount(), screen);
    if (_impl->Replay) {
        // Positions are pixels of the recorded screen; on another size they land elsewhere.
        if (Time::FrameCount() == 1 && _impl->Replay->Screen() != screen)
            Log::Warning("InputReplay: recorded on a " +
                         std::to_string(static_cast<int>(_impl->Replay->Screen().x)) + "x" +
                         std::to_string(static_cast<int>(_impl->Replay->Screen().y)) +
                         " screen, replayed on " + std::to_string(static_cast<int>(screen.x)) + "x" +
                         std::to_string(static_cast<int>(screen.y)) + ": positions are replayed as recorded");
        // Driven by the frame number, not by time.
        _impl->Replay->Play(Time::FrameCount());
    }
    InputRecorder* recorder = _impl->Recorder.get();
    if (recorder) {
        recorder->BeginFrame(Time::FrameCount(), Time::DeltaTime(), screen);
        // A pause that began since the last frame turns RecordedPaused true and notes focus false;
        // resuming notes true.
        if (Application::IsPaused() != _impl->RecordedPaused) {
            _impl->RecordedPaused = Application::IsPaused();
            recorder->NoteFocus(!_impl->RecordedPaused);
        }
    }
    Input::BeginFrame(screen);
    if (recorder) recorder->EndFrame();
}

void InputSystem::Shutdown() {
    _impl->Recorder.reset();  // closes the file
    for (SDL_GameController* pad : Detail::ConnectedGamepads()) SDL_GameControllerClose(pad);
    // Vibration shares this list, so the closed pointers must not stay in it.
    Detail::ConnectedGamepads().clear();
}

}  // namespace Engine
