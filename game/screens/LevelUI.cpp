/*
 * Splits the level table into pages by sea and shows one page at a time in a single reused list.
 * OnInitialize loads the rows, keeps the template's colours and builds the pages; ShowPage then
 * sets _page and redraws everything that depends on it. The arrows and the pager both go through
 * TurnPage to reach it. The list works with positions inside the page, which UpdateLevelItem2
 * turns into rows of LevelList by adding the page's First. A chosen level comes back as a message
 * from its item, heard only between OnShow and OnClose.
 */
#include "game/screens/LevelUI.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/config/ConfigManger.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelControlBase.h"
#include "game/flow/LevelManager.h"
#include "game/formatter/StringFormatter.h"
#include "game/screens/LevelItem.h"
#include "game/screens/ScreenNavigation.h"
#include "game/ui/UIManager.h"
#include "game/ui/Utf16.h"
#include "game/ui/widgets/Gradient.h"
#include "game/ui/widgets/UIButton.h"

using Extend::Event::MessageCenter;
using Extend::Event::MessageID;

namespace {
// The nodes LevelUIBase finds in its template (--validate checks the same table).
const UIBinding kLevelUIBaseBindings[] = {
    UIBind<&LevelUIBase::Btn_Back>("Back"),
    UIBind<&LevelUIBase::UIDynamic_Content>("Scroll View/Viewport/Content"),
    UIBind<&LevelUIBase::Tran_List>("Scroll View"),
    UIBind<&LevelUIBase::Pager_Panel>("Panel"),
    UIBind<&LevelUIBase::Gradient_Panel>("Panel"),
    UIBind<&LevelUIBase::Img_Shade>("Shade"),
    UIBind<&LevelUIBase::Txt_Sea>("Sea"),
    UIBind<&LevelUIBase::Btn_PrevPage>("PrevPage"),
    UIBind<&LevelUIBase::Btn_NextPage>("NextPage"),
    UIBind<&LevelUIBase::Tran_Locked>("Locked"),
    UIBind<&LevelUIBase::Txt_Locked>("Locked/Text"),
    UIBind<&LevelUIBase::Tran_Pages>("Pages"),
    // The page dots, found by the view as it lays them out ("Dot" and the page's number).
    UINeed<Engine::Image>("Pages/Dot1"),
    UINeed<Engine::Image>("Pages/Dot2"),
    UINeed<Engine::Image>("Pages/Dot3"),
    UINeed<Engine::Image>("Pages/Dot4"),
    UINeed<Engine::Image>("Pages/Dot5"),
    UINeed<Engine::Image>("Pages/Dot6"),
    UINeed<Engine::Image>("Pages/Dot7"),
    UINeed<Engine::Image>("Pages/Dot8"),
};

constexpr float kDotGap = 44.0f;  // between page dots' centres
constexpr float kCurrentDotScale = 1.35f;
constexpr const char* kTurnSound = "btn1";
const Engine::Color kLockedGrey{0.55f, 0.58f, 0.64f, 1.0f};
constexpr float kLockedGreying = 0.6f;  // a locked sea's colour this far toward grey

// Null without a level manager: no page then counts as locked and CurrentLevelIndex gives -1.
const GameLogic::LevelControlBase* NormalControl() {
    const LevelManager* lm = LevelManager::Instance();
    return lm ? lm->LevelCtrl_Nor.get() : nullptr;
}

// Alpha is blended explicitly by the same t as the colour, so it does not depend on what Lerp does
// with it.
Engine::Color Mix(const Engine::Color& a, const Engine::Color& b, float t) {
    return Engine::Color::Lerp(a, b, t).WithAlpha(a.A + (b.A - a.A) * t);
}

// Accepts null, so callers can pass a handle's Get() directly, and leaves an object alone that
// already has the wanted state of its own.
void SetActive(Engine::Transform* t, bool on) {
    if (t && t->GetSceneObject().ActiveSelf() != on) t->GetSceneObject().SetActive(on);
}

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
    // Set before any page is shown, so the list already has it when ShowPage gives it a count.
    if (UIDynamic* list = UIDynamic_Content.Get())
        list->UpdateItem2 = [this](Engine::SceneObject& item, int dataIndex, int itemIndex) {
            UpdateLevelItem2(item, dataIndex, itemIndex);
        };
    // One empty slot per level; UpdateLevelItem2 fills a slot the first time its item is used, so
    // readers of levelItems must expect nulls.
    levelItems.assign(LevelList.size(), nullptr);
    // The template's colours are read here, before ShowPageColours first overwrites them; a page
    // without a sea colour gets them back.
    if (const Engine::Image* shade = Img_Shade.Get()) _shadeColour = shade->GetColor();
    if (const Gradient* g = Gradient_Panel.Get())
        _gradientTop = g->topColor, _gradientBottom = g->bottomColor;
    // Needs LevelList filled. It leaves at least one page, which the code indexing _pages by _page
    // relies on.
    BuildPages();
}

