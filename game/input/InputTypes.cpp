#include "game/input/InputTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/input/InputControl.h"
#include "game/input/JoystickUI.h"
#include "game/ui/UITypes.h"

namespace GameLogic {

void RegisterInputTypes() {
    // The joystick view's base class comes with the view manager's types.
    RegisterUITypes();
    // A demo scene may switch the input on from the start.
    Engine::TypeRegistry::Register<InputControl, Engine::Component>("InputControl")
        .Property<bool>("IsEnable", &InputControl::IsEnable, &InputControl::SetEnable);
    Engine::TypeRegistry::Register<JoystickUIBase, UIBase>("JoystickUIBase");
    Engine::TypeRegistry::Register<JoystickUI, JoystickUIBase>("JoystickUI");
}

}  // namespace GameLogic
