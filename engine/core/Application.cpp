#include "engine/core/Application.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

// Written by the signal handler, read by the frame loop: nothing else is safe inside a handler.
volatile std::sig_atomic_t quitSignal = 0;

int takenSignal = 0;  // main thread only

extern "C" void RecordQuitSignal(int signal) { quitSignal = signal; }

const char* SignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

// Turns a recorded signal into a quit, once, with one line saying why.
void TakeQuitSignal() {
    const int signal = quitSignal;
    if (signal == 0 || signal == takenSignal) return;
    takenSignal = signal;
    Log::Info(std::string("Quitting on ") + SignalName(signal));
    Application::Quit();
}

}  // namespace

void Application::WatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = &RecordQuitSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the next signal of the kind gets the default action, so a run stuck on its
    // way out still ends. SA_RESTART: calls the signal lands in carry on.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int Application::QuitSignal() { return quitSignal; }

void Application::SetPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    World::CallApplicationPause(paused);
}

void Application::AddSubsystem(ISubsystem* subsystem) {
    if (std::find(_subsystems.begin(), _subsystems.end(), subsystem) == _subsystems.end())
        _subsystems.push_back(subsystem);
}

void Application::RemoveSubsystem(ISubsystem* subsystem) { std::erase(_subsystems, subsystem); }

void Application::RunFrame(float dt) {
    Time::BeginFrame(dt);
    for (ISubsystem* s : _subsystems) s->BeginFrame();

    const float fixed = Time::FixedDeltaTime();
    _accumulator += dt;
    // A long frame catches up with at most this many steps; the rest of the backlog is dropped
    // so a stall never turns into a spiral of ever longer frames.
    constexpr int kMaxSteps = 8;
    int steps = 0;
    while (_accumulator + 1e-6f >= fixed && steps < kMaxSteps) {
        Time::SetInFixedStep(true);
        World::RunPendingStarts();
        World::CallPhysicsStep();
        for (ISubsystem* s : _subsystems) s->FixedStep(fixed);
        Time::SetInFixedStep(false);
        _accumulator -= fixed;
        ++steps;
    }
    if (steps == kMaxSteps) _accumulator = std::min(_accumulator, fixed);

    World::RunPendingStarts();
    World::CallFrame();
    for (ISubsystem* s : _subsystems) s->Animate(dt);
    World::CallLateFrame();
    SceneManager::Update();
    World::ProcessDestroyQueue();
    for (ISubsystem* s : _subsystems) s->Render();
    if (_frameObserver) _frameObserver();
}

namespace {
using Clock = std::chrono::steady_clock;

struct RunState {
    RunOptions Options;
    Clock::time_point Last;
    int64_t Frame = 0;
};

RunState& CurrentRun() {
    static RunState run;
    return run;
}
}  // namespace

void Application::BeginRun(const RunOptions& options) {
    RunState& run = CurrentRun();
    run.Options = options;
    run.Last = Clock::now();
    run.Frame = 0;
    TakeQuitSignal();
}

bool Application::StepRun() {
    RunState& run = CurrentRun();
    const RunOptions& options = run.Options;
    if (_quitRequested || (options.Frames >= 0 && run.Frame >= options.Frames)) return false;
    float dt = options.FixedDt;
    const auto frameStart = Clock::now();
    if (dt <= 0.0f) {
        dt = std::chrono::duration<float>(frameStart - run.Last).count();
        if (run.Frame == 0 || dt <= 0.0f) dt = 1.0f / static_cast<float>(std::max(1, _targetFrameRate));
        dt = std::min(dt, 0.25f);
    }
    run.Last = frameStart;
    if (options.FrameDt)
        if (const std::optional<float> given = options.FrameDt(static_cast<uint64_t>(run.Frame) + 1))
            dt = *given;
    RunFrame(dt);
    ++run.Frame;
    TakeQuitSignal();
    return true;
}

void Application::EndRun() {
    World::CallApplicationQuit();
    for (ISubsystem* s : _subsystems) s->Shutdown();
    CurrentRun().Options = RunOptions{};
}

void Application::Run(const RunOptions& options) {
    BeginRun(options);
    for (;;) {
        const auto frameStart = Clock::now();
        if (!StepRun()) break;
        if (options.Paced && _targetFrameRate > 0) {
            const auto budget = std::chrono::duration<double>(1.0 / _targetFrameRate);
            const auto elapsed = Clock::now() - frameStart;
            if (elapsed < budget) std::this_thread::sleep_for(budget - elapsed);
        }
    }
    EndRun();
}

void Application::Reset() {
    quitSignal = 0;
    takenSignal = 0;
    _quitRequested = false;
    _paused = false;
    _accumulator = 0.0f;
}

}  // namespace Engine
