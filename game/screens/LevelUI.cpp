#include "game/screens/LevelUI.h"

#include "engine/core/SceneObject.h"
#include "game/config/ConfigManger.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/flow/GameManager.h"
#include "game/screens/LevelItem.h"
#include "game/ui/UIManager.h"

using Extend::Event::MessageCenter;
using Extend::Event::MessageID;

void LevelUIBase::OnInitialize(Engine::Transform& uiRoot) {
    Tran_UIRoot = &uiRoot;
    Btn_Back = FindWidget<UIButton>(uiRoot, "Back");
    UIDynamic_Content = FindWidget<UIDynamic>(uiRoot, "Scroll View/Viewport/Content");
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
    if (UIDynamic* list = UIDynamic_Content.Get()) list->Init(static_cast<int>(LevelList.size()));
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
