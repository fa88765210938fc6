/*
 * Follows the first touch from frame to frame: a press opens a drag, later frames report its
 * offset, and the release closes it.
 */
#include "game/input/InputControl.h"

#include "game/input/MouseEvent.h"

void InputControl::SetInputState(bool state) {
    _isEnable = state;
    if (!state) OnPointerUp.Invoke();
}

void InputControl::OnFrame() {
    if (!_isEnable || MouseEvent::IsTouchedGUIObjects()) return;
    if (MouseEvent::IsPointDown()) {
        _downPosition = glm::vec2(MouseEvent::Position());
        OnPointerDown.Invoke();
        _control = true;
    } else if (!_control) {
        return;
    }
    // The press frame passes here too, so a press at (100, 50) is followed at once by a move of
    // (0, 0).
    if (MouseEvent::IsPointMove()) {
        _curPosition = glm::vec2(MouseEvent::Position());
        OnPointerMove.Invoke(_curPosition - _downPosition);
    }
    if (_control && MouseEvent::IsPointUp()) {
        _curPosition = glm::vec2(MouseEvent::Position());
        OnPointerUp.Invoke();
        _control = false;
    }
}
