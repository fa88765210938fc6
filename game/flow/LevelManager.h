#pragma once
// Owns what lasts across levels: the game camera and the player (start-scene objects that survive
// level loads), the level control of the current mode, the loading of level scenes and the start and
// completion sequences of a level.
//
// A load is finished when the new scene's LevelContainer starts and calls SetContainer, which sets
// the level up and then calls the load-complete callback given to LoadLevel. While a load runs,
// "UI_LOAD_PROGRESS" goes out once per frame with the load's progress.

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subscription.h"
#include "game/config/LevelData.h"
#include "game/core/Callback.h"
#include "game/core/Enums.h"
#include "game/core/GameEvent.h"
#include "game/core/MonoSingleton.h"
#include "game/flow/LevelControl_Endless.h"
#include "game/flow/LevelControl_Nor.h"
#include "game/level/LevelContainer.h"
#include "game/units/LevelContext.h"

namespace GameLogic {
class CameraControl;
}

// The player, the current container and the level events (Player, Container(), OnLevelStart,
// OnLevelWin, OnLevelComplete) are the level host's, which the world reads through the level context; a
// starting level container finds SetContainer through ILevelContainerHost.
class LevelManager : public MonoSingleton<LevelManager, GameLogic::LevelHost>,
                     public GameLogic::ILevelContainerHost {
public:
    Engine::Handle<GameLogic::CameraControl> GameCamera;  // from "/GameCamera"
    // The container of the loaded level. Never cleared: between a new load's start and the new
    // container's start it still names the old one, which the scene replacement destroys.
    Engine::Handle<GameLogic::LevelContainer> LevelContainer;
    std::unique_ptr<GameLogic::LevelControl_Nor> LevelCtrl_Nor;
    // The endless mode's one long sea and its run.
    std::unique_ptr<GameLogic::LevelControl_Endless> LevelCtrl_Endless;
    static constexpr std::string_view EndlessSceneName = "Endless";
    GameLogic::LevelControlBase* CurLevelCtrl = nullptr;

    // The current level's table row; nullptr before a mode is set or when no row is current.
    const Assets::Config::LevelData* CurLevelData() const override {
        return CurLevelCtrl ? CurLevelCtrl->CurLevelData() : nullptr;
    }
    GameLogic::LevelUnits* Container() const override { return LevelContainer.Get(); }

    // Finds the camera and the player, creates the normal-mode level control and loads its progress.
    void Initialize() override;
    // Normal or Endless; Endless only once it is open (else Normal).
    void SetLevelMode(GameLogic::ELevelMode mode);
    GameLogic::ELevelMode LevelMode() const;
    bool IsEndless() const { return LevelMode() == GameLogic::ELevelMode::Endless; }
    // Endless opens once level LevelControl_Endless::OpenedByLevel is won.
    bool IsEndlessOpen() const;
    void ChooseLevel(GameLogic::ELevelMode mode, uint32_t lvid);
    // Starts loading the current level's scene; `loadComplete` runs once its container is set up.
    void LoadLevel(const Extend::Event::Callback<>& loadComplete);
    // Called by a level container when it starts: sets the level up and reports the load complete.
    void SetContainer(GameLogic::LevelContainer* container) override;
    // Play begins: analytics, container start, OnLevelStart, input on.
    void StartLevel();
    void AddLevelID();
    // The level is left unfinished (the options' "Menu" or "Restart"): input stops, OnLevelComplete
    // goes out so that everything that stands down at a win (the eat detector, the guide, the
    // level's listeners) does so here too, and the container is torn down. No win, no progress.
    void LeaveLevel();

    // Sends the load progress while a load runs.
    void OnFrame() override;

    bool IsLoading() const { return _loadOp != nullptr; }

    // The result of the last win (time, bites, stars, best), for the win screen.
    const GameLogic::LevelResult& LastResult() const { return _lastResult; }

    // Play held by the player (the options open, the window in the background) stops the level's
    // clock: a break is not the player's time. The analytics' "level_usetime" keeps counting.
    void HoldLevelClock(bool held);
    // Whole seconds the level has been played since its start, held time left out.
    int32_t PlayedSeconds() const;

private:
    // The level goal's completion: analytics, input off, win view, progress, OnLevelComplete, teardown.
    void LevelComplete();
    // Endless: the goal adds a layer; the player's weight feeds the run; its last bite ends it
    // like a win ends a level (input off, the end card through OnLevelWin, teardown).
    void EndlessGoalReached();
    void EndlessWeight(int32_t weight);
    void EndlessOver();
    void JoinEndless(bool join);
    // Makes the room in the level's layer-change event for the creatures its spawners send in play.
    static void ReserveLayerListeners(GameLogic::LevelContainer& container);
    // One step of the loading routine; false once the load is done.
    bool LoadStep();

    Extend::Event::Callback<> _lvLoadComplete;
    std::shared_ptr<Engine::AsyncOperation> _loadOp;
    uint64_t _lastLoadStepFrame = 0;
    // Loads asked for and level containers started since; a container that starts while a newer
    // load is still queued belongs to a scene about to be replaced.
    uint32_t _loadsRequested = 0;
    uint32_t _containersStarted = 0;
    GameLogic::LevelResult _lastResult;
    // Game time the current hold began (negative: not held) and the held seconds since the start.
    float _heldSince = -1.0f;
    float _heldSeconds = 0.0f;
    Engine::Subscription _runOver;        // the endless run's end
    Engine::Subscription _endlessWeight;  // the player's weight, while an endless run plays
    float _endlessHurtSeen = 0.0f;
};
