#pragma once
// A button with a click sound and a click cool-down. At creation it attaches, in this order, the
// sound handler (plays "btn1" unless another sound was set) and, while CDTimer is above 0, the
// cool-down handler, so handlers that views attach later run after both. The cool-down clears the
// pointer-target flag of the button's image (else of its target graphic) and sets it again
// CDTimer seconds later through the scheduler: the button takes one click per 0.5 s by default.
// Pointer enter/exit raise onHover(true/false), down/up raise onPress(true/false).

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIEvent.h"

namespace Engine {
class Graphic;
}

class UIButton : public Engine::Button {
public:
    static constexpr std::string_view CDWarning = "按钮的碰撞检测图片为空，可能导致按钮CD控制失败";

    Engine::UIEvent<bool> onHover;
    Engine::UIEvent<bool> onPress;

    float CDTimer() const { return _cdTimer; }
    void SetCDTimer(float seconds);
    // A non-empty `sound` replaces the click sound; then attaches or detaches the sound handler.
    void SetBtnSound(std::string_view sound, bool needSound = true);
    void SetBtnNeedSound(bool needSound);
    const std::string& BtnSound() const { return _btnSound; }
    Engine::Graphic* Raycaster() const { return _raycaster.Get(); }

    void OnCreated() override;
    void OnDestroyed() override;
    void OnPointerEnter(Engine::PointerEventData& data) override;
    void OnPointerExit(Engine::PointerEventData& data) override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;

    static void RegisterType();

private:
    void PlayClickSound();
    void StartClickCD();
    void EndClickCD();
    void AttachSound();
    void DetachSound();
    void AttachCD();
    void DetachCD();

    std::string _btnSound;
    bool _hasAddListener = false;
    float _cdTimer = 0.5f;
    Engine::Handle<Engine::Graphic> _raycaster;
    int _soundListener = 0;
    int _cdListener = 0;
};
