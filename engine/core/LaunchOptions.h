#pragma once
// The command line as the engine and the game see it, filled once by the app at start-up.

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {

struct LaunchOptions {
    bool Headless = false;         // no window or sound device; software renderer offscreen
    int64_t Frames = -1;           // quit after N frames (-1: run until quit)
    float FixedDt = 0.0f;          // > 0: every frame advances exactly this many seconds
    std::optional<uint64_t> Seed;  // seeds the game's random generator
    std::string DataDir;
    std::string AssetsDir;
    std::string Scene = "Main";
    std::string Screenshot;   // PNG of the last frame
    std::string InputScript;  // timed touches, keys and UI clicks
    std::string Record;       // the session written as a recording, frame by frame
    std::string Replay;       // a recording played back frame for frame
    bool Force = false;       // --record may replace any file, in the data folder too
    bool Autoplay = false;
    bool Validate = false;
    bool PauseOnFocusLoss = true;  // losing focus or minimising pauses the level
    int WindowWidth = 0;           // > 0 with WindowHeight: the window or offscreen size asked for
    int WindowHeight = 0;

    static LaunchOptions& Current() {
        static LaunchOptions options;
        return options;
    }
};

}  // namespace Engine
