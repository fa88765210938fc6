#pragma once

#include "game/core/MonoSingleton.h"

class LevelManager : public MonoSingleton<LevelManager> {
public:
    void Initialize() override;
};
