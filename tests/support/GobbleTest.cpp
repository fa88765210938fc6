/*
 * Resets the engine's global state, clearing the world first, while the clock and settings are
 * still in place.
 */
#include "tests/support/GobbleTest.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"

namespace Gobble::Test {

void ResetEngineState() {
    Engine::World::Clear();
    Engine::Time::Reset();
    Engine::Application::Reset();
    Engine::Settings::Unload();
}

}  // namespace Gobble::Test
