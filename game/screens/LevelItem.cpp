/*
 * Fills one entry of the level list and turns a click on its icon into a message with the level's
 * id. OnCreated looks up the child nodes once and joins the click. InitItem may then run any
 * number of times to give the same item another row, working out the icon state and the stars
 * afresh from the level control.
 */
#include "game/screens/LevelItem.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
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

// Null while there is no level manager; InitItem then shows the level as locked and ShowStars
// hides the stars.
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
    if (Engine::Transform* stars = root.Find("Stars")) {
        Tran_Stars = stars;
        static constexpr std::array<const char*, StarCount> kFills{"1/Fill", "2/Fill", "3/Fill"};
        for (size_t i = 0; i < StarCount; ++i) Fills[i] = stars->Find(kFills[i]);
    }
    _levelControl = NormalLevelControl();
    if (UIButton* button = Btn_Icon.Get()) _click = button->OnClick.Join([this] { OnIconClick(); });
}

// The click callback holds this item, so the subscription ends with it.
void LevelItem::OnDestroyed() { _click.Reset(); }

void LevelItem::InitItem(const Assets::Config::LevelData* row) {
    CurData = row;
    // A null row leaves the number, icon and stars as they were, but OnIconClick sends nothing
    // while CurData is null.
    if (!row) return;
    // The level manager may have made its control anew (a fresh run) since this item was created.
    _levelControl = NormalLevelControl();
    if (Engine::Text* text = Txt_LvID.Get()) text->SetText(std::to_string(row->ID));

    bool interactable = false;
    // Asked before the unlock check, so the current level shows as Current even when it also
    // counts as unlocked.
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
    ShowStars(row->ID);
    if (Engine::Image* image = Img_Icon.Get())
        image->SetSprite(std::dynamic_pointer_cast<Engine::Sprite>(
            ConfigManger::Instance().GetSpriteContent(static_cast<int32_t>(_iconState))));
}

void LevelItem::ShowStars(uint32_t id) {
    const std::vector<uint32_t>* passed = _levelControl ? &_levelControl->PassLvs() : nullptr;
    const bool won = passed && std::find(passed->begin(), passed->end(), id) != passed->end();
    // With 2 stars, fills 0 and 1 go on and fill 2 off; -1 turns all three off, since even 0 < -1
    // is false.
    _shownStars = won ? _levelControl->Records().StarsOf(id) : -1;
    if (Engine::Transform* stars = Tran_Stars.Get()) stars->GetSceneObject().SetActive(won);
    for (size_t i = 0; i < StarCount; ++i)
        if (Engine::Transform* fill = Fills[i].Get())
            fill->GetSceneObject().SetActive(static_cast<int>(i) < _shownStars);
}

void LevelItem::OnIconClick() {
    if (!CurData) return;
    Extend::Event::MessageCenter::SendMessage<uint32_t>(Extend::Event::MessageID::UI_LEVEL_CHOOSE_LV,
                                                        CurData->ID);
}

void LevelItem::RegisterType() { Engine::TypeRegistry::Register<LevelItem, Engine::Component>("LevelItem"); }
