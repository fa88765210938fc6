#pragma once
// The game-flow controller: when a level scene loads, when play starts, what happens when the goal
// is reached, and which views are open at each moment. The menu is shown over the already loaded
// current level, which waits, paused, until start is pressed.
//
// States (IsLvInited, paused, IsLvStart): Loading (false, true, false) → Waiting (true, true, false)
// or, with auto start, straight on to Playing (true, false, true) → Won (true, false, false).
//
// Besides the camera zoom's pause, play can be held for outside reasons (the options panel is
// open, the window lost focus): each reason is set and cleared on its own, and play goes on only
// when none is left. While any holds, IsPlaying is false, so the player, the creatures, the
// spawners and the skill timers stand still.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/config/LevelData.h"
#include "game/core/Singleton.h"

class LevelManager;

class GameManager : public Singleton<GameManager> {
public:
    enum class EPauseReason : uint32_t { Options = 0, Focus = 1 };

    // The views the game flow opens by name.
    static constexpr std::string_view MenuUIName = "MenuUI";
    static constexpr std::string_view SettingUIName = "SettingUI";
    static constexpr std::string_view LoadingUIName = "LoadingUI";
    static constexpr std::string_view GameUIName = "GameUI";
    static constexpr std::string_view GameWinUIName = "GameWinUI";
    static constexpr std::string_view PausedUIName = "PausedUI";
    // Shown by a windowed copy started while another runs on the same data folder.
    static constexpr std::string_view RunningCopyUIName = "RunningCopyUI";
    static constexpr std::array<std::string_view, 7> ShownViews{
        MenuUIName, SettingUIName, LoadingUIName, GameUIName, GameWinUIName, RunningCopyUIName, PausedUIName};

    // Creatures move.
    bool IsPlaying() const { return !_isPause && _pauseReasons == 0 && _isLvInited; }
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
    // The level context's binding: the level manager as the host the world reads, this manager's
    // play state. Bound here, above both, so that the level manager needs nothing of this one.
    static void BindLevelContext();
    ~GameManager() override;
    // Also listens to the level manager's win, so the win view opens when the goal is reached.
    void Initialize() override;
    // Loads the current level and opens the menu, settings and loading views.
    void LaunchGame();
    // Starts play on a loaded level; does nothing while the level still loads.
    void StartGame();
    // Makes `lvid` current (a locked id keeps the current level) and loads it with auto start on.
    void ChooseLevelToStart(uint32_t lvid);
    // From the menu: an endless run (once endless is open) loads and starts at once. Leaving it
    // (its end card's "Back", or the options' menu entry) returns to the normal levels.
    void StartEndless();
    // Set by the camera's zoom while it runs.
    void PauseGame(bool pause);
    // Holds play for `reason` (true) or lets that reason go (false); setting one twice is the
    // same as once. Harmless outside a level: it only matters while one plays.
    void SetPause(EPauseReason reason, bool pause);
    bool IsPausedBy(EPauseReason reason) const { return (_pauseReasons & Bit(reason)) != 0; }
    bool IsPausedByAnyReason() const { return _pauseReasons != 0; }
    // The goal was reached: play stops and the win view opens.
    void CompleteGame(const Assets::Config::LevelData* data);
    // From the win view: the next level (the first after the last) loads and starts at once.
    void ToNextLevel();
    // From the win view: the next level loads behind the menu. From a level still being played
    // (the options' menu entry) the level is given up instead: it loads again behind the menu,
    // and the progress does not move on.
    void BackToMenu();
    // From the options during a level: the same level loads again and starts at once, through the
    // teardown a level change uses; the stored progress does not move. Outside a level: nothing.
    void RestartLevel();

private:
    // Tests of the game logic that reads these flags put the flow into a state directly.
    friend struct GameManagerTestAccess;
    void LoadLevel();
    void LevelLoadComplete();
    // Play of an unfinished level stops as a win would stop it, without the win.
    void LeaveLevel();
    static uint32_t Bit(EPauseReason reason) { return 1u << static_cast<uint32_t>(reason); }

    bool _isLvStart = false;
    bool _isLvInited = false;
    Engine::Handle<LevelManager> _levelManager;
    Engine::Subscription _win;  // its level wins
    bool _isPause = false;
    bool _autoStartLevel = false;
    uint32_t _pauseReasons = 0;  // one bit per EPauseReason
};
