/*
 * Shows the new-player guide to suit the input device used last. DoShowAnimation picks the tip,
 * shows or hides the gesture and, for a pointer, loops the hand along the trail. Nodes are looked
 * up by path at each show instead of being kept in handles. The looping tween is the only state
 * GuideUI adds, and closing or destroying the view stops it.
 */
#include "game/screens/GuideUI.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/localization/LocalizeText.h"

namespace {
// The gesture's nodes, found each time the guide shows.
constexpr std::string_view kHand = "Gesture/Hand";
constexpr std::string_view kFrom = "Gesture/From";
constexpr std::string_view kTo = "Gesture/To";
constexpr std::string_view kTip = "Tip";
constexpr std::string_view kGesture = "Gesture";
const UIBinding kGuideUIBindings[] = {
    UINeed<LocalizationTool::LocalizeText>(kTip), UINeed<Engine::Transform>(kGesture),
    UINeed<Engine::RectTransform>(kHand),         UINeed<Engine::RectTransform>(kFrom),
    UINeed<Engine::RectTransform>(kTo),
};
}  // namespace

void GuideUIBase::OnInitialize(Engine::Transform& uiRoot) { Tran_UIRoot = &uiRoot; }

void GuideUIBase::CollectBindings(std::vector<std::span<const UIBinding>>& out) const {
    out.emplace_back(kGuideUIBindings);
}

// The drag text is also the fallback: a value outside the named cases leaves the switch and
// reaches the last return.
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
    if (Engine::Transform* tip = root ? root->Find(kTip) : nullptr)
        if (auto* text = tip->GetComponent<LocalizationTool::LocalizeText>();
            text && text->ID != TipTextFor(device)) {
            // Reached only when the id differs, so showing the guide again for the same device
            // does not apply the text anew.
            text->ID = TipTextFor(device);
            text->Apply();
        }
    Engine::Transform* gesture = root ? root->Find(kGesture) : nullptr;
    if (gesture) gesture->GetSceneObject().SetActive(device == Engine::EInputDevice::Pointer);
    if (device != Engine::EInputDevice::Pointer) {
        // An earlier show for a pointer may have left the loop running; with the gesture hidden it
        // would go on moving an unseen hand.
        _stroke.Kill();
        return;
    }
    // The hand runs from the trail's start ("From") to its end ("To"), again and again.
    Engine::Transform* hand = root ? root->Find(kHand) : nullptr;
    Engine::Transform* from = root ? root->Find(kFrom) : nullptr;
    Engine::Transform* to = root ? root->Find(kTo) : nullptr;
    auto* handRect = hand ? dynamic_cast<Engine::RectTransform*>(hand) : nullptr;
    auto* fromRect = from ? dynamic_cast<Engine::RectTransform*>(from) : nullptr;
    auto* toRect = to ? dynamic_cast<Engine::RectTransform*>(to) : nullptr;
    // The stroke works on anchored positions, so it needs all three nodes to be RectTransforms;
    // otherwise no new stroke starts.
    if (!handRect || !fromRect || !toRect) return;
    _stroke.Kill();
    handRect->SetAnchoredPosition(fromRect->AnchoredPosition());
    // A loop count of -1 repeats without end, and Restart jumps back to "From" instead of running
    // backwards. Nothing but a Kill ends it.
    _stroke = Engine::Tweens::AnchorPos(*handRect, toRect->AnchoredPosition(), StrokeTime)
                  .From(fromRect->AnchoredPosition())
                  .SetEase(Engine::EEase::InOutSine)
                  .SetLoops(-1, Engine::ELoopType::Restart);
}

void GuideUI::OnClose() { _stroke.Kill(); }

void GuideUI::OnDestory() { _stroke.Kill(); }
