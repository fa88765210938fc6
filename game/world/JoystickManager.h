/*
 * Declares a singleton that adds just an Initialize override to its base.
 */
#pragma once

#include "game/core/Singleton.h"

class JoystickManager : public Singleton<JoystickManager> {
public:
    void Initialize() override;
};
