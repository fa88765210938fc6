#pragma once
// Runs an AnimatorController on its object: plays the current state's clip onto the object's
// SpriteRenderer and transforms (and those of children named by track paths), follows the
// transitions whose conditions hold, and runs the states' behaviours. Updated by the animate
// phase of the frame (AnimSystem), after every OnFrame. The default state starts on the first
// update.
//
// Parameters are set by name; an unknown name is logged and ignored. Triggers stay set until a
// transition uses them (or ResetTrigger).

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"

namespace Engine {

class SpriteRenderer;
class Transform;

namespace Detail {
template <class T>
class StableRegistry;
}

class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> Controller;  // field "Controller"
    float Speed = 1.0f;

    // Switches to the state at once (its enter behaviours run); unknown names are logged.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // The playing state's name; empty before the first update.
    std::string_view CurrentStateName() const;
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    float NormalizedTime() const;

    // Advances by dt seconds (scaled by Speed).
    void Update(float dt);
    // Takes up the controller: parameters at their defaults, the states' behaviours and track
    // bindings made. Runs by itself on first use; a pool calls it when it makes a copy, so that a
    // copy's first frame in play builds nothing. False without a controller.
    bool Prepare();

    void OnEnabled() override;
    void OnDisabled() override;
    static const std::vector<Animator*>& All();
    static void RegisterFields();

private:
    friend class Detail::StableRegistry<Animator>;
    int32_t _registrySlot = -1;  // place in the enabled list; -1 while not in it
    // Held weakly: a child named by a track may be destroyed while the animator runs.
    struct Binding {
        Handle<Transform> Node;
        Handle<SpriteRenderer> Renderer;
    };
    int Param(std::string_view name, EAnimParamType type, const char* op) const;
    void Enter(int state, float normalizedTime);
    void Exit();
    bool ConditionsHold(const AnimTransition& t) const;
    void ConsumeTriggers(const AnimTransition& t);
    void ApplyPose();
    AnimatorStateInfo Info() const;

    const AnimatorController* _prepared = nullptr;
    std::shared_ptr<AnimatorController> _hold;  // keeps the prepared controller alive
    std::vector<int> _ints;
    std::vector<bool> _flags;                                                      // bools and triggers
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> _behaviours;  // per state
    std::vector<std::vector<Binding>> _bindings;                                   // per state, per track
    int _state = -1;
    float _time = 0.0f;
};

}  // namespace Engine
