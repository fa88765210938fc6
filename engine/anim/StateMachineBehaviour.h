#pragma once
// A behaviour attached to an animator state in the controller asset, registered by name with the
// type registry as a subclass of "Engine.StateMachineBehaviour" (its fields are filled from the
// asset). Each animator makes its own instances. Hooks run in the animator's update: enter when
// the state begins, update on each later update while it plays (Time::DeltaTime() is the frame's
// elapsed time), exit when it ends. Hooks may fire triggers and set parameters; a trigger fired
// in an update is seen by that same update's transitions.

#include <string_view>

#include "engine/core/Object.h"

namespace Engine {

class Animator;

struct AnimatorStateInfo {
    int StateIndex = -1;
    std::string_view Name;
    float NormalizedTime = 0.0f;  // time in the state / clip length, counting loops
    float Length = 0.0f;          // clip length, seconds
};

class StateMachineBehaviour : public Object {
public:
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

}  // namespace Engine
