#include "game/level/LevelTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/ContentLimits.h"
#include "game/level/BGLayer.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelContainer.h"
#include "game/level/LevelGoal.h"
#include "game/level/LevelObserver.h"
#include "game/units/GameLayerControl.h"
#include "game/units/UnitModel.h"

namespace GameLogic {

void RegisterLevelTypes() {
    using Engine::TypeRegistry;
    // The camera and the player are handed over at level init, never set in a scene.
    TypeRegistry::Register<LevelContainer, Engine::Component>("GameLogic.LevelContainer")
        .Field("LevelGoalCtrl", &LevelContainer::LevelGoalCtrl)
        // Declared on the creatures' part of the container; the member type is named for that.
        .Field<Engine::Handle<GameLayerControl>>("GameLayerCtrl", &LevelContainer::GameLayerCtrl);
    TypeRegistry::Register<LevelGoal, Engine::Component>("GameLogic.LevelGoal")
        .Field("GoalWeight", &LevelGoal::GoalWeight)
        .Range(0.0, ContentLimits::kMaxWeight);
    TypeRegistry::Register<LevelObserver, Engine::Component>("GameLogic.LevelObserver");
    TypeRegistry::Register<BGLayer, LevelObserver>("GameLogic.BGLayer")
        .Property("ActiveLayer", &BGLayer::GetActiveLayer, &BGLayer::SetActiveLayer)
        .Field("Renderer", &BGLayer::Renderer)
        .Field("DefaultAlpha", &BGLayer::DefaultAlpha);
    TypeRegistry::Register<CameraControl, Engine::Component>("GameLogic.CameraControl")
        .Field("EdgeKeep", &CameraControl::EdgeKeep)
        .Range(0.0, 1.0);
}

}  // namespace GameLogic
