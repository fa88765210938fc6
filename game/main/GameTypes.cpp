#include "game/main/GameTypes.h"

#include "game/audio/AudioTypes.h"
#include "game/behaviours/EnemyTypes.h"
#include "game/bt/RegisterTypes.h"
#include "game/core/GameCoreTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/input/InputTypes.h"
#include "game/localization/LocalizationTypes.h"
#include "game/main/MainTypes.h"
#include "game/screens/ScreenTypes.h"
#include "game/spawn/SpawnTypes.h"
#include "game/units/UnitTypes.h"

namespace GameLogic {

void RegisterAllTypes() {
    RegisterGameCoreTypes();
    LocalizationTool::RegisterLocalizationTypes();
    RegisterAudioTypes();
    RegisterScreenTypes();
    RegisterInputTypes();
    RegisterWorldTypes();
    RegisterUnitTypes();
    // Tree assets load through the behaviour-tree engine's loaders: without them no enemy gets a tree.
    ::BT::RegisterTypes();
    RegisterEnemyTypes();
    RegisterFlowTypes();
    RegisterMainTypes();
}

}  // namespace GameLogic
