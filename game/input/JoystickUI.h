#pragma once
// The on-screen stick drawn under the finger: the base sits where the finger went down, the knob
// follows the finger up to 75 view units away, and past that the border ring shows, turned toward
// the finger. It listens to the input control's pointer events while shown.

#include <glm/glm.hpp>
#include <string_view>

#include "engine/core/Subscription.h"
#include "engine/ui/RectTransform.h"
#include "game/input/JoystickUIBase.h"

class JoystickUI : public JoystickUIBase {
public:
    static constexpr std::string_view NAME = "JoystickUI";
    static constexpr float _maxDistance = 75.0f;

    Engine::Handle<Engine::RectTransform> RTrans_BG;
    Engine::Handle<Engine::RectTransform> RTrans_FG;
    Engine::Handle<Engine::RectTransform> Trans_Border;

    void OnInitialize(Engine::Transform& uiRoot) override;
    void OnShow(UIArgs args) override;
    void OnClose() override;
    void OnDestory() override;

    // Screen pixels to view units with the origin at the screen centre.
    glm::vec2 CalculatePos2D(glm::vec2 screenPosition);
    glm::vec2 DownPos() const { return _downPos; }

    void OnPointerDown();
    void OnPointerMove(glm::vec2 drag);
    void OnPointerUp();

private:
    void CalculateScale();
    void ShowJoystick(bool show);
    // Joins the pointer's down, move and up while the joystick is open.
    void JoinPointer();

    glm::vec2 _size{0.0f};
    float _halfScreeW = 0.0f;
    float _halfScreeH = 0.0f;
    float _scaleW = 1.0f;
    float _scaleH = 1.0f;
    glm::vec2 _positionResult{0.0f};
    glm::vec2 _downPos{0.0f};
    Engine::Subscriptions _pointer;  // the pointer's down, move and up
    bool _hidden = false;            // this steer comes from keys or a stick: no ring
};
