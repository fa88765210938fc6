#pragma once

#include "game/core/MonoSingleton.h"

class GuideManager : public MonoSingleton<GuideManager> {
public:
    void Initialize() override;
};
