/*
 * Enters the screens' classes in the engine's type registry under fixed names, all from one call.
 * The shared UI types go in first, then the views as pairs with the binding base ahead of the
 * class derived from it, and last the HUD's widgets and the start scene's components. Some classes
 * are registered here directly, others through their own RegisterType.
 */
#include "game/screens/ScreenTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/screens/ControlsUI.h"
#include "game/screens/DangerMarker.h"
#include "game/screens/GameUI.h"
#include "game/screens/GameUI_SkillBtn.h"
#include "game/screens/GameWinUI.h"
#include "game/screens/GuideUI.h"
#include "game/screens/HudSafeArea.h"
#include "game/screens/LevelItem.h"
#include "game/screens/LevelUI.h"
#include "game/screens/LoadingUI.h"
#include "game/screens/MenuUI.h"
#include "game/screens/PausedUI.h"
#include "game/screens/PlayFeedback.h"
#include "game/screens/PowerHint.h"
#include "game/screens/RunningCopyUI.h"
#include "game/screens/SettingUI.h"
#include "game/screens/SkillDetailUI.h"
#include "game/screens/SmoothSlider.h"
#include "game/ui/UIBase.h"
#include "game/ui/UITypes.h"

namespace GameLogic {

void RegisterScreenTypes() {
    // The pairs below name UIBase as their parent, so the shared types have to go in ahead of
    // them.
    RegisterUITypes();
    // The view manager makes every class derived from a binding base.
    Engine::TypeRegistry::Register<MenuUIBase, UIBase>("MenuUIBase");
    // The template arguments are the class and its direct base, and the string is its registered
    // name. A new view needs both lines, its base first.
    Engine::TypeRegistry::Register<MenuUI, MenuUIBase>("MenuUI");
    Engine::TypeRegistry::Register<LoadingUIBase, UIBase>("LoadingUIBase");
    Engine::TypeRegistry::Register<LoadingUI, LoadingUIBase>("LoadingUI");
    Engine::TypeRegistry::Register<GameWinUIBase, UIBase>("GameWinUIBase");
    Engine::TypeRegistry::Register<GameWinUI, GameWinUIBase>("GameWinUI");
    Engine::TypeRegistry::Register<LevelUIBase, UIBase>("LevelUIBase");
    Engine::TypeRegistry::Register<LevelUI, LevelUIBase>("LevelUI");
    Engine::TypeRegistry::Register<SettingUIBase, UIBase>("SettingUIBase");
    Engine::TypeRegistry::Register<SettingUI, SettingUIBase>("SettingUI");
    Engine::TypeRegistry::Register<GuideUIBase, UIBase>("GuideUIBase");
    Engine::TypeRegistry::Register<GuideUI, GuideUIBase>("GuideUI");
    Engine::TypeRegistry::Register<ControlsUIBase, UIBase>("ControlsUIBase");
    Engine::TypeRegistry::Register<ControlsUI, ControlsUIBase>("ControlsUI");
    Engine::TypeRegistry::Register<RunningCopyUIBase, UIBase>("RunningCopyUIBase");
    // Spelled like RunningCopyUI::NAME, the name under which the view closes itself, so the two
    // have to stay alike.
    Engine::TypeRegistry::Register<RunningCopyUI, RunningCopyUIBase>("RunningCopyUI");
    Engine::TypeRegistry::Register<PausedUIBase, UIBase>("PausedUIBase");
    Engine::TypeRegistry::Register<PausedUI, PausedUIBase>("PausedUI");
    // Not a view pair: this class brings its own registration.
    LevelItem::RegisterType();
    Engine::TypeRegistry::Register<GameUIBase, UIBase>("GameUIBase");
    Engine::TypeRegistry::Register<GameUI, GameUIBase>("GameUI");
    Engine::TypeRegistry::Register<SkillDetailUIBase, UIBase>("SkillDetailUIBase");
    Engine::TypeRegistry::Register<SkillDetailUI, SkillDetailUIBase>("SkillDetailUI");
    // The HUD's own widgets, placed in its template.
    Engine::TypeRegistry::RegisterEnum<ESkillType>("GameLogic.ESkillType",
                                                   {{"SpeedUp", 0}, {"Magnet", 1}, {"Guider", 2}});
    SmoothSlider::RegisterType();
    GameUI_SkillBtn::RegisterType();
    // Its parent is Component and not UIBase, since it is a part of the HUD and not a view of its
    // own.
    Engine::TypeRegistry::Register<HudSafeArea, Engine::Component>("HudSafeArea");
    // The start scene's play feedback: danger rings, score popups, title card and banner.
    DangerMarker::RegisterType();
    PlayFeedback::RegisterType();
    PowerHint::RegisterType();
}

}  // namespace GameLogic
