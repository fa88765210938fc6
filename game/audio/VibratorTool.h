#pragma once
// Short vibrations and the player's vibration switch ("key_VibatorState", 1 = on, default on). A
// request is passed to the native vibrator on the next frame; further requests within two frames
// only replace the duration and amplitude, so the vibrator is called at most once per two frames.

#include <cstdint>
#include <memory>
#include <string_view>

#include "game/audio/NativePlugin.h"
#include "game/core/MonoSingleton.h"

class VibratorTool : public MonoSingleton<VibratorTool> {
public:
    static constexpr std::string_view StateKey = "key_VibatorState";
    // The name of the scene node of the application's entry component, given to the vibrator.
    static constexpr std::string_view EntryObjectName = "Main";

    void StartVibrator(int64_t time = 10, int32_t amplitude = 1);
    void SetVibatorState(bool state);
    bool GetVibatorState() const { return _vibatorState; }

    int32_t PendingFrames() const { return _needVivrate; }

    void OnCreated() override;
    void OnFrame() override;

private:
    void EnsureVibrator();

    std::shared_ptr<GameLogic::Native::IVibratorActivity> _jo;
    bool _vibatorState = true;
    int32_t _needVivrate = 0;
    int64_t _time = 10;
    int32_t _amplitude = 1;
};
