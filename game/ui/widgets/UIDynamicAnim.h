#pragma once
// Brings an entry of a UIDynamic list into sight with a tween of the scroll position, and runs a
// callback once the given time is up (whether or not the list had to move). Disabling it cancels
// the pending callback.

#include <functional>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class UIDynamic;

class UIDynamicAnim : public Engine::Component {
public:
    Engine::Handle<UIDynamic> UIDynamicComp;

    void Init(UIDynamic* list) { UIDynamicComp = list; }
    void SetIndexInSightSmoothly(int index, float duration, std::function<void()> callback);

    void OnDisabled() override;
    void OnDestroyed() override;

    static void RegisterType();

private:
    void OnTimeUp();
    void CancelTimer();

    std::function<void()> _callback;
    Engine::Tween _scroll;
};
