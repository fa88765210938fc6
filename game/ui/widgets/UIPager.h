#pragma once
// Turns pages of whatever its node shows, by any of three inputs, each raising OnTurn with -1 (back)
// or +1 (on) and the input it came from:
//   - a swipe: a touch (a finger or the mouse's left button) that goes down over its rectangle and
//     comes up at least SwipeShare of the rectangle's width to one side, mostly sideways (a swipe
//     to the left turns on, as a page is pulled in from the right);
//   - a wheel step while the pointer is over its rectangle (toward the user turns on);
//   - a press of the pad's shoulder buttons (the left one back, the right one on).
// It keeps no page number: the user decides what a turn does and may ignore an input (a view that
// is covered by another, a list that scrolls with the wheel itself). It reads input only while its
// node is active, once a frame, and makes nothing in doing so.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class UIPager : public Engine::Component {
public:
    enum class ESource : uint8_t { Swipe, Wheel, Shoulder };

    float SwipeShare = 0.12f;  // of the rectangle's width on screen
    std::function<void(int direction, ESource source)> OnTurn;

    void OnFrame() override;
    void OnDisabled() override;

    static void RegisterType();

private:
    void Turn(int direction, ESource source);

    bool _tracking = false;
    int _finger = 0;
    glm::vec2 _start{0.0f};
};
