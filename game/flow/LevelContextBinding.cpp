// The level context's binding needs both managers: the level manager is the host the world reads,
// the game manager holds the play state. Kept apart so that neither manager includes the other.

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/units/LevelContext.h"

void LevelManager::BindLevelContext() {
    GameLogic::LevelContext::Binding binding;
    binding.Host = []() -> GameLogic::LevelHost* { return LevelManager::Instance(); };
    binding.IsPlaying = [] { return GameManager::Instance().IsPlaying(); };
    binding.IsLvStart = [] { return GameManager::Instance().IsLvStart(); };
    binding.IsLvInited = [] { return GameManager::Instance().IsLvInited(); };
    binding.PauseGame = [](bool pause) { GameManager::Instance().PauseGame(pause); };
    binding.IsHeld = [] { return GameManager::Instance().IsPausedByAnyReason(); };
    GameLogic::LevelContext::Bind(binding);
}
