#include "game/flow/FlowTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/GuideManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SkillManager.h"
#include "game/level/LevelTypes.h"

namespace GameLogic {

void RegisterFlowTypes() {
    // The level container, goal and observers are what the level manager drives; they come with it.
    RegisterLevelTypes();
    GameManager::BindLevelContext();
    Engine::TypeRegistry::Register<LevelManager, Engine::Component>("LevelManager");
    Engine::TypeRegistry::Register<SkillManager, Engine::Component>("SkillManager");
    Engine::TypeRegistry::Register<GuideManager, Engine::Component>("GuideManager");
}

}  // namespace GameLogic
