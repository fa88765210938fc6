#pragma once
// Game time as the frame loop advances it. Everything reads it on the main thread.

#include <cstdint>

namespace Engine {

class Time {
public:
    // Seconds of game time since start; advances by DeltaTime() each frame.
    static float GameTime() { return _gameTime; }
    // Inside a fixed step this is the fixed delta, as physics-step code expects.
    static float DeltaTime() { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    static bool InFixedStep() { return _inFixedStep; }
    static float FixedDeltaTime() { return _fixedDeltaTime; }
    // Frames begun since start (the first frame is frame 1).
    static uint64_t FrameCount() { return _frameCount; }
    // Seconds of wall-clock time since start, unaffected by --fixed-dt.
    static double RealTimeSinceStartup();

    // Engine-side: begin a frame that advances the clock by dt.
    static void BeginFrame(float dt);
    static void SetFixedDeltaTime(float dt) { _fixedDeltaTime = dt; }
    static void SetInFixedStep(bool on) { _inFixedStep = on; }
    // Back to zero; for tests and for a fresh run.
    static void Reset();

private:
    static inline float _gameTime = 0.0f;
    static inline float _deltaTime = 0.0f;
    static inline float _fixedDeltaTime = 0.02f;
    static inline uint64_t _frameCount = 0;
    static inline bool _inFixedStep = false;
};

}  // namespace Engine
