/*
 * Holds the player's accessibility choices in memory, fills them from the stored settings and
 * writes a setting back as soon as it changes. Text size and reduced motion also live in
 * engine-wide state, so their setters end in Apply; the other two are only kept for readers to
 * ask.
 */
#include "game/ui/AccessibilityOptions.h"

#include <algorithm>
#include <cstdlib>

#include "engine/anim/Ease.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"
#include "game/core/StoredChoice.h"

using GameLogic::StoredChoice;

void AccessibilityOptions::Initialize() {
    _textSize = StoredChoice::Read(TextSizeKey, {TextSizes[0], TextSizes[1], TextSizes[2]}, TextSizes[0]);
    _highContrast = StoredChoice::Read(DangerContrastKey, {0, 1}, 0) == 1;
    _biteFlash = StoredChoice::Read(BiteFlashKey, {0, 1}, 1) == 1;
    _reduceMotion = StoredChoice::Read(ReduceMotionKey, {0, 1}, 0) == 1;
    Apply();
}

void AccessibilityOptions::Apply() const {
    Engine::Text::SetSizeScale(static_cast<float>(_textSize) / 100.0f);
    Engine::SetEaseOvershoot(!_reduceMotion);
}

void AccessibilityOptions::SetTextSize(int percent) {
    // The nearest size wins: 140 is 40, 15 and 10 away from 100, 125 and 150, so 150 is stored.
    _textSize = *std::min_element(TextSizes.begin(), TextSizes.end(), [&](int a, int b) {
        return std::abs(a - percent) < std::abs(b - percent);
    });
    Engine::Settings::SetInt(TextSizeKey, _textSize);
    Apply();
}

int AccessibilityOptions::NextTextSize() const {
    const auto* it = std::find(TextSizes.begin(), TextSizes.end(), _textSize);
    // After 150, the last entry, this wraps to 100; a size missing from the table gives 100 too.
    return it == TextSizes.end() || it + 1 == TextSizes.end() ? TextSizes.front() : *(it + 1);
}

void AccessibilityOptions::SetHighContrastDanger(bool on) {
    _highContrast = on;
    Engine::Settings::SetInt(DangerContrastKey, on ? 1 : 0);
}

void AccessibilityOptions::SetBiteFlash(bool on) {
    _biteFlash = on;
    Engine::Settings::SetInt(BiteFlashKey, on ? 1 : 0);
}

void AccessibilityOptions::SetReduceMotion(bool on) {
    _reduceMotion = on;
    Engine::Settings::SetInt(ReduceMotionKey, on ? 1 : 0);
    Apply();
}
