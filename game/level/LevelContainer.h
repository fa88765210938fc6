#pragma once
// The root component of every level scene: it ties the level's content to the long-lived player,
// game camera and level manager. It places the player at its child "PlayerPosition", runs the
// level's init, start and teardown sequences over the goal, the growth-layer controller, the
// camera, the player and every registered level observer, and keeps the list of the level's live
// enemies.
//
// When the level scene starts, the container hands itself to the level manager (SetContainer);
// nothing else in it runs before that call. Observer and enemy lists hold weak handles: an entry
// whose object is gone is skipped. The growth layers and the enemy list are the part the creatures
// use (LevelUnits, in the level context).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/core/MonoSingleton.h"
#include "game/level/GameObjPool.h"
#include "game/level/ILevelObserver.h"
#include "game/units/IInitObj.h"
#include "game/units/LevelContext.h"

namespace GameLogic {

class LevelGoal;
class CameraControl;
class LevelContainer;
namespace Units {
class Player;
}  // namespace Units

// The level host that a starting container hands itself to (the level manager), which then sets
// the level up.
class ILevelContainerHost {
public:
    virtual void SetContainer(LevelContainer* container) = 0;

protected:
    ILevelContainerHost() = default;
    ~ILevelContainerHost() = default;
    ILevelContainerHost(const ILevelContainerHost&) = default;
    ILevelContainerHost& operator=(const ILevelContainerHost&) = default;
};

// GameLayerCtrl, Units, RegisterEnemy and RemoveEnemy come from LevelUnits.
class LevelContainer : public MonoSingleton<LevelContainer, LevelUnits>, public IInitObj {
public:
    Engine::Handle<LevelGoal> LevelGoalCtrl;
    Engine::Handle<CameraControl> CameraCtrl;         // set by Init(cameraCtrl, player)
    Engine::Handle<GameLogic::Units::Player> Player;  // set by Init(cameraCtrl, player)
    // The start marker, the child "PlayerPosition".
    Engine::Handle<Engine::Transform> PlayerOriginParam;

    // Hands the container to the level host.
    void OnStart() override;

    // Stores both, places the player on the start marker (local position and rotation), then Init().
    void Init(CameraControl* cameraCtrl, GameLogic::Units::Player* player);
    // Level init: layer 0, camera, player, camera follow, goal, then OnLevelInit on every observer.
    void Init() override;
    // Play begins: the growth-layer controller listens to the weight, then OnLevelStart on observers.
    void StartLevel();
    // Teardown: OnLevelUnInit on observers, goal, player, camera, growth-layer controller, level pools.
    void UnInit() override;

    // Add if absent / remove if present.
    void RegisterLevelObserver(ILevelObserver* ob);
    void RemoveLevelObserver(ILevelObserver* ob);

    size_t LevelObserverCount() const { return _levelObservers.size(); }
    // Between Init() and UnInit(): teardown runs once per init.
    bool IsInited() const { return _inited; }

private:
    struct ObserverEntry {
        ILevelObserver* Observer = nullptr;
        // The observer's engine object when it is one; an entry whose object is gone is skipped.
        Engine::Handle<Engine::Object> Owner;
        bool IsObject = false;
    };
    template <class F>
    void ForEachObserver(F&& call);
    bool ReportMissing(const void* part, const char* name) const;

    std::vector<ObserverEntry> _levelObservers;
    bool _inited = false;
    std::map<std::string, std::unique_ptr<Extend::Pool::GameObjPool>> _levelObjPool;
};

}  // namespace GameLogic
