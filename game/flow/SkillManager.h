#pragma once

#include "game/core/MonoSingleton.h"

class SkillManager : public MonoSingleton<SkillManager> {
public:
    void Initialize() override;
};
