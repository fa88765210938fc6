// The frame loop's end: quit signals stop a run after the frame they land in, like a quit request.

#include <gtest/gtest.h>

#include <csignal>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

// Counts frames and raises a signal at the end of the frame given.
class Raiser final : public ISubsystem {
public:
    Raiser(int signal, int atFrame) : _signal(signal), _atFrame(atFrame) {}
    void Render() override {
        ++Frames;
        // std::raise runs the handler on this thread before it returns, so the signal lands inside
        // frame 3. WatchQuitSignals must have been called first, or the default action would end
        // the test process.
        if (Frames == _atFrame) std::raise(_signal);
    }
    void Shutdown() override { ShutDown = true; }
    int Frames = 0;
    bool ShutDown = false;

private:
    int _signal;
    int _atFrame;
};

TEST(ApplicationTest, QuitSignalsEndTheRunAfterTheirFrame) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        Application::Reset();
        // Each round starts from Reset, so the signal remembered from the round before cannot stop
        // this run early.
        Application::WatchQuitSignals();
        Raiser raiser(signal, 3);
        Application::AddSubsystem(&raiser);
        LogCapture log;
        // With 1000 frames allowed, stopping at 3 can come from the signal but not from the frame
        // limit.
        Application::Run(RunOptions{.Frames = 1000, .FixedDt = 0.02f, .Paced = false});
        Application::RemoveSubsystem(&raiser);
        EXPECT_EQ(raiser.Frames, 3);
        EXPECT_TRUE(raiser.ShutDown);
        EXPECT_EQ(Application::QuitSignal(), signal);
        EXPECT_EQ(log.Count(signal == SIGINT    ? "Quitting on SIGINT"
                            : signal == SIGTERM ? "Quitting on SIGTERM"
                                                : "Quitting on SIGHUP"),
                  1u);
    }
    Application::Reset();
}

TEST(ApplicationTest, SignalBeforeTheLoopRunsNoFrame) {
    Application::Reset();
    Application::WatchQuitSignals();
    std::raise(SIGTERM);
    // Frames is at least 1 when compared, so -1 never matches and this object just counts.
    Raiser counter(0, -1);
    Application::AddSubsystem(&counter);
    Application::Run(RunOptions{.Frames = 10, .FixedDt = 0.02f, .Paced = false});
    Application::RemoveSubsystem(&counter);
    EXPECT_EQ(counter.Frames, 0);
    // Subsystems are shut down even when no frame ran.
    EXPECT_TRUE(counter.ShutDown);
    // Clears the remembered SIGTERM, which would otherwise end the next run in this process.
    Application::Reset();
}

}  // namespace
}  // namespace Engine
