#pragma once
// The frame loop. Per frame: poll input, fixed physics steps as the accumulator allows (each:
// OnPhysicsStep of all components, then the simulation), OnFrame, tweens and animators,
// OnLateFrame, pending scene loads, the destroy queue, then rendering.

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace Engine {

// A part of the engine that takes a share of each frame (physics, input, rendering, audio).
class ISubsystem {
public:
    virtual ~ISubsystem() = default;
    virtual void BeginFrame() {}             // poll events
    virtual void FixedStep(float /*dt*/) {}  // after every component's OnPhysicsStep
    virtual void Animate(float /*dt*/) {}    // after OnFrame
    virtual void Render() {}
    virtual void Shutdown() {}
};

struct RunOptions {
    int64_t Frames = -1;   // quit after this many frames; -1 runs until quit
    float FixedDt = 0.0f;  // > 0: every frame advances exactly this much (reproducible)
    bool Paced = true;     // sleep to the target frame rate (off for headless runs)
    // When set and it answers, the duration of the frame about to run (its number given; the first
    // is 1) instead of the fixed or measured one: a replay gives every frame its recorded duration.
    std::function<std::optional<float>(uint64_t frame)> FrameDt;
};

class Application {
public:
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    static int TargetFrameRate() { return _targetFrameRate; }

    static void Quit() { _quitRequested = true; }
    static bool QuitRequested() { return _quitRequested; }

    // From now on SIGINT, SIGTERM and SIGHUP end the run the way Quit() does: the loop finishes
    // its frame, components hear OnApplicationQuit and the program exits normally (settings
    // saved). The handler only records the signal; a second one of the same kind ends the
    // process at once, for a run that hangs on its way out.
    static void WatchQuitSignals();
    // The signal that asked to quit (0: none yet).
    static int QuitSignal();

    // Focus lost, minimised (true) or back (false); components hear it once per change.
    static void SetPaused(bool paused);
    static bool IsPaused() { return _paused; }

    // Subsystems are owned by the caller and called in the order added.
    static void AddSubsystem(ISubsystem* subsystem);
    static void RemoveSubsystem(ISubsystem* subsystem);

    // One frame that advances the clock by dt.
    static void RunFrame(float dt);
    // Called at the end of every frame, once everything of it ran (a test that watches a whole
    // run of the program); empty by default.
    static void SetFrameObserver(std::function<void()> observer) { _frameObserver = std::move(observer); }
    // Runs frames until Quit() or the frame limit; then components hear OnApplicationQuit.
    static void Run(const RunOptions& options);
    // The same run in pieces, for a host that calls every frame itself (the browser's animation
    // frame): BeginRun, then StepRun once per frame until it answers false (quit asked or the
    // frame limit reached; no frame ran then), then EndRun. Run is these three with pacing.
    static void BeginRun(const RunOptions& options);
    static bool StepRun();
    static void EndRun();
    // Resets the loop's own state (accumulator, quit flag); for tests.
    static void Reset();

private:
    static inline int _targetFrameRate = 60;
    static inline bool _quitRequested = false;
    static inline bool _paused = false;
    static inline float _accumulator = 0.0f;
    static inline std::vector<ISubsystem*> _subsystems;
    static inline std::function<void()> _frameObserver;
};

}  // namespace Engine
