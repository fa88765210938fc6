// gobble's command line: options, their checks and the words of their errors.

#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/core/LaunchOptions.h"

#ifndef GOBBLE_VERSION
#define GOBBLE_VERSION "unknown"
#endif

namespace Gobble {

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
CLI::Validator Expecting(Parse parse, const std::string& expected) {
    return CLI::Validator(
        [parse, expected](std::string& text) {
            return parse(text) ? std::string() : "expected " + expected + ", got " + Shown(text);
        },
        "");
}
}  // namespace

std::optional<int> ParseCommandLine(int argc, const char* const* argv, Engine::LaunchOptions& opt,
                                    std::ostream& out, std::ostream& err) {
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
    cli.add_option("--record", opt.Record,
                   "Write the session to FILE as a recording that --replay plays back");
    cli.add_flag("--force", opt.Force,
                 "With --record: replace a file that is not a recording, or one in the data folder");
    cli.add_option("--replay", opt.Replay, "Play a recording back frame for frame; the run ends with it")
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
        return cli.exit(e, out, err);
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
    return std::nullopt;
}

}  // namespace Gobble
