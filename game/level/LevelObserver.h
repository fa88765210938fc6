#pragma once
// A scene component of a level that registers itself as a level observer with the level's
// container when it is created and leaves it when it is destroyed. Creation order therefore fixes
// the order in which observers hear every level event.
//
// Derived classes that override OnCreated or OnDestroyed call the base version.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/level/ILevelObserver.h"

namespace GameLogic {

class LevelContainer;

class LevelObserver : public Engine::Component, public ILevelObserver {
public:
    void OnCreated() override;
    void OnDestroyed() override;

protected:
    // The container this observer registered with; absent once that container is gone.
    Engine::Handle<LevelContainer> _levelContainer;
};

}  // namespace GameLogic
