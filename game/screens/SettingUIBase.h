#pragma once
// Widgets of the settings panel.

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/UIBase.h"
#include "game/ui/widgets/UIButton.h"

class SettingUIBase : public UIBase {
public:
    Engine::Handle<Engine::Transform> Tran_UIRoot;
    Engine::Handle<Engine::SceneObject> Gobj_OptionRoot;  // "OptionRoot"
    Engine::Handle<Engine::Toggle> Tog_Vibrate;           // "OptionRoot/Vibrate"
    Engine::Handle<Engine::Toggle> Tog_Sound;             // "OptionRoot/Sound"
    Engine::Handle<Engine::Toggle> Tog_Music;             // "OptionRoot/Music"
    Engine::Handle<Engine::Toggle> Tog_Joystick;          // "OptionRoot/Joystick"
    Engine::Handle<Engine::Toggle> Tog_Fullscreen;        // "OptionRoot/Fullscreen"
    // The panel's own controls: the gear in the corner opens and closes the options; inside them,
    // "Close" and the shade around the panel close them, "Menu" leaves a level being played.
    Engine::Handle<UIButton> Btn_Gear;     // "Gear"
    Engine::Handle<UIButton> Btn_Close;    // "OptionRoot/Panel/Close"
    Engine::Handle<UIButton> Btn_Shade;    // "OptionRoot/Shade"
    Engine::Handle<UIButton> Btn_Menu;     // "OptionRoot/Menu"
    Engine::Handle<UIButton> Btn_Restart;  // "OptionRoot/Restart", beside the menu entry
    // Opens the controls panel over the options.
    Engine::Handle<UIButton> Btn_Controls;  // "OptionRoot/Panel/Controls"
    // The rows beside the switches, each a button that steps through its values, shown by the
    // row's "Value" text: the language and the accessibility options.
    Engine::Handle<UIButton> Btn_Language;         // "OptionRoot/Language"
    Engine::Handle<UIButton> Btn_TextSize;         // "OptionRoot/TextSize"
    Engine::Handle<UIButton> Btn_DangerMarks;      // "OptionRoot/DangerMarks"
    Engine::Handle<UIButton> Btn_BiteFlash;        // "OptionRoot/BiteFlash"
    Engine::Handle<UIButton> Btn_Motion;           // "OptionRoot/Motion"
    Engine::Handle<Engine::Text> Txt_Language;     // "OptionRoot/Language/Value"
    Engine::Handle<Engine::Text> Txt_TextSize;     // "OptionRoot/TextSize/Value"
    Engine::Handle<Engine::Text> Txt_DangerMarks;  // "OptionRoot/DangerMarks/Value"
    Engine::Handle<Engine::Text> Txt_BiteFlash;    // "OptionRoot/BiteFlash/Value"
    Engine::Handle<Engine::Text> Txt_Motion;       // "OptionRoot/Motion/Value"

    EUICanvas GetUICanvas() const override { return EUICanvas::Top; }
    void OnInitialize(Engine::Transform& uiRoot) override;
    void CollectBindings(std::vector<std::span<const UIBinding>>& out) const override;
};
