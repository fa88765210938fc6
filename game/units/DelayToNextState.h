#pragma once
// An animator state behaviour: on entering the state it draws a delay of up to one second, and
// once that has run out it fires delayTrigger on every update until the animator leaves the
// state. Creature models use it to leave their rest state at staggered moments.

#include <string>

#include "engine/anim/StateMachineBehaviour.h"

namespace GameLogic::Units {

class DelayToNextState : public Engine::StateMachineBehaviour {
public:
    std::string delayTrigger = "delayComplete";
    float timer = 0.0f;  // seconds left

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& state) override;
};

}  // namespace GameLogic::Units
