#pragma once
// A skill with two timed phases: Active for SkillInfo.Duration seconds, then CD for SkillInfo.CD
// seconds, then Over. It reports every step to the HUD through the message center:
//   "UI_GAME_SKILL_PLAY"        at Begin
//   "UI_GAME_SKILL_PLAY_TIMER"  every update while active, with the time left / Duration (sent
//                               before the clamp, so the last value can be a little below 0)
//   "UI_GAME_SKILL_CD"          when the active phase ends, with CD
//   "UI_GAME_SKILL_CD_TIMER"    whenever the whole seconds of cool-down left change (first on the
//                               update after the cool-down began; 0 is sent once)
//   "UI_GAME_SKILL_ACTIVE"      when the cool-down ends: the skill can be played again

#include <cstdint>

#include "game/flow/SkillCommand.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace GameLogic::Skill {

class SkillCommand_Timer : public SkillCommand {
public:
    void Update(float deltaTime) override;
    void Begin() override;
    void Interrapt() override {}
    void ActiveComplete() override;
    void CDComplete() override;
    virtual void SetTimerSeconds();

    float TimerFactor() const { return _timerFactor; }

protected:
    // Puts `effect` under `parent` at its origin, unrotated, at scale 1.
    static void SetEffectParent(Engine::SceneObject& effect, Engine::Transform& parent);

private:
    float _timerFactor = 0.0f;  // seconds left in the current phase
    int32_t _duration = 0;
    int32_t _timeSeconds = -1;  // last whole cool-down second reported
};

}  // namespace GameLogic::Skill
