#include "game/main/Main.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "game/audio/SoundManager.h"
#include "game/config/ConfigManger.h"
#include "game/core/Const.h"
#include "game/core/MDebug.h"
#include "game/core/Scheduler.h"
#include "game/flow/GameManager.h"
#include "game/flow/GuideManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelPool.h"
#include "game/flow/ProgressMerge.h"
#include "game/flow/SkillManager.h"
#include "game/input/JoystickManager.h"
#include "game/input/KeyBindings.h"
#include "game/ui/UIManager.h"

namespace {

constexpr int kTargetFrameRate = 60;

// A scene manager has nowhere to live when the start scene lacks the "Main" root object.
template <class T>
T& Required(T* manager, const char* name) {
    // Turns a null manager into an exception, so it ends in the same handler as a failing
    // Initialize instead of a null dereference.
    if (!manager) throw std::runtime_error(std::string("no \"Main\" root object to hold ") + name);
    return *manager;
}

}  // namespace

void Main::OnStart() {
    if (!IsInCharge()) return;
    const char* step = "";
    try {
        // The order matters: the level control reads the table loaded first, the views opened by
        // LaunchGame need the view manager, and skills and guide subscribe to the level manager.
        // Before anything is stored: a second copy on the same data folder merges its saves by these.
        GameLogic::RegisterProgressMergeRules();
        step = "Application.SetTargetFrameRate";
        MDebug_Log("Main: start-up 1 Application.SetTargetFrameRate(60)");
        Engine::Application::SetTargetFrameRate(kTargetFrameRate);
        step = "ConfigManger.Initialize";
        MDebug_Log("Main: start-up 2 ConfigManger.Initialize");
        ConfigManger::Instance().Initialize();
        step = "SoundManager.Initialize";
        MDebug_Log("Main: start-up 3 SoundManager.Initialize");
        Required(SoundManager::Instance(), "SoundManager").Initialize();
        step = "UIManager.Initialize";
        MDebug_Log("Main: start-up 4 UIManager.Initialize");
        UIManager::Instance().Initialize();
        step = "JoystickManager.Initialize";
        MDebug_Log("Main: start-up 5 JoystickManager.Initialize");
        JoystickManager::Instance().Initialize();
        // The player's keys, with the other input switches.
        KeyBindings::Instance().Initialize();
        step = "LevelManager.Initialize";
        MDebug_Log("Main: start-up 6 LevelManager.Initialize");
        Required(LevelManager::Instance(), "LevelManager").Initialize();
        step = "SkillManager.Initialize";
        MDebug_Log("Main: start-up 7 SkillManager.Initialize");
        Required(SkillManager::Instance(), "SkillManager").Initialize();
        step = "GuideManager.Initialize";
        MDebug_Log("Main: start-up 8 GuideManager.Initialize");
        Required(GuideManager::Instance(), "GuideManager").Initialize();
        step = "LevelPool.Initialize";
        MDebug_Log("Main: start-up 9 LevelPool.Initialize");
        LevelPool::Instance().Initialize();
        step = "GameManager.Initialize";
        MDebug_Log("Main: start-up 10 GameManager.Initialize");
        GameManager::Instance().Initialize();
        step = "GameManager.LaunchGame";
        MDebug_Log("Main: start-up 11 GameManager.LaunchGame");
        GameManager::Instance().LaunchGame();
        step = "SoundManager.PlayMusic";
        MDebug_Log("Main: start-up 12 SoundManager.PlayMusic(Bgm)");
        Required(SoundManager::Instance(), "SoundManager").PlayMusic(GameLogic::Const::Sound::BGM);
    } catch (const std::exception& e) {
        _startupFailed = true;
        GameLogic::MDebug::LogError(std::string("Main: start-up stopped at ") + step + ": " + e.what());
        Engine::Application::Quit();
    }
}

void Main::OnFrame() {
    // After a failed start some managers were never initialized, so scheduled work must not run
    // against them.
    if (!IsInCharge() || _startupFailed) return;
    Scheduler::Instance().Update();
}

void Main::OnApplicationPause(bool paused) {
    if (!IsInCharge()) return;
    // Away from the window (focus lost, minimised) the level holds still, unless the player asked
    // for the sea to keep moving; the stored settings reach the disk either way.
    const bool hold = Engine::LaunchOptions::Current().PauseOnFocusLoss;
    // The same call serves both directions: losing focus passes true and regaining it passes false
    // under the same reason. With hold off, neither is sent.
    if (hold) GameManager::Instance().SetPause(GameManager::EPauseReason::Focus, paused);
    const bool saved = Engine::Settings::Save();
    Engine::Log::Info(std::string("Main: application ") + (paused ? "paused" : "resumed") +
                      (hold ? (paused ? ", level held" : ", level goes on") : ", level kept running") +
                      (saved ? ", settings saved" : ", settings not saved"));
}

void Main::OnApplicationQuit() {
    // The pause handler saves only on a pause or resume, so settings changed since then need this
    // last save.
    if (IsInCharge()) Engine::Settings::Save();
}
