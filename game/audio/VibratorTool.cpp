/*
 * Turns vibration requests into calls on the native vibrator, paced by a counter that
 * StartVibrator sets and OnFrame runs down.
 */
#include "game/audio/VibratorTool.h"

#include "engine/platform/Settings.h"

void VibratorTool::OnCreated() {
    MonoSingleton<VibratorTool>::OnCreated();
    _vibatorState = Engine::Settings::GetInt(StateKey, 1) == 1;
    EnsureVibrator();
    _needVivrate = 0;
}

void VibratorTool::EnsureVibrator() {
    if (!_jo) _jo = GameLogic::Native::GetVibratorInstance(EntryObjectName);
}

void VibratorTool::StartVibrator(int64_t time, int32_t amplitude) {
    _time = time;
    _amplitude = amplitude;
    if (_vibatorState && _needVivrate <= 0) _needVivrate = 2;
}

void VibratorTool::SetVibatorState(bool state) {
    _vibatorState = state;
    Engine::Settings::SetInt(StateKey, state ? 1 : 0);
}

void VibratorTool::OnFrame() {
    if (_needVivrate <= 0) return;
    if (_needVivrate == 2) {
        EnsureVibrator();
        if (_jo) _jo->StartShock(_time, _amplitude);
    }
    // Counts 2, 1, 0: the frame that finds 2 vibrates, the one that finds 1 only waits, and at 0 a
    // new request is accepted.
    --_needVivrate;
}
