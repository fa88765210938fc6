#pragma once
// The loading screen: covers the screen while the first level loads and closes itself 1.5 s after
// each show. While shown it writes the level load progress into its text, gray until the level is
// loaded.

#include <string_view>

#include "engine/anim/Tween.h"
#include "engine/core/Subscription.h"
#include "game/screens/LoadingUIBase.h"

class LoadingUI : public LoadingUIBase {
public:
    static constexpr std::string_view NAME = "LoadingUI";
    static constexpr float ShowTime = 1.5f;
    static constexpr int32_t ProgressTextID = 5;  // "Loading... {0}%"

    void OnShow(UIArgs args) override;
    void DoShowAnimation() override;
    void OnClose() override;
    void OnDestory() override;
    void OnLanguageChange() override { SetProgressText(_progress); }

private:
    void CloseSelf();
    void OnLoadProgress(float progress);
    void CheckLoaded();
    void SetProgressText(float progress);

    Engine::Tween _spin;
    Engine::Subscription _progressHeard;  // the load's progress messages, while shown
    bool _loaded = false;
    float _progress = 0.0f;
};
