#pragma once
// A clean world for the game's views, widgets, input and sound: the three layer canvases under
// "/UIRoot" (pixel for pixel, 400×300), a "/Main" root for the scene singletons, stored settings in
// a temporary folder, an empty scheduler and recording stand-ins for the native sound pool and
// vibrator. Frame() runs one frame in the engine's order: input, UI pointer events, per-frame
// calls, the scheduler, late calls, the destroy queue.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/audio/AudioTypes.h"
#include "game/audio/NativePlugin.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/Scheduler.h"
#include "game/input/InputTypes.h"
#include "game/localization/LocalizationTypes.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITypes.h"
#include "tests/support/GobbleTest.h"
#include "tests/support/TempDir.h"

// The scheduler is one instance for the whole program; each test starts it empty.
struct SchedulerTestAccess {
    static void Clear() {
        Scheduler& s = Scheduler::Instance();
        s._frameDelegates.clear();
        s._timeSchedulers.clear();
        s._updateScheduler.clear();
    }
};

namespace GameUITest {

// Every call the game makes on the native plugin objects, as text: "load eat.mp3", "play 2 1 1",
// "unload 2", "shock 50 6".
struct PluginLog {
    std::vector<std::string> Calls;
    int NextId = 1;
    size_t Count(const std::string& prefix) const {
        size_t n = 0;
        for (const auto& c : Calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

class RecordingAudioCenter : public GameLogic::Native::IAudioCenter {
public:
    explicit RecordingAudioCenter(PluginLog& log) : _log(log) {}
    int32_t loadSound(const std::string& fileName) override {
        _log.Calls.push_back("load " + fileName);
        return _log.NextId++;
    }
    void playSound(int32_t id, float volume, int32_t priority) override {
        _log.Calls.push_back("play " + std::to_string(id) + " " + std::to_string(static_cast<int>(volume)) +
                             " " + std::to_string(priority));
    }
    void unloadSound(int32_t id) override { _log.Calls.push_back("unload " + std::to_string(id)); }

private:
    PluginLog& _log;
};

class RecordingVibrator : public GameLogic::Native::IVibratorActivity {
public:
    explicit RecordingVibrator(PluginLog& log) : _log(log) {}
    void StartShock(int64_t ms, int32_t amplitude) override {
        _log.Calls.push_back("shock " + std::to_string(ms) + " " + std::to_string(amplitude));
    }

private:
    PluginLog& _log;
};

class GameUITestBase : public Gobble::Test::EngineTest {
protected:
    static constexpr float kW = 400.0f;
    static constexpr float kH = 300.0f;

    void SetUp() override {
        Engine::RegisterCoreTypes();
        Engine::RegisterRenderTypes();
        GameLogic::RegisterGameCoreTypes();
        GameLogic::RegisterAudioTypes();
        LocalizationTool::RegisterLocalizationTypes();
        GameLogic::RegisterUITypes();
        GameLogic::RegisterInputTypes();
        EngineTest::SetUp();
        Engine::Input::Reset();
        Engine::EventSystem::Current().Reset();
        Engine::UISystem::Instance().SetScreenSizeOverride(glm::vec2(kW, kH));
        Engine::Settings::Load(_data.Path() / "settings.json");
        SchedulerTestAccess::Clear();
        UIManager::Instance().ResetForTests();
        GameLogic::Native::SetAudioCenterFactory(
            [this](int32_t) { return std::make_unique<RecordingAudioCenter>(plugin); });
        GameLogic::Native::SetVibratorFactory(
            [this](std::string_view) { return std::make_shared<RecordingVibrator>(plugin); });
        main = Engine::SceneObject::Create("Main");
        MakeUIRoot();
    }

    void TearDown() override {
        UIManager::Instance().ResetForTests();
        EngineTest::TearDown();
        Engine::Input::Reset();
        Engine::EventSystem::Current().Reset();
        Engine::UISystem::Instance().SetScreenSizeOverride(std::nullopt);
        SchedulerTestAccess::Clear();
        GameLogic::Native::SetAudioCenterFactory({});
        GameLogic::Native::SetVibratorFactory({});
    }

    Engine::SceneObject* MakeCanvas(const char* name, Engine::Transform* parent, int order) {
        Engine::SceneObject* o =
            Engine::SceneObject::Create(name, parent, std::make_unique<Engine::RectTransform>());
        auto* c = o->AddComponent<Engine::Canvas>();
        c->ScaleMode = Engine::EUIScaleMode::ConstantPixelSize;
        c->SortingOrder = order;
        o->AddComponent<Engine::GraphicRaycaster>();
        return o;
    }

    void MakeUIRoot() {
        uiRoot = Engine::SceneObject::Create("UIRoot");
        bottom = MakeCanvas("BottomCanvas", &uiRoot->GetTransform(), 0);
        middle = MakeCanvas("MiddleCanvas", &uiRoot->GetTransform(), 1);
        top = MakeCanvas("TopCanvas", &uiRoot->GetTransform(), 2);
        Engine::SceneObject::Create("UICamera", &uiRoot->GetTransform());
    }

    // One frame of `dt` seconds.
    static void Frame(float dt = 1.0f / 60.0f) {
        Engine::Input::BeginFrame(glm::vec2(kW, kH));
        Engine::Time::BeginFrame(dt);
        Engine::UISystem::Instance().BeginFrame();
        Engine::World::RunPendingStarts();
        Engine::World::CallFrame();
        Scheduler::Instance().Update();
        Engine::TweenService::Instance().Update(dt);
        Engine::World::CallLateFrame();
        Engine::World::ProcessDestroyQueue();
    }
    // Frames of `dt` until `seconds` have passed.
    static void RunFor(float seconds, float dt = 1.0f / 60.0f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) Frame(dt);
    }

    // A mouse press, hold or release at a pixel position, seen on the next frame.
    static void MouseDown(glm::vec2 at) { Engine::Input::QueuePointer(Engine::EPointerEvent::Down, at); }
    static void MouseMove(glm::vec2 at) { Engine::Input::QueuePointer(Engine::EPointerEvent::Move, at); }
    static void MouseUp(glm::vec2 at) { Engine::Input::QueuePointer(Engine::EPointerEvent::Up, at); }

    PluginLog plugin;
    Engine::SceneObject* main = nullptr;
    Engine::SceneObject* uiRoot = nullptr;
    Engine::SceneObject* bottom = nullptr;
    Engine::SceneObject* middle = nullptr;
    Engine::SceneObject* top = nullptr;

private:
    Gobble::Test::TempDir _data;
};

}  // namespace GameUITest
