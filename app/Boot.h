#pragma once
// Wires the engine's subsystems and the game's types together for one run of the program.
// Each subsystem gets one line in Boot.cpp: its type registration and, where it takes part in
// the frame, its installation.

#include <memory>

#include "engine/core/LaunchOptions.h"

namespace Engine {
class LogCapture;
}

namespace Gobble {

class Boot {
public:
    Boot();
    ~Boot();
    Boot(const Boot&) = delete;
    Boot& operator=(const Boot&) = delete;

    // Registers every type and installs the subsystems; false when the program cannot run.
    bool Start(const Engine::LaunchOptions& options);
    // --validate: loads every asset and reports every problem; the process exit code.
    int Validate();
    // After the loop: screenshots, the recording and the like; the process exit code.
    int Finish(const Engine::LaunchOptions& options);

    // --record FILE: false, with one line, when FILE is not a file, is a file that is not a
    // recording, or lies in the data folder (where the settings live); --force allows the last two.
    static bool RecordTargetAllowed(const Engine::LaunchOptions& options);

private:
    // --validate: every line from the first subsystem on (physics settings load at install), with
    // repeated lines kept off the screen and the log file.
    std::unique_ptr<Engine::LogCapture> _validateLog;
};

}  // namespace Gobble