void LevelUI::BindingBtnEvent() {
    if (UIButton* b = Btn_Back.Get()) b->OnClick.AddListener([this] { OnBackClick(); });
    if (UIButton* b = Btn_PrevPage.Get()) b->OnClick.AddListener([this] { TurnPage(-1); });
    if (UIButton* b = Btn_NextPage.Get()) b->OnClick.AddListener([this] { TurnPage(+1); });
    if (UIPager* pager = Pager_Panel.Get())
        pager->OnTurn = [this](int direction, UIPager::ESource source) { OnPagerTurn(direction, source); };
}

// Null for an index past the end, which also covers the first row of an empty page.
const Assets::Config::LevelData* LevelUI::Row(const std::vector<const Assets::Config::LevelData*>& list,
                                              size_t index) {
    return index < list.size() ? list[index] : nullptr;
}

// Starts a new page whenever the sea differs from that of the row before. Rows with seas none,
// none, A, A, A, B give pages with First 0, 2, 5 and Count 2, 3, 1. Only neighbouring rows are
// joined, so the table's order decides the pages; a null row counts as having no sea.
void LevelUI::BuildPages() {
    _pages.clear();
    const ConfigManger& config = ConfigManger::Instance();
    for (size_t i = 0; i < LevelList.size(); ++i) {
        const Assets::Config::LevelData* row = LevelList[i];
        const Assets::Config::SeaData* sea = row ? config.SeaOfLevel(row->ID) : nullptr;
        if (_pages.empty() || _pages.back().Sea != sea) _pages.push_back({sea, i, 0});
        ++_pages.back().Count;
    }
    // An empty level table still gets one page, with no sea and no entries.
    if (_pages.empty()) _pages.push_back({});
}

// Finds the page whose range holds the entry: with a page of First 2 and Count 3, entries 2 to 4
// belong to it. An entry of -1 or past the last row gives page 0, so the list can open without a
// current level.
int LevelUI::PageOfEntry(int entry) const {
    for (size_t p = 0; p < _pages.size(); ++p)
        if (entry >= 0 && static_cast<size_t>(entry) >= _pages[p].First &&
            static_cast<size_t>(entry) < _pages[p].First + _pages[p].Count)
            return static_cast<int>(p);
    return 0;
}

// Only the sea's first level decides. An index out of range gives false, as does a missing level
// control.
bool LevelUI::IsPageLocked(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _pages.size()) return false;
    const Page& page = _pages[static_cast<size_t>(index)];
    const Assets::Config::LevelData* first = Row(LevelList, page.First);
    const GameLogic::LevelControlBase* control = NormalControl();
    // A page without a sea (the levels before every sea) is never locked as a whole.
    return page.Sea && first && page.Count > 0 && control && !control->IsLevelUnlock(first->ID);
}

void LevelUI::OnShow(UIArgs /*args*/) {
    _chooseHeard.Reset();
    _chooseHeard = MessageCenter::Join(MessageID::UI_LEVEL_CHOOSE_LV,
                                       Extend::Event::MakeCallback<&LevelUI::OnChooseLevel>(this));
    // The list opens on the page of the level the player is at, with that level in sight.
    const int current = CurrentLevelIndex();
    ShowPage(PageOfEntry(current));
    // The list counts within the page, so the page's First is taken off: entry 4 on a page
    // starting at 2 is position 2. This comes after ShowPage, which puts the list back to its top.
    if (UIDynamic* list = UIDynamic_Content.Get(); list && current >= 0 && PageOfEntry(current) == _page)
        list->JumpToIndex(current - static_cast<int>(_pages[static_cast<size_t>(_page)].First));
}

