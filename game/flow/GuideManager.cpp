#include "game/flow/GuideManager.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/core/Const.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/ui/UIManager.h"

void GuideManager::Initialize() {
    _host.Clear();
    _isShowGuideUI = false;
    _startCounter = false;
    _countTimer = 0.0f;
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    _host.Keep(lm->OnLevelStart.Join(Extend::Event::Callback<>::Bind<&GuideManager::OnLevelStart>(this)));
    _host.Keep(
        lm->OnLevelComplete.Join(Extend::Event::Callback<>::Bind<&GuideManager::OnLevelComplete>(this)));
}

void GuideManager::OnDestroyed() { _host.Clear(); }

void GuideManager::OnLevelStart() {
    _startCounter = true;
    // The press that started the level (the menu's start button) is still on the screen in this
    // frame; it must not hide the guide it opened.
    _waitForRelease = AnyInput();
    ShowGuide(true);
}

void GuideManager::OnLevelComplete() {
    _startCounter = false;
    ShowGuide(false);
}

void GuideManager::ShowGuide(bool state) {
    // OnFrame may ask for the same state frame after frame; the view is touched only when the
    // state changes.
    if (state == _isShowGuideUI) return;
    _isShowGuideUI = state;
    if (state)
        UIManager::Instance().ShowGameUI(GuideUIName);
    else
        UIManager::Instance().CloseGameUI(GuideUIName);
}

bool GuideManager::AnyInput() {
    if (Engine::Input::TouchCount() > 0) return true;
    for (int b = 0; b < static_cast<int>(Engine::EPointerButton::Count); ++b)
        if (Engine::Input::GetPointerButton(static_cast<Engine::EPointerButton>(b))) return true;
    // Starts at 1, so the key with value 0 is not polled.
    for (int k = 1; k < static_cast<int>(Engine::EKey::Count); ++k)
        if (Engine::Input::GetKey(static_cast<Engine::EKey>(k))) return true;
    return false;
}

void GuideManager::OnFrame() {
    if (!_startCounter) return;
    const GameManager& game = GameManager::Instance();
    // A level left from the options never completes: nothing is counted once it is no longer played.
    if (!game.IsLvStart()) {
        ShowGuide(false);
        return;
    }
    if (AnyInput()) {
        // Input held since the level start neither hides the guide nor resets the idle time.
        if (_waitForRelease) return;
        _countTimer = 0.0f;
        ShowGuide(false);
        return;
    }
    // Reached only in a frame without input. It stands before the pause test, so letting go during
    // a pause counts as a release too.
    _waitForRelease = false;
    if (game.IsPausedByAnyReason()) return;
    _countTimer += Engine::Time::DeltaTime();
    if (_countTimer > GameLogic::Const::NewGuideTime) {
        _countTimer = 0.0f;
        ShowGuide(true);
    }
}
