#include "game/ui/UITypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UISystem.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIPreview.h"
#include "game/ui/widgets/Empty4Raycast.h"
#include "game/ui/widgets/Gradient.h"
#include "game/ui/widgets/UIButton.h"
#include "game/ui/widgets/UIClickSound.h"
#include "game/ui/widgets/UIDynamic.h"
#include "game/ui/widgets/UIDynamicAnim.h"
#include "game/ui/widgets/UIDynamicItem.h"
#include "game/ui/widgets/UIPager.h"
#include "game/ui/widgets/UIText.h"

namespace GameLogic {

void RegisterUITypes() {
    // The widgets extend the toolkit's classes, which must be known first.
    Engine::RegisterUITypes();
    UIButton::RegisterType();
    UIClickSound::RegisterType();
    Empty4Raycast::RegisterType();
    Gradient::RegisterType();
    UIText::RegisterType();
    UIDynamicItem::RegisterType();
    UIDynamic::RegisterType();
    UIDynamicAnim::RegisterType();
    UIPager::RegisterType();
    UIPreview::RegisterType();

    // Views: the view manager makes every class derived from a binding base.
    Engine::TypeRegistry::Register<UIBase>("UIBase");
}

}  // namespace GameLogic
