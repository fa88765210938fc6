#pragma once
// The input subsystem, installed first: each frame it polls the platform's events (mouse, keys,
// touch screens, gamepads), plays the input script if one is loaded, and advances Input's state.
// Headless runs read no devices; scripted and queued input still works.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/LaunchOptions.h"

namespace Engine {

class InputScript;
class InputRecorder;
class InputReplay;

class InputSystem : public ISubsystem {
public:
    explicit InputSystem(bool headless);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // For the program: polls devices unless headless, loads the --input-script file (a script that
    // cannot be read is logged and the run goes on without it) and adds the subsystem to the frame
    // loop. Install it before every other subsystem so the frame sees this frame's input.
    static InputSystem* Install(const LaunchOptions& options);
    // For the program, before it seeds the random numbers: a recording given as --input-script is
    // taken as --replay; the replay is loaded and its seed becomes the run's (--autoplay is
    // dropped: the recording holds the bot's input). False, logged, when the replay cannot load or
    // the options contradict each other. Install then plays it, and writes --record.
    static bool PrepareSession(LaunchOptions& options);
    // The recorded duration of each frame while a replay plays, for the frame loop; empty
    // without one.
    static std::function<std::optional<float>(uint64_t frame)> ReplayDurations();
    static InputSystem* Installed();

    // Plays `script` from now on (replacing any other); nullptr stops scripted input.
    void SetScript(std::unique_ptr<InputScript> script);
    InputScript* Script() const;
    // Why the --input-script file could not be read; empty when it was (or none was given).
    const std::string& ScriptError() const;
    // Writes every frame's duration and applied input into `recorder` from now on (nullptr stops).
    void SetRecorder(std::unique_ptr<InputRecorder> recorder);
    // Plays `replay` frame by frame; while it plays, devices are not read.
    void SetReplay(std::unique_ptr<InputReplay> replay);
    InputReplay* Replay() const;
    bool Recording() const;
    // Ends the recording and puts the file in place; false (reported) when any of it could not
    // be written. True without a recording.
    bool FinishRecording();

    void BeginFrame() override;
    void Shutdown() override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
