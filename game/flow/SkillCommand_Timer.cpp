/*
 * Counts one timer down through the active phase and then the cool-down, sending messages as it
 * goes. Begin loads the duration, each Update subtracts the frame time and reports before it
 * checks for the end of the phase, and ActiveComplete reloads the same timer with the cool-down.
 */
#include "game/flow/SkillCommand_Timer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"

namespace GameLogic::Skill {

using Extend::Event::MessageCenter;
using Extend::Event::MessageID;

void SkillCommand_Timer::Begin() {
    _duration = SkillInfo.Duration;
    // No whole second equals -1, so the first cool-down report is always sent.
    _timeSeconds = -1;
    _timerFactor = static_cast<float>(SkillInfo.Duration);
    SetTimerSeconds();  // nothing yet: the state is not a timed one
    ChangeState(ESkillState::Active);
    MessageCenter::SendMessage<ESkillType>(MessageID::UI_GAME_SKILL_PLAY, SkillType());
}

void SkillCommand_Timer::Update(float deltaTime) {
    _timerFactor -= deltaTime;
    SetTimerSeconds();
    // At most one phase ends per update, and the overshoot is dropped: with 0.1 s left and a step
    // of 0.25 s, the cool-down still starts at its full length.
    if (_timerFactor <= 0.0f) {
        _timerFactor = 0.0f;
        if (State == ESkillState::CD)
            CDComplete();
        else if (State == ESkillState::Active)
            ActiveComplete();
    }
}

void SkillCommand_Timer::SetTimerSeconds() {
    if (State == ESkillState::Active) {
        // A zero duration would divide by zero; such a skill reads as used up at once.
        const float share = _duration > 0 ? _timerFactor / static_cast<float>(_duration) : 0.0f;
        MessageCenter::SendMessage<ESkillType, float>(MessageID::UI_GAME_SKILL_PLAY_TIMER, SkillType(),
                                                      share);
    } else if (State == ESkillState::CD) {
        // Rounds down: a cool-down of 3 s after a 0.5 s step leaves 2.5 and reports 2. The full 3
        // goes out only with the message from ActiveComplete.
        const auto s = static_cast<int32_t>(std::floor(std::max(0.0f, _timerFactor)));
        if (s != _timeSeconds) {
            _timeSeconds = s;
            MessageCenter::SendMessage<ESkillType, int32_t>(MessageID::UI_GAME_SKILL_CD_TIMER, SkillType(),
                                                            s);
        }
    }
}

void SkillCommand_Timer::ActiveComplete() {
    _timerFactor = static_cast<float>(SkillInfo.CD);
    ChangeState(ESkillState::CD);
    MessageCenter::SendMessage<ESkillType, int32_t>(MessageID::UI_GAME_SKILL_CD, SkillType(), SkillInfo.CD);
}

void SkillCommand_Timer::CDComplete() {
    ChangeState(ESkillState::Over);
    // The skill manager removes the command after Update returns, so a listener that replays this
    // skill type from within the message is still refused.
    MessageCenter::SendMessage<ESkillType>(MessageID::UI_GAME_SKILL_ACTIVE, SkillType());
}

void SkillCommand_Timer::SetEffectParent(Engine::SceneObject& effect, Engine::Transform& parent) {
    Engine::Transform& t = effect.GetTransform();
    t.SetParent(&parent, false);
    // Set after parenting, so the values are relative to the new parent.
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalAngle(0.0f);
    t.SetLocalScale(glm::vec3(1.0f));
}

}  // namespace GameLogic::Skill
