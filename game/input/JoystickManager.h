#pragma once
// Whether the on-screen joystick is shown: the player's choice ("key_joystick", 1 = on, default on)
// and whether a level is being played. The view "JoystickUI" shows only when both hold.

#include <string_view>

#include "game/core/Singleton.h"

class JoystickManager : public Singleton<JoystickManager> {
public:
    static constexpr std::string_view StateKey = "key_joystick";

    bool JoystickOn = true;

    void Initialize() override;
    // Stores the choice; while a level is played the view follows it at once.
    void SetJoystickState(bool isOn);
    // Called with true when a level starts playing and false when it is completed.
    void ShowJoyStickUI(bool state);
    bool NeedShow() const { return _needShow; }

private:
    bool _needShow = false;
};
