#pragma once
// Runs the skills the player plays. Each request makes a command of the skill's class and begins
// it, unless a command of the same skill is still running (active or cooling down): then the
// request is dropped. Every frame while the game plays, the running commands are advanced from
// the last to the first and the finished ones leave the list. While a level loads or the camera's
// zoom pauses play the timers stand still; level start and completion leave them alone, so a
// skill keeps counting in the win view and finishes in the next level. Level start prepares the
// skills' effects.

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/core/Enums.h"
#include "game/core/MonoSingleton.h"
#include "game/flow/SkillCommand.h"

class LevelManager;

class SkillManager : public MonoSingleton<SkillManager> {
public:
    static constexpr size_t InitialCapacity = 4;

    void Initialize() override;
    void PlaySkill(GameLogic::ESkillType skillType);
    // Stops every running command early (Interrapt) and forgets them all.
    void Clear();

    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // Advances the running commands by `dt` seconds: the per-frame step, without the play check.
    void Tick(float dt);

    bool IsRunning(GameLogic::ESkillType skillType) const;
    const std::vector<std::unique_ptr<GameLogic::Skill::SkillCommand>>& ActiveSkills() const {
        return _activeSkills;
    }

private:
    void AddSkillCommand(std::unique_ptr<GameLogic::Skill::SkillCommand> command);
    // Prepares what the skills show in play (the magnet's effect), so that playing one builds nothing.
    void OnLevelStart();
    void OnLevelComplete() {}

    std::vector<std::unique_ptr<GameLogic::Skill::SkillCommand>> _activeSkills;
    Engine::Subscriptions _host;                 // the level manager's start and end
    Engine::Handle<LevelManager> _levelManager;  // whose they are
};
