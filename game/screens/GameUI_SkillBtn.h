#pragma once
// One skill button of the HUD. A click plays its skill; the button follows the skill's messages:
//   ready        running art hidden, no cool-down mask, no seconds
//   running      glow behind the icon and a ring that empties as the active time runs out
//   cooling down dark sweep over the icon and the whole seconds left
// and is ready again on "UI_GAME_SKILL_ACTIVE". It never turns non-interactable: a click while the
// skill runs reaches the skill manager, which drops it.
//
// On desktop a key (1 for the first skill, 2 for the second) and a gamepad shoulder button press it
// as a click would; a small hint with the key shows on the button until a touch screen is used.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/input/Input.h"
#include "game/core/Enums.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
class UIButton;

class GameUI_SkillBtn : public Engine::Component {
public:
    GameLogic::ESkillType SkillType = GameLogic::ESkillType::SpeedUp;

    Engine::Handle<UIButton> Btn_PlaySkill;            // "PlaySkill"
    Engine::Handle<Engine::Image> Img_CDMask;          // "CDMask"
    Engine::Handle<Engine::Text> Txt_CD;               // "CD"
    Engine::Handle<Engine::Image> Img_RuningBG;        // "RuningBG"
    Engine::Handle<Engine::Image> Img_RuningFG;        // "RuningFG"
    Engine::Handle<Engine::SceneObject> Gobj_KeyHint;  // "KeyHint", optional

    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // Joins the five skill messages; joining again adds nothing.
    void OnShow();
    void OnClose() {}
    // Ready: interactable, no mask, no seconds, running art hidden.
    void ResetState();
    // The key that presses this button: 1 for speed-up, 2 for magnet.
    Engine::EKey PressKey() const;
    // The gamepad button that presses it: left shoulder for speed-up, right for magnet.
    Engine::EKey PadKey() const;

    void OnSkillPlay(GameLogic::ESkillType type);
    void OnSkillPlayTimer(GameLogic::ESkillType type, float share);
    void OnSkillCD(GameLogic::ESkillType type, int32_t seconds);
    void OnSkillCDTimer(GameLogic::ESkillType type, int32_t seconds);
    void OnSkillActive(GameLogic::ESkillType type);

    static void RegisterType();

private:
    void OnPlaySkillClick();
    void SetSeconds(int32_t seconds);

    int32_t _cdLength = 0;  // the cool-down the mask sweeps over
    bool _touchSeen = false;
    Engine::Subscriptions _skillMessages;  // the skill messages, from the first show to the end
};
