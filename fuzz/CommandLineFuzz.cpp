// Fuzzes gobble's command line: the input, split at NUL bytes, is the argument list after the
// program name. Options that name files or folders point into the scratch folder half the time, so
// checks on existing files are passed as well as refused.
//
// Promises checked: nothing crashes or throws out of the parser; a refused command line exits
// non-zero with a short error (no hundreds of digits echoed back); an accepted one leaves only
// values the program can run with: a frame count of -1 (none given) or more, a step that is 0
// (none given) or finite and above 0, a window size with both sides from 1 to 16384 or none.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/LaunchOptions.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string script = [] {
        Gobble::Fuzz::Init();
        const auto file = Gobble::Fuzz::ScratchDir() / "script.input.json";
        Gobble::Fuzz::WriteFile(file, "{\"events\": []}");
        return file.string();
    }();
    if (size > 4096) return 0;
    std::vector<std::string> args{"gobble"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty()) args.push_back(current);
    // "@" stands for an existing file, so the file checks pass too.
    for (std::string& a : args)
        if (a == "@") a = script;
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const std::string& a : args) argv.push_back(a.c_str());

    Engine::LaunchOptions options;
    std::ostringstream out, err;
    const std::optional<int> exitCode =
        Gobble::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, out, err);
    if (exitCode) {
        if (*exitCode != 0) {
            GOBBLE_FUZZ_CHECK(!err.str().empty(), "a refused command line said nothing");
            // Each refused value is quoted cut short; the rest of the line is the option's own words.
            GOBBLE_FUZZ_CHECK(err.str().size() < 1024 + 4 * size, err.str());
        }
        return 0;
    }
    GOBBLE_FUZZ_CHECK(options.Frames >= -1, std::to_string(options.Frames));
    GOBBLE_FUZZ_CHECK(options.FixedDt == 0.0f || (std::isfinite(options.FixedDt) && options.FixedDt > 0.0f),
                      std::to_string(options.FixedDt));
    const bool noSize = options.WindowWidth == 0 && options.WindowHeight == 0;
    const bool sized = options.WindowWidth >= 1 && options.WindowWidth <= 16384 &&
                       options.WindowHeight >= 1 && options.WindowHeight <= 16384;
    GOBBLE_FUZZ_CHECK(noSize || sized, "window size out of range");
    return 0;
}
