#pragma once
// Turns the first touch into pointer-down, pointer-move and pointer-up events for the player and
// the joystick view. The drag vector of a move is measured from the touch-down point, so a finger
// held still away from it keeps the player moving. A frame in which the pointer is over UI raises
// nothing at all, and a touch that began on UI is never followed. Off until a level is played.

#include <glm/glm.hpp>

#include "game/core/GameEvent.h"
#include "game/core/MonoSingleton.h"

class InputControl : public MonoSingleton<InputControl> {
public:
    Extend::Event::GameEvent<> OnPointerDown;
    // The drag vector in screen pixels, from the touch-down point to the finger.
    Extend::Event::GameEvent<glm::vec2> OnPointerMove;
    Extend::Event::GameEvent<> OnPointerUp;

    bool IsEnable() const { return _isEnable; }
    void SetEnable(bool enable) { _isEnable = enable; }
    // Off also raises OnPointerUp, so listeners stop even while a finger is still down.
    void SetInputState(bool state);

    bool IsFollowingTouch() const { return _control; }
    glm::vec2 DownPosition() const { return _downPosition; }

    void OnFrame() override;

private:
    bool _isEnable = false;
    glm::vec2 _downPosition{0.0f};
    glm::vec2 _curPosition{0.0f};
    bool _control = false;
};
