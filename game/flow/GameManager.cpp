/*
 * Takes a level from loading through play to a win, a restart or the menu, and opens and closes
 * the views that go with each step. The routes into a level meet in LoadLevel, which marks the
 * level as not ready and pauses; LevelLoadComplete marks it ready and goes on to StartGame if
 * _autoStartLevel is set. A win arrives through the subscription made in Initialize, which also
 * fetches the level manager, so Initialize must run before the other steps.
 */
#include "game/flow/GameManager.h"

#include "engine/core/LaunchOptions.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "game/core/Enums.h"
#include "game/flow/LevelManager.h"
#include "game/input/InputControl.h"
#include "game/input/JoystickManager.h"
#include "game/level/LevelContainer.h"
#include "game/ui/UIManager.h"

namespace {
constexpr std::string_view kMenuUI = GameManager::MenuUIName;
constexpr std::string_view kSettingUI = GameManager::SettingUIName;
constexpr std::string_view kLoadingUI = GameManager::LoadingUIName;
constexpr std::string_view kGameUI = GameManager::GameUIName;
constexpr std::string_view kGameWinUI = GameManager::GameWinUIName;

void Show(std::string_view name) { UIManager::Instance().ShowGameUI(name); }
void Close(std::string_view name) { UIManager::Instance().CloseGameUI(name); }
}  // namespace

GameManager::GameManager() { BindLevelContext(); }

void GameManager::BindLevelContext() {
    GameLogic::LevelContext::Binding binding;
    // The managers are looked up at each call, not captured here, so the binding can be made
    // before either is in use.
    binding.Host = []() -> GameLogic::LevelHost* { return LevelManager::Instance(); };
    binding.IsPlaying = [] { return Instance().IsPlaying(); };
    binding.IsLvStart = [] { return Instance().IsLvStart(); };
    binding.IsLvInited = [] { return Instance().IsLvInited(); };
    binding.PauseGame = [](bool pause) { Instance().PauseGame(pause); };
    binding.IsHeld = [] { return Instance().IsPausedByAnyReason(); };
    GameLogic::LevelContext::Bind(binding);
}

GameManager::~GameManager() = default;

void GameManager::Initialize() {
    // The old subscription ends before a new one is made, so a repeated Initialize leaves no
    // earlier one behind, even when there is no level manager now.
    _win.Reset();
    _levelManager = LevelManager::Instance();
    if (LevelManager* lm = _levelManager.Get())
        _win = lm->OnLevelWin.Join(Extend::Event::MakeCallback<&GameManager::CompleteGame>(this));
    // A fresh run: nothing loaded, nothing playing.
    _isLvStart = false;
    _isLvInited = false;
    _isPause = false;
    _autoStartLevel = false;
    _pauseReasons = 0;
    SettlementLevelData = nullptr;
}

void GameManager::LaunchGame() {
    if (LevelManager* lm = _levelManager.Get()) lm->SetLevelMode(GameLogic::ELevelMode::Normal);
    LoadLevel();
    Show(kMenuUI);
    Show(kSettingUI);
    Show(kLoadingUI);
    // Another copy plays from the same stored progress: the player may switch to it or go on here.
    // A headless copy has nobody to ask and plays on (its saves merge all the same).
    if (Engine::Settings::AnotherInstance() && !Engine::LaunchOptions::Current().Headless)
        Show(RunningCopyUIName);
}

void GameManager::StartGame() {
    // Ignored until LevelLoadComplete has run, so a start requested during loading has no effect
    // and is not remembered.
    if (!_isLvInited) return;
    _isPause = false;
    if (LevelManager* lm = _levelManager.Get()) lm->StartLevel();
    Show(kGameUI);
    Show(kSettingUI);
    _autoStartLevel = false;
    JoystickManager::Instance().ShowJoyStickUI(true);
    _isLvStart = true;
}

