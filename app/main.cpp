// gobble: parses the command line, finds the content, opens the start scene and runs the loop.

#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/Boot.h"
#include "app/CommandLine.h"
#include "engine/core/Application.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SafeFile.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialization.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/Instance.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#if GOBBLE_WEB
#include "engine/platform/web/Browser.h"
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#ifndef GOBBLE_SOURCE_ASSETS
#define GOBBLE_SOURCE_ASSETS ""
#endif

namespace {
// After the loop: screenshots, the exit code, the last save.
int FinishRun(Gobble::Boot& boot, const Engine::LaunchOptions& opt) {
    int rc = boot.Finish(opt);
    // A run whose progress never reached the disk did not end well, whatever else went right.
    if (!Engine::Settings::Save() && rc == 0) rc = 1;
    return rc;
}
}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Images are the large blocks here (decoded art, its prepared copies, the frame read back), and
    // each goes as its art or its window does. Mapped from the system on their own and handed
    // back when freed, they leave no hole in the heap for the process to keep: the allocator
    // would otherwise start keeping blocks of any size it has once freed in the heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    Engine::LaunchOptions& opt = Engine::LaunchOptions::Current();
    if (const std::optional<int> exitCode = Gobble::ParseCommandLine(argc, argv, opt, std::cout, std::cerr))
        return *exitCode;
#if GOBBLE_WEB
    // The page mounts the stored data and the packaged content; the canvas fills the page.
    if (opt.DataDir.empty()) opt.DataDir = Engine::Browser::kDataFolder;
    if (opt.AssetsDir.empty()) opt.AssetsDir = Engine::Browser::kContentFolder;
    if (opt.WindowWidth <= 0 || opt.WindowHeight <= 0) {
        const glm::ivec2 page = Engine::Browser::PageSize();
        opt.WindowWidth = page.x;
        opt.WindowHeight = page.y;
    }
#endif

    if (!opt.DataDir.empty()) Engine::DataPaths::SetDataDir(opt.DataDir);
    Engine::Log::SetFile(Engine::DataPaths::File("gobble.log").string());
    if (!Engine::Resources::FindRoot(opt.AssetsDir, Engine::DataPaths::ExecutablePath(argv[0]),
                                     GOBBLE_SOURCE_ASSETS))
        return 2;

    // A replay brings the seed it was recorded with.
    if (!Engine::InputSystem::PrepareSession(opt)) return 2;
    if (!opt.Record.empty() && !Gobble::Boot::RecordTargetAllowed(opt)) return 2;
    // Checked now rather than after the whole run: a FIFO or device cannot take the picture.
    if (!opt.Screenshot.empty()) {
        if (std::string why = Engine::SafeFile::CheckOutput(opt.Screenshot); !why.empty()) {
            Engine::Log::Error("cannot start: --screenshot " + why);
            return 2;
        }
    }
    uint64_t s = 0;
    if (opt.Seed) {
        s = *opt.Seed;
        Engine::Random::SetReproducible(true);
    } else {
        Engine::Random::EntropyBytes(&s, sizeof(s));
    }
    // A recorded run must replay: its seed goes into the recording and every generator draws from it.
    if (!opt.Record.empty()) {
        opt.Seed = s;
        Engine::Random::SetReproducible(true);
    }
    Engine::Random::Seed(s);
    Engine::Time::Reset();

    // On the heap: in the browser the run outlives this function.
    auto boot = std::make_unique<Gobble::Boot>();
    if (!boot->Start(opt)) return 1;
    if (opt.Validate) return boot->Validate();
    // A script that does not load would leave a run that was meant to play doing nothing.
    if (!opt.InputScript.empty()) {
        const Engine::InputSystem* input = Engine::InputSystem::Installed();
        if (input == nullptr || input->Script() == nullptr) {
            Engine::Log::Error(input != nullptr && !input->ScriptError().empty()
                                   ? "cannot start: the input script did not load: " + input->ScriptError()
                                   : "cannot start: the input script '" + opt.InputScript + "' did not load");
            return 2;
        }
    }
    if (!opt.Record.empty() &&
        (Engine::InputSystem::Installed() == nullptr || !Engine::InputSystem::Installed()->Recording())) {
        Engine::Log::Error("cannot start: the recording '" + opt.Record + "' cannot be written");
        return 2;
    }
    // From here a signal or a closed window ends the run through the loop, settings saved; and
    // settings reach the disk within a second of every change.
    Engine::Application::WatchQuitSignals();
    Engine::Settings::InstallAutoSave();
    // The first windowed copy on a data folder comes to the front when a later one asks.
    if (!opt.Headless && !Engine::Settings::AnotherInstance())
        Engine::InstanceChannel::Listen(Engine::DataPaths::DataDir());

    if (!Engine::SceneManager::LoadScene(opt.Scene)) {
        Engine::Log::Error("cannot start: the start scene '" + opt.Scene + "' did not load");
        return 1;
    }
    Engine::RunOptions run;
    run.Frames = opt.Frames;
    run.FixedDt = opt.FixedDt;
    run.Paced = !opt.Headless;
    run.FrameDt = Engine::InputSystem::ReplayDurations();
#if GOBBLE_WEB
    // The page's animation frames run the loop from here on; the run ends in the callback.
    Engine::Browser::RunLoop(run, [boot = std::shared_ptr<Gobble::Boot>(std::move(boot)), &opt]() mutable {
        const int rc = FinishRun(*boot, opt);
        boot.reset();
        return rc;
    });
    return 0;
#else
    Engine::Application::Run(run);
    return FinishRun(*boot, opt);  // boot's teardown clears the world and the managers
#endif
}
