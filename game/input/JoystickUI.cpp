/*
 * Draws the joystick where a touch begins and lets its foreground image follow the finger, driven
 * by the three pointer events of InputControl. Showing the view measures the scale from screen to
 * UI, hides the images and joins the events; closing or destroying it clears the joins.
 * Pointer-down fixes the centre and decides whether this press is drawn, pointer-move offsets the
 * foreground from that centre, and pointer-up hides the images.
 */
#include "game/input/JoystickUI.h"

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"
#include "game/core/CommonFunction.h"
#include "game/input/InputControl.h"
#include "game/input/MouseEvent.h"

using Extend::Event::Callback;

namespace {
// The nodes JoystickUIBase finds in its template (--validate checks the same table).
const UIBinding kJoystickUIBaseBindings[] = {
    UIBind<&JoystickUIBase::Img_BG>("BG"),
    UIBind<&JoystickUIBase::Img_FG>("FG"),
    UIBind<&JoystickUIBase::Img_Border>("BorderObj/Border"),
};
}  // namespace

void JoystickUIBase::OnInitialize(Engine::Transform& uiRoot) {
    Tran_UIRoot = &uiRoot;
    BindWidgets(uiRoot, kJoystickUIBaseBindings);
}

void JoystickUIBase::CollectBindings(std::vector<std::span<const UIBinding>>& out) const {
    out.emplace_back(kJoystickUIBaseBindings);
}

void JoystickUI::OnInitialize(Engine::Transform& uiRoot) {
    JoystickUIBase::OnInitialize(uiRoot);
    if (Engine::Image* bg = Img_BG.Get()) RTrans_BG = bg->GetRectTransform();
    if (Engine::Image* fg = Img_FG.Get()) RTrans_FG = fg->GetRectTransform();
    // Position and rotation are applied to the border's parent, while the border image itself is
    // only switched on and off.
    if (Engine::Image* border = Img_Border.Get())
        if (Engine::Transform* parent = border->GetTransform().Parent())
            Trans_Border = dynamic_cast<Engine::RectTransform*>(parent);
    CalculateScale();
}

void JoystickUI::CalculateScale() {
    auto* root = dynamic_cast<Engine::RectTransform*>(Tran_UIRoot.Get());
    const glm::vec2 screen = Engine::UISystem::Instance().ScreenSize();
    // Without a RectTransform root the screen size stands in, so both scales become 1.
    _size = root ? root->Size() : screen;
    _halfScreeW = screen.x * 0.5f;
    _halfScreeH = screen.y * 0.5f;
    _scaleW = screen.x > 0.0f ? _size.x / screen.x : 1.0f;
    _scaleH = screen.y > 0.0f ? _size.y / screen.y : 1.0f;
}

// Moves the origin to the screen centre, then scales to UI units: on a screen 1080 wide with a
// root 540 wide, x = 810 gives (810 - 540) * 0.5 = 135.
glm::vec2 JoystickUI::CalculatePos2D(glm::vec2 screenPosition) {
    _positionResult =
        glm::vec2((screenPosition.x - _halfScreeW) * _scaleW, (screenPosition.y - _halfScreeH) * _scaleH);
    return _positionResult;
}

void JoystickUI::OnShow(UIArgs /*args*/) {
    // The window may have been resized since the last show.
    CalculateScale();
    ShowJoystick(false);
    JoinPointer();
}

void JoystickUI::OnClose() { _pointer.Clear(); }

void JoystickUI::OnDestory() { _pointer.Clear(); }

void JoystickUI::JoinPointer() {
    // Showing again without a close must not join the handlers twice.
    if (!_pointer.Empty()) return;
    InputControl* input = InputControl::Instance();
    if (!input) return;
    _pointer.Keep(input->OnPointerDown.Join(Callback<>::Bind<&JoystickUI::OnPointerDown>(this)));
    _pointer.Keep(input->OnPointerMove.Join(Callback<glm::vec2>::Bind<&JoystickUI::OnPointerMove>(this)));
    _pointer.Keep(input->OnPointerUp.Join(Callback<>::Bind<&JoystickUI::OnPointerUp>(this)));
}

void JoystickUI::OnPointerDown() {
    // Steering by keys or a gamepad's stick has no finger on the screen to draw the ring under.
    _hidden = Engine::Input::LastDevice() != Engine::EInputDevice::Pointer;
    if (_hidden) {
        ShowJoystick(false);
        return;
    }
    CalculateScale();
    const glm::vec2 p = CalculatePos2D(glm::vec2(MouseEvent::Position()));
    _downPos = p;
    if (Engine::RectTransform* bg = RTrans_BG.Get()) bg->SetAnchoredPosition(p);
    if (Engine::RectTransform* fg = RTrans_FG.Get()) fg->SetAnchoredPosition(p);
    if (Engine::RectTransform* border = Trans_Border.Get()) border->SetAnchoredPosition(p);
    ShowJoystick(true);
}

// The drag is in screen pixels, so the offset is measured afresh in the UI units of _downPos.
void JoystickUI::OnPointerMove(glm::vec2 /*drag*/) {
    if (_hidden) return;
    const glm::vec2 d = CalculatePos2D(glm::vec2(MouseEvent::Position())) - _downPos;
    float m = glm::length(d);
    // A zero offset is kept as it is, which avoids dividing by zero.
    const glm::vec2 u = m > 0.0f ? d / m : d;
    Engine::Image* border = Img_Border.Get();
    // Past the limit only the length is clamped: with a limit of 100, an offset of (120, 160) has
    // length 200 and places the foreground at (60, 80) from the centre.
    if (m > _maxDistance) {
        if (border) border->SetEnabled(true);
        if (Engine::RectTransform* t = Trans_Border.Get())
            t->SetLocalRotation(GameLogic::CommonFunction::Get2DQuaternion(glm::vec3(d, 0.0f)));
        m = _maxDistance;
    } else if (border) {
        border->SetEnabled(false);
    }
    if (Engine::RectTransform* fg = RTrans_FG.Get()) fg->SetAnchoredPosition(_downPos + u * m);
}

void JoystickUI::OnPointerUp() { ShowJoystick(false); }

void JoystickUI::ShowJoystick(bool show) {
    // The border starts off even when showing; only a move past the limit enables it.
    if (Engine::Image* border = Img_Border.Get()) border->SetEnabled(false);
    if (Engine::Image* bg = Img_BG.Get()) bg->SetEnabled(show);
    if (Engine::Image* fg = Img_FG.Get()) fg->SetEnabled(show);
}
