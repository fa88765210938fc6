#pragma once

#include "game/core/Singleton.h"

class GameManager : public Singleton<GameManager> {
public:
    void Initialize() override;
    void LaunchGame();
};
