#pragma once

#include "game/core/Singleton.h"

class LevelPool : public Singleton<LevelPool> {
public:
    void Initialize() override;
};
