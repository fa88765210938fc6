#pragma once
// Touch queries over the engine's first touch (the mouse acts as one). Only the first touch counts.

#include <glm/glm.hpp>

class MouseEvent {
public:
    MouseEvent() = delete;

    // The first touch's position in pixels (origin bottom-left, z = 0); zero when nothing touches.
    static glm::vec3 Position();
    // A touch exists and the first one has just begun.
    static bool IsPointDown();
    // At least one touch exists.
    static bool IsPointMove();
    // A touch exists and the first one has just ended or was cancelled.
    static bool IsPointUp();
    // A UI element that catches the pointer lies under the current pointer position.
    static bool IsTouchedGUIObjects();
};
