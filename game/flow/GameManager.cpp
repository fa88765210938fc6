#include "game/flow/GameManager.h"

void GameManager::Initialize() {}

void GameManager::LaunchGame() {}
