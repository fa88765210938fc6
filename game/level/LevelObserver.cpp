/*
 * Ties registration to the component's lifetime; the container must exist at creation, since a
 * missing one is not looked up again.
 */
#include "game/level/LevelObserver.h"

#include "game/level/LevelContainer.h"

namespace GameLogic {

void LevelObserver::OnCreated() {
    LevelContainer* container = LevelContainer::Instance();
    _levelContainer = container;
    if (container) container->RegisterLevelObserver(this);
}

void LevelObserver::OnDestroyed() {
    if (LevelContainer* container = _levelContainer.Get()) container->RemoveLevelObserver(this);
}

}  // namespace GameLogic
