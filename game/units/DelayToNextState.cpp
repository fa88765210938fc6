/*
 * Draws a new random delay on each state entry and counts it down by frame time. The timer is not
 * reset at zero, so the trigger is set again on later updates.
 */
#include "game/units/DelayToNextState.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/platform/Random.h"

namespace GameLogic::Units {

void DelayToNextState::OnStateEnter(Engine::Animator& /*animator*/,
                                    const Engine::AnimatorStateInfo& /*state*/) {
    timer = Engine::Random::Range(0.0f, 1.0f);
}

void DelayToNextState::OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& /*state*/) {
    timer -= Engine::Time::DeltaTime();
    if (timer <= 0.0f) animator.SetTrigger(delayTrigger);
}

}  // namespace GameLogic::Units
