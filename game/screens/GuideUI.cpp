/*
 * Plays the guide's looping hand gesture. DoShowAnimation starts the stroke and keeps it in
 * _stroke, and closing or destroying the view ends it.
 */
#include "game/screens/GuideUI.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

void GuideUIBase::OnInitialize(Engine::Transform& uiRoot) { Tran_UIRoot = &uiRoot; }

void GuideUI::DoShowAnimation() {
    // The hand runs from the trail's start ("From") to its end ("To"), again and again.
    Engine::Transform* root = Tran_UIRoot.Get();
    Engine::Transform* hand = root ? root->Find("Gesture/Hand") : nullptr;
    Engine::Transform* from = root ? root->Find("Gesture/From") : nullptr;
    Engine::Transform* to = root ? root->Find("Gesture/To") : nullptr;
    auto* handRect = hand ? dynamic_cast<Engine::RectTransform*>(hand) : nullptr;
    auto* fromRect = from ? dynamic_cast<Engine::RectTransform*>(from) : nullptr;
    auto* toRect = to ? dynamic_cast<Engine::RectTransform*>(to) : nullptr;
    // All three nodes must exist and be RectTransforms, since the stroke works on anchored
    // positions; otherwise no animation starts.
    if (!handRect || !fromRect || !toRect) return;
    // Ends an earlier stroke, so that two loops never move the hand at once.
    _stroke.Kill();
    handRect->SetAnchoredPosition(fromRect->AnchoredPosition());
    _stroke = Engine::Tweens::AnchorPos(*handRect, toRect->AnchoredPosition(), StrokeTime)
                  .From(fromRect->AnchoredPosition())
                  .SetEase(Engine::EEase::InOutSine)
                  .SetLoops(-1, Engine::ELoopType::Restart);
}

// The stroke loops without end, so it has to be stopped by hand.
void GuideUI::OnClose() { _stroke.Kill(); }

void GuideUI::OnDestory() { _stroke.Kill(); }
