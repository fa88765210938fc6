#pragma once

#include <string_view>

#include "game/core/MonoSingleton.h"

class SoundManager : public MonoSingleton<SoundManager> {
public:
    void Initialize() override;
    void PlayMusic(std::string_view name);
};
