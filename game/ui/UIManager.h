#pragma once

#include "game/core/Singleton.h"

class UIManager : public Singleton<UIManager> {
public:
    void Initialize() override;
};