void LevelUI::ShowPage(int index) {
    // Set before anything else, because UpdateLevelItem2 and the Show methods below find their
    // page through _page. The clamp needs at least one page, which BuildPages provides.
    _page = std::clamp(index, 0, static_cast<int>(_pages.size()) - 1);
    const Page& page = _pages[static_cast<size_t>(_page)];
    const bool locked = IsPageLocked(_page);
    SetActive(Tran_List.Get(), !locked);
    SetActive(Tran_Locked.Get(), locked);
    // A locked page leaves the hidden list as it was, so levelItems may still hold rows of the
    // page shown before.
    if (UIDynamic* list = UIDynamic_Content.Get(); list && !locked) {
        list->Init(static_cast<int>(page.Count));
        list->JumpToIndex(0);
    }
    // Each arrow shows only when there is a page on its side: of three pages, the first has no
    // previous arrow and the last no next one.
    if (UIButton* prev = Btn_PrevPage.Get()) SetActive(&prev->GetTransform(), _page > 0);
    if (UIButton* next = Btn_NextPage.Get())
        SetActive(&next->GetTransform(), static_cast<size_t>(_page) + 1 < _pages.size());
    ShowPageTexts();
    ShowPageColours(locked);
    ShowDots();
}

// Any negative direction goes one page back, anything else one page on. Past an end it returns
// false and changes nothing, which OnPagerTurn uses to stay silent.
bool LevelUI::TurnPage(int direction) {
    const int to = _page + (direction < 0 ? -1 : 1);
    if (to < 0 || static_cast<size_t>(to) >= _pages.size()) return false;
    Engine::FocusNavigator& nav = Engine::FocusNavigator::Current();
    ShowPage(to);
    // A focus left on an arrow that went away, or nowhere, goes to the new page's first choice; one
    // on an entry or a remaining arrow stays where the player put it.
    const Engine::Selectable* focused = nav.Focused();
    // Checked after ShowPage, since that is what may have hidden the focused arrow or entry.
    if (focused && !Engine::FocusNavigator::IsCandidate(*focused))
        if (Engine::Selectable* start = FocusStart()) nav.Select(start);
    return true;
}

void LevelUI::OnPagerTurn(int direction, UIPager::ESource source) {
    // Only the list on top turns: not under the options, not behind a card.
    if (ScreenNavigation::FindTopView().View != this) return;
    // A page long enough to scroll keeps the wheel for its own lines.
    if (source == UIPager::ESource::Wheel)
        if (const UIDynamic* list = UIDynamic_Content.Get(); list && list->MaxAnchorPos() > 0.0f) return;
    // The sound plays only if the page really turned. Arrow clicks call TurnPage directly and do
    // not pass here.
    if (TurnPage(direction))
        if (SoundManager* sm = SoundManager::Instance()) sm->PlayOneShot(kTurnSound, 1);
}

void LevelUI::ShowPageTexts() {
    const Page& page = _pages[static_cast<size_t>(_page)];
    const ConfigManger& config = ConfigManger::Instance();
    if (Engine::Text* sea = Txt_Sea.Get()) {
        // A page without a sea hides the name instead of leaving the last sea's name standing.
        SetActive(&sea->GetTransform(), page.Sea != nullptr);
        if (page.Sea) sea->SetText(config.GetTextContent(page.Sea->NameTextID));
    }
    Engine::Text* locked = Txt_Locked.Get();
    const Assets::Config::LevelData* first = Row(LevelList, page.First);
    // The locked text is written only for a locked page; on an open page its node is hidden by
    // ShowPage.
    if (!locked || !first || !IsPageLocked(_page)) return;
    const std::string& fmt = config.GetTextContent(LockedTextID);
    // The number shown is the first level's id less one: a sea starting at level 13 asks for level
    // 12.
    const int32_t before = static_cast<int32_t>(first->ID) - 1;
    // The format comes from the text table, so a bad placeholder may throw; the raw text is then
    // shown and the error logged, and the page still opens.
    try {
        locked->SetText(
            GameLogic::Utf16::ToUtf8(StringFormatter::Format(GameLogic::Utf16::FromUtf8(fmt), before)));
    } catch (const std::exception& e) {
        Engine::Log::Error("LevelUI: locked-page text \"" + fmt + "\": " + e.what());
        locked->SetText(fmt);
    }
}

