#include "game/ui/UIManager.h"

void UIManager::Initialize() {}
