#pragma once
// The game's entry component, on the root object "Main" of the start scene. When its scene starts
// it fixes the frame rate at 60, brings up the managers in their fixed order, launches the game flow
// and starts the music. Then it advances the Scheduler once per frame (the only place that does)
// and flushes the stored settings on every pause, resume and quit. An application pause (the window
// lost focus or was minimised) also holds the level still until the matching resume, unless the
// launch options keep it running.
//
// If a start-up step throws (the level table is missing or malformed), the error is logged, the
// remaining steps are skipped and the application quits; StartupFailed() then tells the program to
// exit with a failure code.

#include "game/core/MonoSingleton.h"

class Main final : public MonoSingleton<Main> {
public:
    void OnStart() override;
    void OnFrame() override;
    void OnApplicationPause(bool paused) override;
    // Flushes the settings and keeps the registration, unlike other scene singletons.
    void OnApplicationQuit() override;

    static bool StartupFailed() { return _startupFailed; }
    // Back to a fresh run; for tests.
    static void ResetStartupState() { _startupFailed = false; }

private:
    // A duplicate Main runs nothing: managers initialize once and the scheduler advances once a frame.
    bool IsInCharge() const { return m_Instance.Get() == this; }
    void StartUp();

    static inline bool _startupFailed = false;
};
