/*
 * Polls the input once a frame and passes page requests to OnTurn. A shoulder press or a wheel
 * step is answered in the same frame. A swipe spans frames: one touch is followed from the frame
 * it goes down to the frame it is lifted, and only its two end points are compared.
 */
#include "game/ui/widgets/UIPager.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace {
// A swipe this much more sideways than up or down; a steeper one is a scroll, not a turn.
constexpr float kSideways = 2.0f;
}  // namespace

void UIPager::Turn(int direction, ESource source) {
    if (OnTurn) OnTurn(direction, source);
}

// The lift of a finger goes unseen while the node is off; a _tracking left set would keep the next
// touch from starting a swipe.
void UIPager::OnDisabled() { _tracking = false; }

void UIPager::OnFrame() {
    using Engine::EKey;
    using Engine::Input;
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(&GetTransform());
    if (!rect) return;
    if (Input::GetKeyDown(EKey::PadLeftShoulder)) Turn(-1, ESource::Shoulder);
    if (Input::GetKeyDown(EKey::PadRightShoulder)) Turn(+1, ESource::Shoulder);
    if (const float steps = Input::ScrollDelta(); steps != 0.0f && rect->Contains(Input::PointerPosition()))
        Turn(steps > 0.0f ? -1 : +1, ESource::Wheel);

    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Engine::Touch t = Input::GetTouch(i);
        // The keyboard's and the stick's steering touch is no finger on the screen.
        if (t.FingerId == Input::kVirtualFinger) continue;
        if (t.Phase == Engine::ETouchPhase::Began && !_tracking && rect->Contains(t.Position)) {
            _tracking = true;
            _finger = t.FingerId;
            _start = t.Position;
            continue;
        }
        if (!_tracking || t.FingerId != _finger) continue;
        if (t.Phase == Engine::ETouchPhase::Canceled) {
            _tracking = false;
        } else if (t.Phase == Engine::ETouchPhase::Ended) {
            _tracking = false;
            const glm::vec2 d = t.Position - _start;
            // With a SwipeShare of 0.12 and a width of 1000, 120 is needed: a move of (-150, 60)
            // turns on, as 150 > 2 * 60, while (-150, 80) does nothing, as 150 < 160.
            const float needed = SwipeShare * rect->WorldRect().Width;
            if (std::abs(d.x) >= needed && std::abs(d.x) > kSideways * std::abs(d.y))
                Turn(d.x < 0.0f ? +1 : -1, ESource::Swipe);
        }
    }
}

void UIPager::RegisterType() {
    Engine::TypeRegistry::Register<UIPager, Engine::Component>("UIPager").Field("SwipeShare",
                                                                                &UIPager::SwipeShare);
}
