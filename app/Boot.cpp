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
#include "game/main/AutoPlay.h"
#include "game/main/GameTypes.h"
#include "game/main/Main.h"

namespace Gobble {

Boot::Boot() = default;
Boot::~Boot() = default;

bool Boot::Start(const Engine::LaunchOptions& /*options*/) {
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
