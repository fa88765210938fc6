#include "game/flow/GuideManager.h"

void GuideManager::Initialize() {}
