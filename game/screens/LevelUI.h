#pragma once
// The level list, a page per sea: every level of the level table, the current one, the unlocked
// ones and the locked ones each with their own icon, a passed one with the stars its best win
// earned. Choosing an unlocked level starts it and closes the list; "Back" closes it. Only the
// entries in sight exist as items (see UIDynamic).
//
// Pages: the levels of each sea of the sea table (Config/SeaData.json) make a page, in the table's
// order of levels, under the sea's name and in its colour; levels before every sea, or all of them
// without a sea table, make a page of their own. The list opens on the page of the current level.
// A sea whose first level is still locked shows a locked page instead of its levels: a lock and
// "Win level N to open", N the level before the sea's first. The pages turn with the arrows beside
// them (a click, or the keyboard's and pad's focus moved onto one and pressed), a swipe across the
// panel, the wheel over it (unless the page's list is long enough to scroll with it) and the pad's
// shoulders, while the list is the view on top; past the first and the last page nothing turns.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subscription.h"
#include "game/config/LevelData.h"
#include "game/config/SeaData.h"
#include "game/screens/LevelUIBase.h"

class LevelItem;

class LevelUI : public LevelUIBase {
public:
    static constexpr std::string_view NAME = "LevelUI";
    static constexpr int32_t LockedTextID = 91;  // "Win level {0} to open"
    static constexpr size_t MaxDots = 8;         // page dots the template holds

    struct Page {
        const Assets::Config::SeaData* Sea = nullptr;  // none: levels before every sea
        size_t First = 0;                              // its first entry in LevelList
        size_t Count = 0;
    };

    // All level rows in the table's order.
    std::vector<const Assets::Config::LevelData*> LevelList;
    // The LevelItem of each list item, by the item's creation number.
    std::vector<LevelItem*> levelItems;

    void OnInitialize(Engine::Transform& uiRoot) override;
    void OnShow(UIArgs args) override;
    void OnClose() override;
    void OnDestory() override;
    // The entry of the current level if this page has it, else its first open entry (on a locked
    // page an arrow); back closes the list; the focused entry is kept in sight.
    Engine::Selectable* FocusStart() const override;
    bool OnBack() override;
    void OnFocusMoved(Engine::Selectable& focused) override;
    // The page's texts and the entries in sight in the new language.
    void OnLanguageChange() override;
    // The list position of the current level, or -1.
    int CurrentLevelIndex() const;

    const std::vector<Page>& Pages() const { return _pages; }
    int CurrentPage() const { return _page; }
    // Whether page `index` is locked: its sea's first level is not open yet.
    bool IsPageLocked(int index) const;
    // Shows page `index` (clamped to the pages there are).
    void ShowPage(int index);
    // Turns by one page back (-1) or on (+1); false past either end.
    bool TurnPage(int direction);

private:
    void BindingBtnEvent();
    void OnBackClick();
    void OnChooseLevel(uint32_t id);
    void OnPagerTurn(int direction, UIPager::ESource source);
    void UpdateLevelItem2(Engine::SceneObject& item, int dataIndex, int itemIndex);
    void BuildPages();
    int PageOfEntry(int entry) const;
    void ShowPageTexts();
    void ShowPageColours(bool locked);
    void ShowDots();
    static const Assets::Config::LevelData* Row(const std::vector<const Assets::Config::LevelData*>& list,
                                                size_t index);

    std::vector<Page> _pages;
    int _page = 0;
    Engine::Color _shadeColour;  // the template's, for a page without a sea
    Engine::Color _gradientTop, _gradientBottom;
    Engine::Subscription _chooseHeard;  // the items' level choices, while shown
};
