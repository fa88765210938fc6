#include "app/Boot.h"

#include <filesystem>

#include "engine/anim/AnimSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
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

bool Boot::Start(const Engine::LaunchOptions& /*options*/) {
    if (Engine::LaunchOptions::Current().Validate) {
        _validateLog = std::make_unique<Engine::LogCapture>();
        Engine::Log::SetCollapseRepeats(true);
    }
    Engine::RegisterCoreTypes();
    if (!Engine::LaunchOptions::Current().Validate)
        Engine::InputSystem::Install(Engine::LaunchOptions::Current());
    Engine::RegisterRenderTypes();
    Engine::RegisterAnimTypes();
    Engine::RegisterUITypes();
    if (!Engine::LaunchOptions::Current().Validate)
        Engine::UISystem::Install(), Engine::AnimSystem::Install();
    Engine::Physics2D::RegisterTypes();
    Engine::Physics2D::Install();
    Engine::RegisterAudioTypes();
    // --validate only reads files: it opens no sound device.
    Engine::AudioSystem::Install(Engine::AudioDesc{.Headless = Engine::LaunchOptions::Current().Headless,
                                                   .OpenDevice = !Engine::LaunchOptions::Current().Validate});
    GameLogic::RegisterAllTypes();
    if (!Engine::LaunchOptions::Current().Validate)
        Engine::RenderSystem::Install(Engine::LaunchOptions::Current());
    // The bot plays through the same input queue as a person; it lives across level loads.
    if (Engine::LaunchOptions::Current().Autoplay && !Engine::LaunchOptions::Current().Validate)
        GameLogic::AutoPlay::Install();
    return true;
}

int Boot::Finish(const Engine::LaunchOptions& options) {
    const bool shot = Engine::RenderSystem::FinishRun(options);
    return Main::StartupFailed() ? 1 : (shot ? 0 : 1);
}

}  // namespace Gobble
