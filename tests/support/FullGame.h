#pragma once
// The whole game as the program wires it, headless, over the shipped assets: every subsystem, the
// start scene and its Main, a data folder of its own (optionally with stored settings written
// before the start), seeded fixed-step frames. Tests drive it through the game flow as a player's
// clicks do, or let the bot play.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/anim/AnimSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "game/bt/blackboard/GlobalBlackboard.h"
#include "game/core/Singleton.h"
#include "game/main/AutoPlay.h"
#include "game/main/GameTypes.h"
#include "tests/support/GobbleTest.h"
#include "tests/support/TempDir.h"

namespace Gobble::Test {

class FullGame : public EngineTest {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    // Starts the game; `settings` (JSON text), when given, is the stored file it finds.
    void Launch(const std::string& settings = {}, bool autoplay = false, uint64_t seed = 3) {
        Engine::LaunchOptions& opt = Engine::LaunchOptions::Current();
        opt.Headless = true;
        opt.Autoplay = autoplay;
        opt.FixedDt = kDt;
        opt.Seed = seed;
        opt.DataDir = _data.Str();
        if (!settings.empty()) std::ofstream(_data.Path() / "settings.json") << settings;
        Engine::DataPaths::SetDataDir(opt.DataDir);
        Engine::Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
        Engine::Random::SetReproducible(true);
        Engine::Random::Seed(seed);
        Engine::Time::Reset();
        Engine::RegisterAllTypes();
        GameLogic::RegisterAllTypes();
        Engine::InputSystem::Install(opt);
        Engine::UISystem::Install();
        Engine::AnimSystem::Install();
        Engine::Physics2D::Install();
        Engine::AudioSystem::Install(Engine::AudioDesc{.Headless = true});
        Engine::RenderSystem::Install(opt);
        if (autoplay) Bot = GameLogic::AutoPlay::Install();
        ASSERT_TRUE(Engine::SceneManager::LoadScene(opt.Scene));
        Frames(1);  // the start-up runs in the first frame
    }

    void TearDown() override {
        Engine::World::Clear();
        Singletons::DestroyAll();
        BT::GlobalBlackboard::Shutdown();
        EngineTest::TearDown();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Application::RunFrame(kDt);
    }
    // Runs frames until `done` holds; false when it did not within `maxFrames`.
    static bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Engine::Application::RunFrame(kDt);
        }
        return done();
    }

    const std::filesystem::path& DataDir() const { return _data.Path(); }

    GameLogic::AutoPlay* Bot = nullptr;

private:
    TempDir _data;
};

}  // namespace Gobble::Test
