#pragma once
// Easing curves: map linear progress t in [0, 1] to eased progress. Every curve starts at 0 and
// ends at 1; OutBack overshoots past 1 before settling.

namespace Engine {

enum class EEase { Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, OutBack };

float Evaluate(EEase ease, float t);

// With overshoot off (a player who asked for less motion), curves that overshoot (OutBack) settle
// without passing 1: they run as OutQuad. For every tween, content's and code's alike. On by default.
void SetEaseOvershoot(bool on);
bool EaseOvershoot();

// Registers EEase as "Engine.EEase" for content.
void RegisterEaseEnum();

}  // namespace Engine
