#pragma once
// The running level as the level world and the enemy behaviours see it. The game flow above owns
// the level (the level manager) and the play state (the game manager) and binds both here once, so
// that the world reads them without knowing the flow.
//
// Until the flow has bound its answers there is no level host and every play-state query answers
// false, as a game that has not loaded a level would; a pause request is then dropped.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/config/LevelData.h"
#include "game/core/GameEvent.h"

namespace GameLogic {

class GameLayerControl;
namespace Units {
class Player;
class Enemy;
}  // namespace Units

// The part of a level's container that its creatures use: the growth layers and the list of live
// enemies. The level container is one; the creatures reach it through the level context.
class LevelUnits : public Engine::Component {
public:
    Engine::Handle<GameLayerControl> GameLayerCtrl;
    // Live enemies of the level, in registration order, without duplicates.
    std::vector<Engine::Handle<GameLogic::Units::Enemy>> Units;

    // Add if absent / remove if present.
    void RegisterEnemy(GameLogic::Units::Enemy* unit);
    void RemoveEnemy(GameLogic::Units::Enemy* unit);
};

// What the level manager shares with the world: the player (a start-scene object that survives
// level loads), the current level's container and table row, and the level's start, win and
// completion events.
class LevelHost : public Engine::Component {
public:
    Engine::Handle<Units::Player> Player;  // from "/Player"
    Extend::Event::GameEvent<> OnLevelStart;
    // Play of the level ended: at its win, and when it is left unfinished (back to the menu, restart).
    Extend::Event::GameEvent<> OnLevelComplete;
    // The goal was reached, with the won level's row: raised after input stops and before the pass
    // is recorded and OnLevelComplete goes out. The game manager opens the win view from it.
    Extend::Event::GameEvent<const Assets::Config::LevelData*> OnLevelWin;

    // The current level's table row; nullptr when no row is current.
    virtual const Assets::Config::LevelData* CurLevelData() const = 0;
    // The container of the loaded level; nullptr before the first one started or once it is gone.
    virtual LevelUnits* Container() const = 0;
};

// The flow's answers to the level context. Each may stay empty.
struct LevelContextBinding {
    // The running level's host, found or made where the game would make it; nullptr when none.
    LevelHost* (*Host)() = nullptr;
    // Creatures move.
    bool (*IsPlaying)() = nullptr;
    // Eating is allowed.
    bool (*IsLvStart)() = nullptr;
    // The current level scene is loaded and its container set up.
    bool (*IsLvInited)() = nullptr;
    // The camera's zoom holds play while it runs.
    void (*PauseGame)(bool pause) = nullptr;
    // Play is held for a reason outside the level (the options are open, the window lost focus),
    // unlike the zoom's short pause inside it.
    bool (*IsHeld)() = nullptr;
};

class LevelContext {
public:
    using Binding = LevelContextBinding;

    static void Bind(const Binding& binding) { _binding = binding; }

    static LevelHost* Host() { return _binding.Host ? _binding.Host() : nullptr; }
    // The host's player and current container; nullptr without a host or when gone.
    static Units::Player* Player();
    static LevelUnits* Container();
    static const Assets::Config::LevelData* CurLevelData();

    static bool IsPlaying() { return _binding.IsPlaying && _binding.IsPlaying(); }
    static bool IsLvStart() { return _binding.IsLvStart && _binding.IsLvStart(); }
    static bool IsLvInited() { return _binding.IsLvInited && _binding.IsLvInited(); }
    static bool IsHeld() { return _binding.IsHeld && _binding.IsHeld(); }
    static void PauseGame(bool pause) {
        if (_binding.PauseGame) _binding.PauseGame(pause);
    }

private:
    static inline Binding _binding;
};

}  // namespace GameLogic
