// gobble: parses the command line, finds the content, opens the start scene and runs the loop.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Boot.h"
#include "engine/core/Application.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialization.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"

#ifndef GOBBLE_SOURCE_ASSETS
#define GOBBLE_SOURCE_ASSETS ""
#endif
#ifndef GOBBLE_VERSION
#define GOBBLE_VERSION "unknown"
#endif

namespace {
// "WxH" with both sides at least 1; anything else is refused by the option check.
bool ParseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    Engine::LaunchOptions& opt = Engine::LaunchOptions::Current();
    CLI::App cli{"Gobble: eat, grow, and win each level at its goal weight."};
    uint64_t seed = 0;
    cli.add_flag("--headless", opt.Headless, "Run without a window or sound device");
    cli.add_option("--frames", opt.Frames, "Quit after N frames");
    cli.add_option("--fixed-dt", opt.FixedDt, "Advance every frame by S seconds (reproducible runs)")
        ->check(CLI::PositiveNumber);
    auto* seedOpt = cli.add_option("--seed", seed, "Seed for the game's random numbers");
    cli.add_option("--data-dir", opt.DataDir, "Folder for settings, logs and analytics");
    cli.add_option("--assets", opt.AssetsDir, "Asset root folder");
    cli.add_option("--scene", opt.Scene, "Start scene")->capture_default_str();
    cli.add_option("--screenshot", opt.Screenshot, "Write the last frame as a PNG file");
    cli.add_option("--input-script", opt.InputScript, "Play a timeline of touches, keys and UI clicks");
    cli.add_flag("--autoplay", opt.Autoplay, "A bot plays through the levels");
    cli.add_flag("--validate", opt.Validate, "Load every asset, report every problem, exit non-zero on any");
    bool keepRunning = false;
    cli.add_flag("--no-pause-on-focus-loss", keepRunning, "Keep the level running when the window loses focus");
    std::string windowSize;
    cli.add_option("--window-size", windowSize, "Window (or offscreen) size in pixels, e.g. 1920x1080")
        ->check(CLI::Validator(
            [](std::string& text) {
                int w = 0, h = 0;
                return ParseSize(text, w, h) ? std::string() : std::string("expected WxH, e.g. 1920x1080");
            },
            "WxH"));
    cli.set_version_flag("--version", std::string("gobble ") + GOBBLE_VERSION);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (*seedOpt) opt.Seed = seed;
    opt.PauseOnFocusLoss = !keepRunning;
    if (!windowSize.empty()) ParseSize(windowSize, opt.WindowWidth, opt.WindowHeight);

    if (!opt.DataDir.empty()) Engine::DataPaths::SetDataDir(opt.DataDir);
    Engine::Log::SetFile(Engine::DataPaths::File("gobble.log").string());
    if (!Engine::Resources::FindRoot(opt.AssetsDir, Engine::DataPaths::ExecutablePath(argv[0]), GOBBLE_SOURCE_ASSETS)) return 2;

    uint64_t s = 0;
    if (opt.Seed) {
        s = *opt.Seed;
        Engine::Random::SetReproducible(true);
    } else {
        Engine::Random::EntropyBytes(&s, sizeof(s));
    }
    Engine::Random::Seed(s);
    Engine::Time::Reset();

    Gobble::Boot boot;
    if (!boot.Start(opt)) return 1;
    if (opt.Validate) return boot.Validate();

    if (!Engine::SceneManager::LoadScene(opt.Scene)) {
        Engine::Log::Error("cannot start: the start scene '" + opt.Scene + "' did not load");
        return 1;
    }
    Engine::RunOptions run;
    run.Frames = opt.Frames;
    run.FixedDt = opt.FixedDt;
    run.Paced = !opt.Headless;
    Engine::Application::Run(run);
    const int rc = boot.Finish(opt);
    Engine::Settings::Save();
    // Tear the objects down while the handle table and the engine's services still exist; left to
    // static destruction, the world outlives the table its objects release their slots into.
    Engine::World::Clear();
    return rc;
}
