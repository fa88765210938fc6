/*
 * Combines the stored choice with the level state and opens or closes the view when either is set.
 */
#include "game/input/JoystickManager.h"

#include "engine/platform/Settings.h"
#include "game/input/JoystickUI.h"
#include "game/ui/UIManager.h"

void JoystickManager::Initialize() { JoystickOn = Engine::Settings::GetInt(StateKey, 1) == 1; }

void JoystickManager::SetJoystickState(bool isOn) {
    JoystickOn = isOn;
    Engine::Settings::SetInt(StateKey, isOn ? 1 : 0);
    // Outside a level only the choice is kept; ShowJoyStickUI reads it when the next level starts.
    if (!_needShow) return;
    if (isOn)
        UIManager::Instance().ShowGameUI(JoystickUI::NAME);
    else
        UIManager::Instance().CloseGameUI(JoystickUI::NAME);
}

void JoystickManager::ShowJoyStickUI(bool state) {
    _needShow = state;
    if (state && JoystickOn)
        UIManager::Instance().ShowGameUI(JoystickUI::NAME);
    else
        UIManager::Instance().CloseGameUI(JoystickUI::NAME);
}
