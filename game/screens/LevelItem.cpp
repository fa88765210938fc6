/*
 * Fills one list entry from a level row and turns a click on it into a message carrying that row's
 * ID. OnCreated finds the widgets and attaches one click listener; InitItem can then run many
 * times, as the list gives the same item new rows. The click reads CurData when it happens, so a
 * reused item reports the row it shows now.
 */
#include "game/screens/LevelItem.h"

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigManger.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/flow/LevelControlBase.h"
#include "game/flow/LevelManager.h"
#include "game/ui/widgets/UIButton.h"

using GameLogic::ELevelIconState;

namespace {

GameLogic::LevelControlBase* NormalLevelControl() {
    LevelManager* lm = LevelManager::Instance();
    return lm ? lm->LevelCtrl_Nor.get() : nullptr;
}

}  // namespace

void LevelItem::OnCreated() {
    Engine::Transform& root = GetTransform();
    if (Engine::Transform* icon = root.Find("Icon")) {
        Btn_Icon = icon->GetComponent<UIButton>();
        Img_Icon = icon->GetComponent<Engine::Image>();
    }
    if (Engine::Transform* id = root.Find("LvID")) Txt_LvID = id->GetComponent<Engine::Text>();
    _levelControl = NormalLevelControl();
    if (UIButton* button = Btn_Icon.Get())
        _clickListener = button->OnClick.AddListener([this] { OnIconClick(); });
}

void LevelItem::OnDestroyed() {
    // The id kept from AddListener is what names the lambda for removal; the lambda holds this
    // item and must not outlive it.
    if (UIButton* button = Btn_Icon.Get()) button->OnClick.RemoveListener(_clickListener);
    _clickListener = 0;
}

void LevelItem::InitItem(const Assets::Config::LevelData* row) {
    CurData = row;
    // A null row leaves the widgets as they were, but CurData is null by now, so OnIconClick
    // ignores the click.
    if (!row) return;
    // The level manager may have made its control anew (a fresh run) since this item was created.
    _levelControl = NormalLevelControl();
    if (Engine::Text* text = Txt_LvID.Get()) text->SetText(std::to_string(row->ID));

    bool interactable = false;
    // The current level is tested before the unlock check, so it gets its own icon even if it also
    // counts as unlocked. Without a control every row ends up locked.
    if (_levelControl && row->ID == _levelControl->CurLvID()) {
        _iconState = ELevelIconState::Current;
        interactable = true;
    } else if (_levelControl && _levelControl->IsLevelUnlock(row->ID)) {
        _iconState = ELevelIconState::Passed;
        interactable = true;
    } else {
        _iconState = ELevelIconState::Lock;
    }
    if (UIButton* button = Btn_Icon.Get()) button->SetInteractable(interactable);
    // The state's numeric value doubles as the content ID of its sprite, so renumbering the enum
    // changes the icons.
    if (Engine::Image* image = Img_Icon.Get())
        image->SetSprite(std::dynamic_pointer_cast<Engine::Sprite>(
            ConfigManger::Instance().GetSpriteContent(static_cast<int32_t>(_iconState))));
}

void LevelItem::OnIconClick() {
    if (!CurData) return;
    Extend::Event::MessageCenter::SendMessage<uint32_t>(Extend::Event::MessageID::UI_LEVEL_CHOOSE_LV,
                                                        CurData->ID);
}

void LevelItem::RegisterType() { Engine::TypeRegistry::Register<LevelItem, Engine::Component>("LevelItem"); }
