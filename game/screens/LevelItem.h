#pragma once
// One entry of the level list: the level's number over an icon that shows whether the level is the
// current one, an unlocked one or a locked one. A click on an unlocked entry sends
// "UI_LEVEL_CHOOSE_LV" with its level id; a locked entry does not take clicks. Below a passed
// level's icon, three stars show how many of them its best win earned.

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/config/LevelData.h"
#include "game/core/Enums.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
namespace GameLogic {
class LevelControlBase;
}
class UIButton;

class LevelItem : public Engine::Component {
public:
    Engine::Handle<UIButton> Btn_Icon;       // "Icon"
    Engine::Handle<Engine::Image> Img_Icon;  // "Icon"
    Engine::Handle<Engine::Text> Txt_LvID;   // "LvID"
    static constexpr size_t StarCount = 3;
    Engine::Handle<Engine::Transform> Tran_Stars;                    // "Stars", shown for passed levels
    std::array<Engine::Handle<Engine::Transform>, StarCount> Fills;  // "Stars/1/Fill" .. "Stars/3/Fill"
    const Assets::Config::LevelData* CurData = nullptr;

    void InitItem(const Assets::Config::LevelData* row);
    GameLogic::ELevelIconState IconState() const { return _iconState; }
    // The stars shown (0 to 3), -1 while the row of stars is hidden.
    int ShownStars() const { return _shownStars; }

    void OnCreated() override;
    void OnDestroyed() override;

    static void RegisterType();

private:
    void OnIconClick();
    void ShowStars(uint32_t id);

    GameLogic::LevelControlBase* _levelControl = nullptr;
    GameLogic::ELevelIconState _iconState = GameLogic::ELevelIconState::None;
    Engine::Subscription _click;  // the icon's clicks
    int _shownStars = -1;
};
