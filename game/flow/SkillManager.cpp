#include "game/flow/SkillManager.h"

#include <memory>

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
    if (!lm || (_levelManager.Get() == lm && !_host.Empty())) return;
    _host.Clear();
    _host.Keep(lm->OnLevelStart.Join(Extend::Event::MakeCallback<&SkillManager::OnLevelStart>(this)));
    _host.Keep(lm->OnLevelComplete.Join(Extend::Event::MakeCallback<&SkillManager::OnLevelComplete>(this)));
    _levelManager = lm;
}

void SkillManager::OnDestroyed() {
    _host.Clear();
    _levelManager.Reset();
}

namespace {

using GameLogic::Skill::Skill_Guider;
using GameLogic::Skill::Skill_Magnet;
using GameLogic::Skill::Skill_SpeedUp;

// A command is used once: a spare one from the pool is made anew in its own storage, exactly as
// a new one would be, so that playing a skill allocates nothing once the pool holds a spare.
template <class T>
std::unique_ptr<SkillCommand> MakeCommand() {
    std::unique_ptr<T> command = Extend::Pool::ObjectPool::Spawn<T>();
    std::destroy_at(command.get());
    std::construct_at(command.get());
    return command;
}

template <class T>
bool RecycleAs(std::unique_ptr<SkillCommand>& command) {
    auto* typed = dynamic_cast<T*>(command.get());
    if (!typed) return false;
    command.release();  // NOLINT(bugprone-unused-return-value): owned by `typed` from here
    Extend::Pool::ObjectPool::Recycle(std::unique_ptr<T>(typed));
    return true;
}

// A finished command's storage goes back to the pool.
void Recycle(std::unique_ptr<SkillCommand> command) {
    if (!RecycleAs<Skill_SpeedUp>(command) && !RecycleAs<Skill_Magnet>(command))
        RecycleAs<Skill_Guider>(command);
}

// A spare of each kind at every level start, with room to take back the one still running from
// the level before as well: a command ends in play.
template <class T>
void KeepSpare() {
    constexpr size_t kAtOnce = 4;  // one running and one spare, with a margin
    Extend::Pool::ObjectPool::Reserve<T>(kAtOnce);
    if (Extend::Pool::ObjectPool::IdleCount<T>() == 0)
        Extend::Pool::ObjectPool::Recycle(std::make_unique<T>());
}

}  // namespace

void SkillManager::OnLevelStart() {
    KeepSpare<Skill_SpeedUp>();
    KeepSpare<Skill_Magnet>();
    KeepSpare<Skill_Guider>();
    Skill_Magnet::Prepare();
}

void SkillManager::PlaySkill(ESkillType skillType) {
    std::unique_ptr<SkillCommand> command;
    switch (skillType) {
        case ESkillType::SpeedUp:
            command = MakeCommand<Skill_SpeedUp>();
            break;
        case ESkillType::Magnet:
            command = MakeCommand<Skill_Magnet>();
            break;
        case ESkillType::Guider:
            command = MakeCommand<Skill_Guider>();
            break;
        default:
            return;
    }
    command->Init(GameLogic::Const::SkillInfos[static_cast<size_t>(skillType)]);
    AddSkillCommand(std::move(command));
}

void SkillManager::AddSkillCommand(std::unique_ptr<SkillCommand> command) {
    if (IsRunning(command->SkillType())) {  // dropped, never begun
        Recycle(std::move(command));
        return;
    }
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
        if (i < _activeSkills.size() && _activeSkills[i]->IsOver()) {
            std::unique_ptr<SkillCommand> done = std::move(_activeSkills[i]);
            _activeSkills.erase(_activeSkills.begin() + static_cast<std::ptrdiff_t>(i));
            Recycle(std::move(done));
        }
    }
}
