#pragma once
// The browser as the engine's platform (the web build only). The page's animation frames drive the
// frame loop, and the data folder is a copy in memory of the browser's persistent storage: the
// page loads it before the program starts (web/pre.js) and every durable write goes back to it.

#include <functional>
#include <glm/vec2.hpp>

#include "engine/core/Application.h"

namespace Engine::Browser {

// Where the page mounts the persistent data folder and the packaged content.
inline constexpr const char* kDataFolder = "/data";
inline constexpr const char* kContentFolder = "/assets";

// Hands the loop to the page and returns at once: each animation frame runs one
// Application::StepRun. When the run is over (quit, frame limit) the loop stops, EndRun runs, then
// `onEnd`, and the page hears the exit code `onEnd` returns.
void RunLoop(const RunOptions& options, std::function<int()> onEnd);

// Queues a write of the data folder to the browser's storage. Writes asked for while one is under
// way are gathered into one more after it, so the last state always lands.
void PersistDataFolder();

// The page's size in CSS pixels (the canvas fills it).
glm::ivec2 PageSize();

// Asks the browser to show the page on the whole screen, or to leave that. The canvas follows the
// page's size. The browser grants it for a few seconds after the player's click or touch.
void SetFullscreen(bool fullscreen);
bool IsFullscreen();

}  // namespace Engine::Browser