// Tints the panel, the shade and the sea's name from one colour. The template's own panel and
// shade colours are used only when the page has no sea colour and is not locked.
void LevelUI::ShowPageColours(bool locked) {
    const Page& page = _pages[static_cast<size_t>(_page)];
    Engine::Color sea = kLockedGrey;
    const bool coloured = page.Sea && page.Sea->ColorValue(sea);
    // A locked sea keeps its colours, greyed: what waits is seen, and that it waits.
    if (locked) sea = Mix(sea, kLockedGrey, kLockedGreying);
    const Engine::Color white = Engine::Color::White();
    const Engine::Color black(0.0f, 0.0f, 0.0f, 1.0f);
    if (Gradient* g = Gradient_Panel.Get()) {
        // The second colour's share grows downward: a pure red sea gives a top of (1, 0.85, 0.85)
        // and a bottom of (1, 0.45, 0.45).
        g->topColor = coloured || locked ? Mix(white, sea, 0.15f) : _gradientTop;
        g->bottomColor = coloured || locked ? Mix(white, sea, 0.55f) : _gradientBottom;
    }
    if (Engine::Image* shade = Img_Shade.Get())
        shade->SetColor(coloured || locked ? Mix(sea, black, 0.55f).WithAlpha(_shadeColour.A) : _shadeColour);
    if (Engine::Text* name = Txt_Sea.Get()) name->SetColor(Mix(sea, black, 0.3f));
}

void LevelUI::ShowDots() {
    Engine::Transform* dots = Tran_Pages.Get();
    if (!dots) return;
    // The template holds MaxDots dots, so more pages than that get no further dots. It is at least
    // 1, so n - 1 below cannot wrap around.
    const size_t n = std::min(_pages.size(), MaxDots);
    // One page needs no dots.
    SetActive(dots, n > 1);
    Engine::Color sea = kLockedGrey;
    const Page& page = _pages[static_cast<size_t>(_page)];
    if (page.Sea) page.Sea->ColorValue(sea);
    if (IsPageLocked(_page)) sea = Mix(sea, kLockedGrey, kLockedGreying);
    for (size_t i = 0; i < MaxDots; ++i) {
        // Dots are looked up by name, counted from 1, and a missing one is skipped. Those beyond n
        // are switched off.
        Engine::Transform* dot = dots->Find("Dot" + std::to_string(i + 1));
        if (!dot) continue;
        SetActive(dot, i < n);
        if (i >= n) continue;
        const bool current = static_cast<int>(i) == _page;
        // Centres the row on its parent: three dots lie at -44, 0 and 44, two at -22 and 22.
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(dot))
            rect->SetAnchoredPosition(
                {(static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * kDotGap, 0.0f});
        dot->SetLocalScale(glm::vec3(current ? kCurrentDotScale : 1.0f));
        if (Engine::Image* img = dot->GetComponent<Engine::Image>())
            img->SetColor(current ? sea : Engine::Color(1.0f, 1.0f, 1.0f, 0.8f));
    }
}

// Compares ids, and gives a position in the whole LevelList, not in a page. It is -1 when no row
// has the current level's id; OnShow then opens the first page without a jump.
int LevelUI::CurrentLevelIndex() const {
    const GameLogic::LevelControlBase* control = NormalControl();
    if (!control) return -1;
    for (size_t i = 0; i < LevelList.size(); ++i)
        if (LevelList[i] && LevelList[i]->ID == control->CurLvID()) return static_cast<int>(i);
    return -1;
}

