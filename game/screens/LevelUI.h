#pragma once
// The level list: every level of the level table, the current one, the unlocked ones and the
// locked ones each with their own icon. Choosing an unlocked level starts it and closes the list;
// "Back" closes it. Only the entries in sight exist as items (see UIDynamic).

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/config/LevelData.h"
#include "game/screens/LevelUIBase.h"

class LevelItem;

class LevelUI : public LevelUIBase {
public:
    static constexpr std::string_view NAME = "LevelUI";

    // All level rows in the table's order.
    std::vector<const Assets::Config::LevelData*> LevelList;
    // The LevelItem of each list item, by the item's creation number.
    std::vector<LevelItem*> levelItems;

    void OnInitialize(Engine::Transform& uiRoot) override;
    void OnShow(UIArgs args) override;
    void OnClose() override;
    void OnDestory() override;
    // The entry of the current level; back closes the list; the focused entry is kept in sight.
    Engine::Selectable* FocusStart() const override;
    bool OnBack() override;
    void OnFocusMoved(Engine::Selectable& focused) override;
    // The entries in sight take the icons of the new language.
    void OnLanguageChange() override;
    // The list position of the current level, or -1.
    int CurrentLevelIndex() const;

private:
    void BindingBtnEvent();
    void OnBackClick();
    void OnChooseLevel(uint32_t id);
    void UpdateLevelItem2(Engine::SceneObject& item, int dataIndex, int itemIndex);
};
