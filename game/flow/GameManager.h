#pragma once
// The game-flow controller: when a level scene loads, when play starts, what happens when the goal
// is reached, and which views are open at each moment. The menu is shown over the already loaded
// current level, which waits, paused, until start is pressed.
//
// States (IsLvInited, paused, IsLvStart): Loading (false, true, false) → Waiting (true, true, false)
// or, with auto start, straight on to Playing (true, false, true) → Won (true, false, false).

#include <cstdint>

#include "engine/core/Object.h"
#include "game/config/LevelData.h"
#include "game/core/Singleton.h"

class LevelManager;

class GameManager : public Singleton<GameManager> {
public:
    // Creatures move.
    bool IsPlaying() const { return !_isPause && _isLvInited; }
    // Eating is allowed: from StartGame to CompleteGame.
    bool IsLvStart() const { return _isLvStart; }
    // The current level scene is loaded and its container set up; false from the start of a load.
    bool IsLvInited() const { return _isLvInited; }
    bool IsPause() const { return _isPause; }
    bool IsAutoStartLevel() const { return _autoStartLevel; }

    // The level just won, for the win view.
    const Assets::Config::LevelData* SettlementLevelData = nullptr;

    // Binds the level context, so that the world reads this state from the start.
    GameManager();
    void Initialize() override;
    // Loads the current level and opens the menu, settings and loading views.
    void LaunchGame();
    // Starts play on a loaded level; does nothing while the level still loads.
    void StartGame();
    // Makes `lvid` current (a locked id keeps the current level) and loads it with auto start on.
    void ChooseLevelToStart(uint32_t lvid);
    // Set by the camera's zoom while it runs.
    void PauseGame(bool pause);
    // The goal was reached: play stops and the win view opens.
    void CompleteGame(const Assets::Config::LevelData* data);
    // From the win view: the next level (the first after the last) loads and starts at once.
    void ToNextLevel();
    // From the win view: the next level loads behind the menu.
    void BackToMenu();

private:
    // Tests of the game logic that reads these flags put the flow into a state directly.
    friend struct GameManagerTestAccess;
    void LoadLevel();
    void LevelLoadComplete();

    bool _isLvStart = false;
    bool _isLvInited = false;
    Engine::Handle<LevelManager> _levelManager;
    bool _isPause = false;
    bool _autoStartLevel = false;
};
