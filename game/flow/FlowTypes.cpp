#include "game/flow/FlowTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/flow/GuideManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SkillManager.h"

namespace GameLogic {

void RegisterFlowTypes() {
    Engine::TypeRegistry::Register<LevelManager, Engine::Component>("LevelManager");
    Engine::TypeRegistry::Register<SkillManager, Engine::Component>("SkillManager");
    Engine::TypeRegistry::Register<GuideManager, Engine::Component>("GuideManager");
}

}  // namespace GameLogic
