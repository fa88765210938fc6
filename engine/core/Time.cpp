/*
 * Advances the game clock by whatever step the caller passes, while real time is measured
 * separately on a steady clock from a point taken at static initialisation.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace Engine {
namespace {
const auto kStart = std::chrono::steady_clock::now();
}

double Time::RealTimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

void Time::BeginFrame(float dt) {
    _deltaTime = dt;
    _gameTime += dt;
    ++_frameCount;
}

void Time::Reset() {
    _gameTime = 0.0f;
    _deltaTime = 0.0f;
    _fixedDeltaTime = 0.02f;
    _frameCount = 0;
    _inFixedStep = false;
}

}  // namespace Engine
