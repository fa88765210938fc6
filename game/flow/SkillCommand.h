#pragma once
// One play of a skill, in the command style: the skill manager makes a command per request, begins
// it, advances it every frame while the game plays and drops it once it is over. A command object
// is used once. Subclasses decide what Begin, the end of the active phase and an early stop do.

#include "game/core/Enums.h"
#include "game/core/SkillInfo.h"

namespace GameLogic::Skill {

class SkillCommand {
public:
    SkillCommand() = default;
    SkillCommand(const SkillCommand&) = delete;
    SkillCommand& operator=(const SkillCommand&) = delete;
    virtual ~SkillCommand() = default;

    GameLogic::SkillInfo SkillInfo;  // a copy of the table row
    ESkillState State = ESkillState::None;

    bool IsOver() const { return State == ESkillState::Over; }
    ESkillType SkillType() const { return SkillInfo.Type; }

    virtual void Update(float deltaTime) = 0;
    virtual void Begin() = 0;
    // Stops a running skill early and undoes what it changed.
    virtual void Interrapt() = 0;
    virtual void ActiveComplete() = 0;
    virtual void CDComplete() = 0;
    virtual void Init(const GameLogic::SkillInfo& skillInfo) { SkillInfo = skillInfo; }
    virtual void ChangeState(ESkillState state) { State = state; }
};

}  // namespace GameLogic::Skill
