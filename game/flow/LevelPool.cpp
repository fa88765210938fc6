#include "game/flow/LevelPool.h"

void LevelPool::Initialize() {}
