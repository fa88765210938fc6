#include "game/screens/GuideUI.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/localization/LocalizeText.h"

void GuideUIBase::OnInitialize(Engine::Transform& uiRoot) { Tran_UIRoot = &uiRoot; }

int32_t GuideUI::TipTextFor(Engine::EInputDevice device) {
    switch (device) {
        case Engine::EInputDevice::Keys:
            return KeysTextID;
        case Engine::EInputDevice::Pad:
            return PadTextID;
        case Engine::EInputDevice::Pointer:
            break;
    }
    return DragTextID;
}

void GuideUI::DoShowAnimation() {
    Engine::Transform* root = Tran_UIRoot.Get();
    // The guide speaks of what the player last used: a drag for the mouse or a finger (with the
    // hand drawing it), the arrow keys, or the stick.
    const Engine::EInputDevice device = Engine::Input::LastDevice();
    if (Engine::Transform* tip = root ? root->Find("Tip") : nullptr)
        if (auto* text = tip->GetComponent<LocalizationTool::LocalizeText>();
            text && text->ID != TipTextFor(device)) {
            text->ID = TipTextFor(device);
            text->Apply();
        }
    Engine::Transform* gesture = root ? root->Find("Gesture") : nullptr;
    if (gesture) gesture->GetSceneObject().SetActive(device == Engine::EInputDevice::Pointer);
    if (device != Engine::EInputDevice::Pointer) {
        _stroke.Kill();
        return;
    }
    // The hand runs from the trail's start ("From") to its end ("To"), again and again.
    Engine::Transform* hand = root ? root->Find("Gesture/Hand") : nullptr;
    Engine::Transform* from = root ? root->Find("Gesture/From") : nullptr;
    Engine::Transform* to = root ? root->Find("Gesture/To") : nullptr;
    auto* handRect = hand ? dynamic_cast<Engine::RectTransform*>(hand) : nullptr;
    auto* fromRect = from ? dynamic_cast<Engine::RectTransform*>(from) : nullptr;
    auto* toRect = to ? dynamic_cast<Engine::RectTransform*>(to) : nullptr;
    if (!handRect || !fromRect || !toRect) return;
    _stroke.Kill();
    handRect->SetAnchoredPosition(fromRect->AnchoredPosition());
    _stroke = Engine::Tweens::AnchorPos(*handRect, toRect->AnchoredPosition(), StrokeTime)
                  .From(fromRect->AnchoredPosition())
                  .SetEase(Engine::EEase::InOutSine)
                  .SetLoops(-1, Engine::ELoopType::Restart);
}

void GuideUI::OnClose() { _stroke.Kill(); }

void GuideUI::OnDestory() { _stroke.Kill(); }
