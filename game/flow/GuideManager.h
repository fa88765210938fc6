#pragma once
// Shows the new-player guide view "GuideUI" when a level starts and again whenever the player has
// given no input (key, pointer button or touch) for more than 30 seconds during a level; any input
// hides it (input already held when the level started counts only once it was let go), and so
// does the end of the level. Idle time counts only while the level plays: not
// while play is held by the options or a lost focus, and not after the level was won or left.

#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/core/MonoSingleton.h"

class LevelManager;

class GuideManager : public MonoSingleton<GuideManager> {
public:
    static constexpr std::string_view GuideUIName = "GuideUI";

    // Listens to the level manager's level start and completion.
    void Initialize() override;

    bool IsShowGuideUI() const { return _isShowGuideUI; }
    bool IsCounting() const { return _startCounter; }
    float CountTimer() const { return _countTimer; }

    void OnFrame() override;
    void OnDestroyed() override;

    // Any key or pointer button held, or a touch on the screen, this frame.
    static bool AnyInput();

private:
    void OnLevelStart();
    void OnLevelComplete();
    void ShowGuide(bool state);

    bool _isShowGuideUI = false;
    bool _startCounter = false;
    float _countTimer = 0.0f;
    bool _waitForRelease = false;  // input held since the level started does not count
    Engine::Subscriptions _host;   // the level manager's start and end
};
