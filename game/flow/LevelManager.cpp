#include "game/flow/LevelManager.h"

void LevelManager::Initialize() {}
