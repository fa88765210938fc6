#include "game/screens/LevelUI.h"

#include "engine/core/SceneObject.h"
#include "game/config/ConfigManger.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelControlBase.h"
#include "game/flow/LevelManager.h"
#include "game/screens/LevelItem.h"
#include "game/ui/UIManager.h"
#include "game/ui/widgets/UIButton.h"

using Extend::Event::MessageCenter;
using Extend::Event::MessageID;

namespace {
// The nodes LevelUIBase finds in its template (--validate checks the same table).
const UIBinding kLevelUIBaseBindings[] = {
    UIBind<&LevelUIBase::Btn_Back>("Back"),
    UIBind<&LevelUIBase::UIDynamic_Content>("Scroll View/Viewport/Content"),
};
}  // namespace

void LevelUIBase::OnInitialize(Engine::Transform& uiRoot) {
    Tran_UIRoot = &uiRoot;
    BindWidgets(uiRoot, kLevelUIBaseBindings);
}

void LevelUIBase::CollectBindings(std::vector<std::span<const UIBinding>>& out) const {
    out.emplace_back(kLevelUIBaseBindings);
}

void LevelUI::OnInitialize(Engine::Transform& uiRoot) {
    LevelUIBase::OnInitialize(uiRoot);
    BindingBtnEvent();
    if (const auto* table = ConfigManger::Instance().LevelData.get()) LevelList = table->GetDataList();
    if (UIDynamic* list = UIDynamic_Content.Get())
        list->UpdateItem2 = [this](Engine::SceneObject& item, int dataIndex, int itemIndex) {
            UpdateLevelItem2(item, dataIndex, itemIndex);
        };
    levelItems.assign(LevelList.size(), nullptr);
}

void LevelUI::BindingBtnEvent() {
    if (UIButton* b = Btn_Back.Get()) b->OnClick.AddListener([this] { OnBackClick(); });
}

void LevelUI::OnShow(UIArgs /*args*/) {
    MessageCenter::AddListener(MessageID::UI_LEVEL_CHOOSE_LV,
                               Extend::Event::MakeCallback<&LevelUI::OnChooseLevel>(this));
    if (UIDynamic* list = UIDynamic_Content.Get()) {
        list->Init(static_cast<int>(LevelList.size()));
        // The list opens on the level the player is at.
        if (const int current = CurrentLevelIndex(); current >= 0) list->JumpToIndex(current);
    }
}

int LevelUI::CurrentLevelIndex() const {
    const LevelManager* lm = LevelManager::Instance();
    const GameLogic::LevelControlBase* control = lm ? lm->LevelCtrl_Nor.get() : nullptr;
    if (!control) return -1;
    for (size_t i = 0; i < LevelList.size(); ++i)
        if (LevelList[i] && LevelList[i]->ID == control->CurLvID()) return static_cast<int>(i);
    return -1;
}

Engine::Selectable* LevelUI::FocusStart() const {
    for (const LevelItem* item : levelItems)
        if (item && item->IsActiveAndEnabled() && item->IconState() == GameLogic::ELevelIconState::Current)
            return item->Btn_Icon.Get();
    return nullptr;  // the list has not made that entry yet
}

bool LevelUI::OnBack() {
    OnBackClick();
    return true;
}

void LevelUI::OnFocusMoved(Engine::Selectable& focused) {
    UIDynamic* list = UIDynamic_Content.Get();
    if (!list) return;
    for (const LevelItem* item : levelItems) {
        if (!item || item->Btn_Icon.Get() != &focused || !item->CurData) continue;
        for (size_t i = 0; i < LevelList.size(); ++i)
            if (LevelList[i] == item->CurData) list->SetIndexInSightSmoothly(static_cast<int>(i), 0.2f);
        return;
    }
}

void LevelUI::OnLanguageChange() {
    for (LevelItem* item : levelItems)
        if (item && item->CurData) item->InitItem(item->CurData);
}

void LevelUI::OnClose() {
    MessageCenter::RemoveListener(MessageID::UI_LEVEL_CHOOSE_LV,
                                  Extend::Event::MakeCallback<&LevelUI::OnChooseLevel>(this));
}

void LevelUI::OnDestory() { OnClose(); }

void LevelUI::OnBackClick() { UIManager::Instance().CloseGameUI(NAME); }

void LevelUI::OnChooseLevel(uint32_t id) {
    GameManager::Instance().ChooseLevelToStart(id);
    UIManager::Instance().CloseGameUI(NAME);
}

void LevelUI::UpdateLevelItem2(Engine::SceneObject& item, int dataIndex, int itemIndex) {
    if (dataIndex < 0 || static_cast<size_t>(dataIndex) >= LevelList.size() || itemIndex < 0) return;
    // Items are made only for lines in sight, so there are never more than entries; a list
    // template with more items than levels still gets a slot for each.
    if (static_cast<size_t>(itemIndex) >= levelItems.size())
        levelItems.resize(static_cast<size_t>(itemIndex) + 1);
    LevelItem*& slot = levelItems[static_cast<size_t>(itemIndex)];
    if (!slot) slot = item.GetComponent<LevelItem>();
    if (slot) slot->InitItem(LevelList[static_cast<size_t>(dataIndex)]);
}
