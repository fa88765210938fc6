#pragma once
// gobble's command line. Numbers are checked here rather than by the option library: its own
// conversion lets a negative frame count, a wrapped-around seed and a NaN or overflowing step
// through.

#include <optional>
#include <ostream>

#include "engine/core/LaunchOptions.h"

namespace Gobble {

// Fills `options` from the command line. An exit code when the program ends here: --help and
// --version (0, printed to `out`) or a refused command line (non-zero, a short line on `err`).
std::optional<int> ParseCommandLine(int argc, const char* const* argv, Engine::LaunchOptions& options,
                                    std::ostream& out, std::ostream& err);

}  // namespace Gobble
