// gobble: parses the command line, finds the content, opens the start scene and runs the loop.

#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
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
#include "engine/input/InputSystem.h"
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

// The text a person typed, for an error line: cut short, since a mistyped number may run to
// hundreds of digits.
std::string Shown(const std::string& text) {
    constexpr size_t kShown = 24;
    return "'" + (text.size() <= kShown ? text : text.substr(0, kShown) + "...") + "'";
}

// Whole numbers in plain decimal digits only: no sign, no spaces, nothing after.
template <typename T>
bool ParseWhole(const std::string& text, T& value) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Seconds per frame: a finite number above 0 that a float holds.
bool ParseSeconds(const std::string& text, float& value) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v) || v <= 0.0 ||
        v > std::numeric_limits<float>::max())
        return false;
    value = static_cast<float>(v);
    return value > 0.0f;
}

// An option check from a parser and the words for what it expects.
template <typename Parse>
CLI::Validator Expecting(Parse parse, std::string expected) {
    return CLI::Validator(
        [parse, expected](std::string& text) {
            return parse(text) ? std::string() : "expected " + expected + ", got " + Shown(text);
        },
        "");
}
}  // namespace

int main(int argc, char** argv) {
    Engine::LaunchOptions& opt = Engine::LaunchOptions::Current();
    CLI::App cli{"Gobble: eat, grow, and win each level at its goal weight."};
    // Numbers are taken as text and read here: the library's own conversion lets a negative frame
    // count, a wrapped-around seed and a NaN or overflowing step through.
    std::string frames, fixedDt, seed;
    cli.add_flag("--headless", opt.Headless, "Run without a window or sound device");
    cli.add_option("--frames", frames, "Quit after N frames")
        ->check(Expecting(
            [](const std::string& t) {
                int64_t v = 0;
                return ParseWhole(t, v);
            },
            "a whole number of frames, 0 or more"));
    cli.add_option("--fixed-dt", fixedDt, "Advance every frame by S seconds (reproducible runs)")
        ->check(Expecting(
            [](const std::string& t) {
                float v = 0;
                return ParseSeconds(t, v);
            },
            "a finite number of seconds above 0"));
    auto* seedOpt = cli.add_option("--seed", seed, "Seed for the game's random numbers")
                        ->check(Expecting(
                            [](const std::string& t) {
                                uint64_t v = 0;
                                return ParseWhole(t, v);
                            },
                            "a whole number from 0 to 18446744073709551615"));
    cli.add_option("--data-dir", opt.DataDir, "Folder for settings, logs and analytics");
    cli.add_option("--assets", opt.AssetsDir, "Asset root folder");
    cli.add_option("--scene", opt.Scene, "Start scene")->capture_default_str();
    cli.add_option("--screenshot", opt.Screenshot, "Write the last frame as a PNG file");
    cli.add_option("--input-script", opt.InputScript, "Play a timeline of touches, keys and UI clicks")
        ->check(CLI::ExistingFile);
    cli.add_flag("--autoplay", opt.Autoplay, "A bot plays through the levels");
    cli.add_flag("--validate", opt.Validate, "Load every asset, report every problem, exit non-zero on any");
    bool keepRunning = false;
    cli.add_flag("--no-pause-on-focus-loss", keepRunning,
                 "Keep the level running when the window loses focus");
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
    if (!frames.empty()) ParseWhole(frames, opt.Frames);
    if (!fixedDt.empty()) ParseSeconds(fixedDt, opt.FixedDt);
    if (*seedOpt) {
        uint64_t value = 0;
        ParseWhole(seed, value);
        opt.Seed = value;
    }
    opt.PauseOnFocusLoss = !keepRunning;
    if (!windowSize.empty()) ParseSize(windowSize, opt.WindowWidth, opt.WindowHeight);

    if (!opt.DataDir.empty()) Engine::DataPaths::SetDataDir(opt.DataDir);
    Engine::Log::SetFile(Engine::DataPaths::File("gobble.log").string());
    if (!Engine::Resources::FindRoot(opt.AssetsDir, Engine::DataPaths::ExecutablePath(argv[0]),
                                     GOBBLE_SOURCE_ASSETS))
        return 2;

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
    // A script that does not load would leave a run that was meant to play doing nothing.
    if (!opt.InputScript.empty()) {
        const Engine::InputSystem* input = Engine::InputSystem::Installed();
        if (input == nullptr || input->Script() == nullptr) {
            Engine::Log::Error("cannot start: the input script '" + opt.InputScript + "' did not load");
            return 2;
        }
    }
    // From here a signal or a closed window ends the run through the loop, settings saved; and
    // settings reach the disk within a second of every change.
    Engine::Application::WatchQuitSignals();
    Engine::Settings::InstallAutoSave();

    if (!Engine::SceneManager::LoadScene(opt.Scene)) {
        Engine::Log::Error("cannot start: the start scene '" + opt.Scene + "' did not load");
        return 1;
    }
    Engine::RunOptions run;
    run.Frames = opt.Frames;
    run.FixedDt = opt.FixedDt;
    run.Paced = !opt.Headless;
    Engine::Application::Run(run);
    int rc = boot.Finish(opt);
    // A run whose progress never reached the disk did not end well, whatever else went right.
    if (!Engine::Settings::Save() && rc == 0) rc = 1;
    // Tear the objects down while the handle table and the engine's services still exist; left to
    // static destruction, the world outlives the table its objects release their slots into.
    Engine::World::Clear();
    return rc;
}
