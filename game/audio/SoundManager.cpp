#include "game/audio/SoundManager.h"

void SoundManager::Initialize() {}

void SoundManager::PlayMusic(std::string_view /*name*/) {}
