#include "game/screens/ScreenTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/screens/GameWinUI.h"
#include "game/screens/LoadingUI.h"
#include "game/screens/MenuUI.h"
#include "game/ui/UIBase.h"
#include "game/ui/UITypes.h"

namespace GameLogic {

void RegisterScreenTypes() {
    RegisterUITypes();
    // The view manager makes every class derived from a binding base.
    Engine::TypeRegistry::Register<MenuUIBase, UIBase>("MenuUIBase");
    Engine::TypeRegistry::Register<MenuUI, MenuUIBase>("MenuUI");
    Engine::TypeRegistry::Register<LoadingUIBase, UIBase>("LoadingUIBase");
    Engine::TypeRegistry::Register<LoadingUI, LoadingUIBase>("LoadingUI");
    Engine::TypeRegistry::Register<GameWinUIBase, UIBase>("GameWinUIBase");
    Engine::TypeRegistry::Register<GameWinUI, GameWinUIBase>("GameWinUI");
}

}  // namespace GameLogic
