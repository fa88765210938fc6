#pragma once
// The player's accessibility options, kept in the stored settings like the other switches and put
// right where a stored value is none of its choices (StoredChoice):
//
//   "key_textsize"        100, 125 or 150: every text drawn at that percentage of its size, as far
//                         as it fits (Engine::Text::SetSizeScale)                       default 100
//   "key_dangercontrast"  1: the danger marks in high contrast (black and yellow)       default 0
//   "key_biteflash"       1: a bite flashes the screen's edges red; 0: a brief pulse at the very
//                         edge instead                                                  default 1
//   "key_reducemotion"    1: nothing overshoots and bounces (Engine::SetEaseOvershoot), the cards
//                         and score popups fade where they are without sliding, rising or popping
//                                                                                       default 0
//
// Whatever reads an option asks here each time it needs it; a change applies from the next frame.

#include <array>
#include <string_view>

#include "game/core/Singleton.h"

class AccessibilityOptions : public Singleton<AccessibilityOptions> {
public:
    static constexpr std::string_view TextSizeKey = "key_textsize";
    static constexpr std::string_view DangerContrastKey = "key_dangercontrast";
    static constexpr std::string_view BiteFlashKey = "key_biteflash";
    static constexpr std::string_view ReduceMotionKey = "key_reducemotion";
    static constexpr std::array<int, 3> TextSizes{100, 125, 150};

    // Reads every option from the stored settings and applies the engine-wide ones (text size,
    // overshoot).
    void Initialize() override;

    int TextSize() const { return _textSize; }
    bool HighContrastDanger() const { return _highContrast; }
    bool BiteFlash() const { return _biteFlash; }
    bool ReduceMotion() const { return _reduceMotion; }

    // Each stores the value at once and applies it. A text size that is not one of TextSizes is
    // taken as the nearest that is.
    void SetTextSize(int percent);
    void SetHighContrastDanger(bool on);
    void SetBiteFlash(bool on);
    void SetReduceMotion(bool on);
    // The next text size after the current one, back to the first after the last.
    int NextTextSize() const;

private:
    void Apply() const;

    int _textSize = 100;
    bool _highContrast = false;
    bool _biteFlash = true;
    bool _reduceMotion = false;
};
