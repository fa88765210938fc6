/*
 * Gives the singleton's Initialize an empty body, so calling it does nothing.
 */
#include "game/world/JoystickManager.h"

void JoystickManager::Initialize() {}
