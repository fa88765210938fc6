#include "game/flow/SkillManager.h"

void SkillManager::Initialize() {}
