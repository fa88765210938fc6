#include "tests/support/GobbleTest.h"

#include <cstdlib>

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
    // The system's language is English unless a test says otherwise, whatever the machine's locale.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
    setenv("LANG", "C.UTF-8", 1);
}

}  // namespace Gobble::Test
