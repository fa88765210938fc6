#include "game/input/MouseEvent.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

glm::vec3 MouseEvent::Position() {
    if (Engine::Input::TouchCount() <= 0) return glm::vec3(0.0f);
    return glm::vec3(Engine::Input::GetTouch(0).Position, 0.0f);
}

bool MouseEvent::IsPointDown() {
    return Engine::Input::TouchCount() > 0 && Engine::Input::GetTouch(0).Phase == Engine::ETouchPhase::Began;
}

bool MouseEvent::IsPointMove() { return Engine::Input::TouchCount() > 0; }

bool MouseEvent::IsPointUp() {
    if (Engine::Input::TouchCount() <= 0) return false;
    const Engine::ETouchPhase phase = Engine::Input::GetTouch(0).Phase;
    return phase == Engine::ETouchPhase::Ended || phase == Engine::ETouchPhase::Canceled;
}

bool MouseEvent::IsTouchedGUIObjects() {
    // Asked at the current pointer position, now: a view that opened or closed earlier in this
    // frame counts as it is.
    return Engine::EventSystem::RaycastObject(glm::vec2(Position())) != nullptr;
}
