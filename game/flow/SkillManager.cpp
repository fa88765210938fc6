#include "game/flow/SkillManager.h"

#include "engine/core/Time.h"
#include "game/core/Const.h"
#include "game/core/ObjectPool.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Skill_Guider.h"
#include "game/flow/Skill_Magnet.h"
#include "game/flow/Skill_SpeedUp.h"

using GameLogic::ESkillType;
using GameLogic::Skill::SkillCommand;

void SkillManager::OnCreated() {
    MonoSingleton<SkillManager>::OnCreated();
    _activeSkills.reserve(InitialCapacity);
}

void SkillManager::Initialize() {
    // Level start and completion are heard but change nothing: running skills outlive levels.
    LevelManager* lm = LevelManager::Instance();
    if (!lm || _levelManager.Get() == lm) return;
    lm->OnLevelStart.Add(Extend::Event::MakeCallback<&SkillManager::OnLevelStart>(this));
    lm->OnLevelComplete.Add(Extend::Event::MakeCallback<&SkillManager::OnLevelComplete>(this));
    _levelManager = lm;
}

void SkillManager::OnDestroyed() {
    if (LevelManager* lm = _levelManager.Get()) {
        lm->OnLevelStart.Remove(Extend::Event::MakeCallback<&SkillManager::OnLevelStart>(this));
        lm->OnLevelComplete.Remove(Extend::Event::MakeCallback<&SkillManager::OnLevelComplete>(this));
    }
    _levelManager.Reset();
}

void SkillManager::PlaySkill(ESkillType skillType) {
    std::unique_ptr<SkillCommand> command;
    switch (skillType) {
        case ESkillType::SpeedUp:
            command = Extend::Pool::ObjectPool::Spawn<GameLogic::Skill::Skill_SpeedUp>();
            break;
        case ESkillType::Magnet:
            command = Extend::Pool::ObjectPool::Spawn<GameLogic::Skill::Skill_Magnet>();
            break;
        case ESkillType::Guider:
            command = Extend::Pool::ObjectPool::Spawn<GameLogic::Skill::Skill_Guider>();
            break;
        default:
            return;
    }
    command->Init(GameLogic::Const::SkillInfos[static_cast<size_t>(skillType)]);
    AddSkillCommand(std::move(command));
}

void SkillManager::AddSkillCommand(std::unique_ptr<SkillCommand> command) {
    if (IsRunning(command->SkillType())) return;  // dropped, never begun
    _activeSkills.push_back(std::move(command));
    _activeSkills.back()->Begin();
}

bool SkillManager::IsRunning(ESkillType skillType) const {
    for (const auto& c : _activeSkills)
        if (c->SkillType() == skillType) return true;
    return false;
}

void SkillManager::Clear() {
    for (const auto& c : _activeSkills) c->Interrapt();
    _activeSkills.clear();
}

void SkillManager::OnFrame() {
    if (!GameManager::Instance().IsPlaying()) return;
    Tick(Engine::Time::DeltaTime());
}

void SkillManager::Tick(float dt) {
    // From the last down: a finished command leaves without disturbing the ones still to visit.
    for (size_t i = _activeSkills.size(); i-- > 0;) {
        _activeSkills[i]->Update(dt);
        if (i < _activeSkills.size() && _activeSkills[i]->IsOver())
            _activeSkills.erase(_activeSkills.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