void GameManager::ChooseLevelToStart(uint32_t lvid) {
    Close(kMenuUI);
    LevelManager* lm = _levelManager.Get();
    if (lm) {
        lm->ChooseLevel(GameLogic::ELevelMode::Normal, lvid);
        if (GameLogic::LevelContainer* container = lm->LevelContainer.Get()) container->UnInit();
    }
    // Set before LoadLevel so that LevelLoadComplete sees it however soon the load finishes.
    _autoStartLevel = true;
    LoadLevel();
}

void GameManager::StartEndless() {
    LevelManager* lm = _levelManager.Get();
    // While endless mode is not open, the menu stays up and the current level is left untouched.
    if (!lm || !lm->IsEndlessOpen()) return;
    Close(kMenuUI);
    lm->SetLevelMode(GameLogic::ELevelMode::Endless);
    if (GameLogic::LevelContainer* container = lm->LevelContainer.Get()) container->UnInit();
    _autoStartLevel = true;
    LoadLevel();
}

void GameManager::PauseGame(bool pause) { _isPause = pause; }

// Each reason has its own bit, so reasons can overlap: with two set, clearing one leaves the mask
// nonzero and the level clock held until the other is cleared too. This mask is separate from
// _isPause, which PauseGame sets.
void GameManager::SetPause(EPauseReason reason, bool pause) {
    if (pause)
        _pauseReasons |= Bit(reason);
    else
        _pauseReasons &= ~Bit(reason);
    if (LevelManager* lm = _levelManager.Get()) lm->HoldLevelClock(_pauseReasons != 0);
    // A level held while the window is in the background says so.
    if (reason == EPauseReason::Focus) {
        // The view opens only over a started level but closes on every release, because the level
        // may have ended in the meantime.
        if (pause && _isLvStart)
            Show(PausedUIName);
        else if (!pause)
            Close(PausedUIName);
    }
}

void GameManager::CompleteGame(const Assets::Config::LevelData* data) {
    _isLvStart = false;
    // Only the pointer is kept, so the data must outlive its use here. It is set before the win
    // view opens, so the view can already read it.
    SettlementLevelData = data;
    Close(kGameUI);
    Close(kSettingUI);
    JoystickManager::Instance().ShowJoyStickUI(false);
    Show(kGameWinUI);
}

void GameManager::ToNextLevel() {
    _autoStartLevel = true;
    if (LevelManager* lm = _levelManager.Get()) lm->AddLevelID();
    LoadLevel();
}

void GameManager::BackToMenu() {
    LevelManager* lm = _levelManager.Get();
    if (_isLvStart) {
        // Left while playing: moving on would skip the level and could make a locked one current.
        LeaveLevel();
    } else if (lm && !lm->IsEndless()) {
        // No level is running, so a normal level moves on as in ToNextLevel. The mode is tested
        // before it is set back to Normal below; afterwards an endless run would look like a
        // normal one.
        lm->AddLevelID();
    }
    // The menu always sits over the normal levels.
    if (lm) lm->SetLevelMode(GameLogic::ELevelMode::Normal);
    // StartGame cleared _autoStartLevel, so after a played level this load just makes the level
    // ready and it waits behind the menu.
    LoadLevel();
    Show(kMenuUI);
    Show(kSettingUI);
}

void GameManager::RestartLevel() {
    if (!_isLvStart) return;
    // LeaveLevel clears _isLvStart, so a second restart request does nothing until the reloaded
    // level has started.
    LeaveLevel();
    _autoStartLevel = true;
    LoadLevel();
}

void GameManager::LeaveLevel() {
    _isLvStart = false;
    Close(kGameUI);
    JoystickManager::Instance().ShowJoyStickUI(false);
    if (LevelManager* lm = _levelManager.Get()) lm->LeaveLevel();
}

void GameManager::LoadLevel() {
    // Both flags change before the load is requested, since LevelLoadComplete sets the first again
    // and StartGame clears the second. Without a level manager no load begins, and the game stays
    // paused and not ready.
    _isLvInited = false;
    _isPause = true;
    if (LevelManager* lm = _levelManager.Get())
        lm->LoadLevel(Extend::Event::MakeCallback<&GameManager::LevelLoadComplete>(this));
}

void GameManager::LevelLoadComplete() {
    _isLvInited = true;
    if (_autoStartLevel) StartGame();
}
