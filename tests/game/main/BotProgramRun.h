#pragma once
// The shipped program's bot run, `gobble --headless --autoplay --fixed-dt 0.016667 --seed 3` on a
// data folder, through the program's own main() (ProgramMain.cpp, compiled into the test), with
// `afterFrame` called after every frame; it returns the program's exit code. The observer stops the
// run with Engine::Application::Quit().

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"

int GobbleProgramMain(int argc, char** argv);

namespace Gobble::Test {

inline int RunBotProgram(const std::string& dataDir, const std::function<void()>& afterFrame) {
    std::vector<std::string> args = {"gobble", "--headless", "--autoplay", "--fixed-dt", "0.016667", "--seed",
                                     "3",      "--frames",   "2000000",    "--data-dir", dataDir};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Engine::Application::SetFrameObserver(afterFrame);
    const int rc = GobbleProgramMain(static_cast<int>(args.size()), argv.data());
    Engine::Application::SetFrameObserver(nullptr);
    return rc;
}

}  // namespace Gobble::Test