Engine::Selectable* LevelUI::FocusStart() const {
    if (IsPageLocked(_page)) {
        // Nothing to choose on a locked page: the way back to an open one.
        if (UIButton* prev = Btn_PrevPage.Get(); prev && prev->GetSceneObject().ActiveSelf()) return prev;
        return Btn_Back.Get();
    }
    // The slots follow the order in which items were made, not the levels, so the lowest id is
    // searched for: with 7 and 5 passed and 8 locked, the focus goes to 5. The current level wins
    // at once wherever it is found.
    const LevelItem* first = nullptr;
    for (const LevelItem* item : levelItems) {
        // Skips empty slots and items that are not active, whose rows may be left from another
        // page.
        if (!item || !item->IsActiveAndEnabled() || !item->CurData) continue;
        if (item->IconState() == GameLogic::ELevelIconState::Current) return item->Btn_Icon.Get();
        if (item->IconState() != GameLogic::ELevelIconState::Lock &&
            (!first || item->CurData->ID < first->CurData->ID))
            first = item;
    }
    return first ? first->Btn_Icon.Get() : nullptr;  // nullptr: the list has not made its entries yet
}

bool LevelUI::OnBack() {
    OnBackClick();
    return true;
}

void LevelUI::OnFocusMoved(Engine::Selectable& focused) {
    UIDynamic* list = UIDynamic_Content.Get();
    if (!list) return;
    const Page& page = _pages[static_cast<size_t>(_page)];
    // Finds the item whose button has the focus, then its row's position within the page, because
    // the list scrolls by that position and not by the item's slot. A focus on an arrow or "Back"
    // matches no item and scrolls nothing.
    for (const LevelItem* item : levelItems) {
        if (!item || item->Btn_Icon.Get() != &focused || !item->CurData) continue;
        for (size_t i = 0; i < page.Count; ++i)
            if (Row(LevelList, page.First + i) == item->CurData)
                list->SetIndexInSightSmoothly(static_cast<int>(i), 0.2f);
        return;
    }
}

void LevelUI::OnLanguageChange() {
    ShowPageTexts();
    // Giving each item its own row again makes it fetch its icon sprite anew; page and scroll
    // position stay as they are.
    for (LevelItem* item : levelItems)
        if (item && item->CurData) item->InitItem(item->CurData);
}

// Once closed, the list no longer hears level choices. OnDestory does the same, so the callback
// does not outlive the view.
void LevelUI::OnClose() { _chooseHeard.Reset(); }

void LevelUI::OnDestory() { OnClose(); }

void LevelUI::OnBackClick() { UIManager::Instance().CloseGameUI(NAME); }

// Any item's click arrives here through the message, so the list needs no link to the single
// buttons. The level is chosen first, then the list closes.
void LevelUI::OnChooseLevel(uint32_t id) {
    GameManager::Instance().ChooseLevelToStart(id);
    UIManager::Instance().CloseGameUI(NAME);
}

// Puts a row on an item as the list brings it into sight. dataIndex counts within the page: with
// First 2, dataIndex 1 is LevelList[3]. itemIndex names the reused item and so its slot. A
// dataIndex outside the page's Count is ignored.
void LevelUI::UpdateLevelItem2(Engine::SceneObject& item, int dataIndex, int itemIndex) {
    const Page& page = _pages[static_cast<size_t>(_page)];
    if (dataIndex < 0 || static_cast<size_t>(dataIndex) >= page.Count || itemIndex < 0) return;
    // Items are made only for lines in sight, so there are never more than entries; a list
    // template with more items than levels still gets a slot for each.
    if (static_cast<size_t>(itemIndex) >= levelItems.size())
        levelItems.resize(static_cast<size_t>(itemIndex) + 1);
    // The reference is taken after the resize, which may move the vector's storage.
    LevelItem*& slot = levelItems[static_cast<size_t>(itemIndex)];
    // The component is looked up only while the slot is empty; later calls for the same item just
    // give it a new row.
    if (!slot) slot = item.GetComponent<LevelItem>();
    if (slot) slot->InitItem(Row(LevelList, page.First + static_cast<size_t>(dataIndex)));
}
