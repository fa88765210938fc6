#include "app/Boot.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/anim/AnimSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SafeFile.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"
#include "engine/input/InputRecording.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/DataPaths.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UISystem.h"
#include "game/bt/blackboard/GlobalBlackboard.h"
#include "game/core/Singleton.h"
#include "game/main/AutoPlay.h"
#include "game/main/GameTypes.h"
#include "game/main/Main.h"

namespace Gobble {

Boot::Boot() = default;
// The run's teardown, on every way out of the program once the engine is wired: the scenes'
// objects go first (their last hooks may still ask the managers), then the managers with the
// views they cache, all while the engine's object table and services still exist.
Boot::~Boot() {
    Engine::World::Clear();
    Singletons::DestroyAll();
    BT::GlobalBlackboard::Shutdown();
    if (_validateLog) Engine::Log::SetCollapseRepeats(false);
}

bool Boot::Start(const Engine::LaunchOptions& options) {
    const bool validate = options.Validate;
    if (validate) {
        _validateLog = std::make_unique<Engine::LogCapture>();
        Engine::Log::SetCollapseRepeats(true);
    }
    // Every class first: no registration depends on a subsystem being installed.
    Engine::RegisterAllTypes();
    GameLogic::RegisterAllTypes();
    if (!validate) {
        Engine::InputSystem::Install(options);
        Engine::UISystem::Install();
        Engine::AnimSystem::Install();
    }
    Engine::Physics2D::Install();
    // --validate only reads files: it opens no sound device. A headless run plays no sound: it
    // opens none either and reads no sound file, only their names.
    const bool headless = options.Headless;
    Engine::AudioSystem::Install(Engine::AudioDesc{
        .Headless = headless, .OpenDevice = !validate && !headless, .ReadFiles = validate || !headless});
    if (!validate) Engine::RenderSystem::Install(options);
    // The bot plays through the same input queue as a person; it lives across level loads.
    if (options.Autoplay && !validate) GameLogic::AutoPlay::Install();
    return true;
}

int Boot::Finish(const Engine::LaunchOptions& options) {
    const bool shot = Engine::RenderSystem::FinishRun(options);
    Engine::InputSystem* input = Engine::InputSystem::Installed();
    const bool recorded = input == nullptr || input->FinishRecording();
    return Main::StartupFailed() ? 1 : (shot && recorded ? 0 : 1);
}

bool Boot::RecordTargetAllowed(const Engine::LaunchOptions& options) {
    namespace fs = std::filesystem;
    const fs::path target = options.Record;
    if (std::string why = Engine::SafeFile::CheckOutput(target); !why.empty()) {
        Engine::Log::Error("cannot start: --record " + why);
        return false;
    }
    if (options.Force) return true;
    std::error_code ec;
    if (fs::exists(target, ec) && !Engine::InputReplay::IsRecording(target.string())) {
        Engine::Log::Error("cannot start: --record '" + target.string() +
                           "' would replace a file that is not a recording; give --force to replace it");
        return false;
    }
    // Settings, the log and analytics live there: a recording must not take their place.
    const fs::path data = fs::weakly_canonical(Engine::DataPaths::DataDir(), ec);
    const fs::path folder = fs::weakly_canonical(fs::absolute(target, ec).parent_path(), ec);
    const auto [d, f] = std::mismatch(data.begin(), data.end(), folder.begin(), folder.end());
    if (!data.empty() && d == data.end()) {
        Engine::Log::Error("cannot start: --record '" + target.string() + "' lies in the data folder '" +
                           data.string() +
                           "', where the game keeps its own files; give --force to record there");
        return false;
    }
    return true;
}

}  // namespace Gobble
