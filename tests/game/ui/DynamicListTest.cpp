// UIDynamic: the cell layout and content size, recycling while scrolling a long list (never more
// items than lines kept alive), Init again with fewer entries, the missing-settings errors, and
// the mouse wheel.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/ui/widgets/Empty4Raycast.h"
#include "game/ui/widgets/UIDynamic.h"
#include "game/ui/widgets/UIDynamicAnim.h"
#include "game/ui/widgets/UIDynamicItem.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/GameUITestKit.h"

namespace GameUITest {
namespace {

using Engine::RectTransform;
using Engine::SceneObject;

class DynamicListTest : public GameUITestBase {
protected:
    static SceneObject* MakeRect(const char* name, Engine::Transform* parent) {
        return SceneObject::Create(name, parent, std::make_unique<RectTransform>());
    }
    static RectTransform& Rect(SceneObject* o) { return static_cast<RectTransform&>(o->GetTransform()); }

    // A scroll view of `view` size in the middle of the top canvas, with its viewport, its content
    // (top-left pivot) holding the list, and an inactive item template inside the content.
    UIDynamic* MakeList(UIDynamic::Arrangement arrangement, int perLine, glm::vec2 cell, glm::vec2 view,
                        int viewCount) {
        SceneObject* scrollObj = MakeRect("Scroll View", &top->GetTransform());
        Rect(scrollObj).SetSizeDelta(view);
        scroll = scrollObj->AddComponent<Engine::ScrollView>();
        scroll->Inertia = false;
        scroll->MovementType = Engine::EMovementType::Clamped;
        SceneObject* viewport = MakeRect("Viewport", &scrollObj->GetTransform());
        Rect(viewport).Stretch();
        viewport->AddComponent<Empty4Raycast>();
        SceneObject* contentObj = MakeRect("Content", &viewport->GetTransform());
        RectTransform& c = Rect(contentObj);
        c.SetAnchorMin({0, 1});
        c.SetAnchorMax({1, 1});
        c.SetPivot({0, 1});
        c.SetSizeDelta({0, 0});
        scroll->Content = &c;
        scroll->Viewport = &Rect(viewport);
        SceneObject* item = MakeRect("Item", &c);
        Rect(item).SetAnchorMin({0, 1});
        Rect(item).SetAnchorMax({0, 1});
        Rect(item).SetSizeDelta(cell);
        item->SetActive(false);

        // The list hooks itself to the scroll view when it first becomes active, after its settings.
        contentObj->SetActive(false);
        list = contentObj->AddComponent<UIDynamic>();
        list->arrangement = arrangement;
        list->maxPerLine = perLine;
        list->cellWidth = cell.x;
        list->cellHeight = cell.y;
        list->viewCount = viewCount;
        list->scrollRect = scroll;
        list->content = &c;
        list->goItemPrefab = item;
        contentObj->SetActive(true);
        list->UpdateItem2 = [this](SceneObject& node, int dataIndex, int itemIndex) {
            updates.push_back({dataIndex, itemIndex});
            (void)node;
        };
        return list;
    }

    // Items that exist under the content, parked ones included, the template not.
    int ItemNodes() const {
        int n = 0;
        for (Engine::Transform* t : list->content->Children()) n += t->GetComponent<UIDynamicItem>() ? 1 : 0;
        return n;
    }
    std::vector<int> ShownIndices() const {
        std::vector<int> out;
        for (const auto& h : list->useList())
            if (const UIDynamicItem* i = h.Get()) out.push_back(i->DataIndex);
        std::sort(out.begin(), out.end());
        return out;
    }
    UIDynamicItem* ItemShowing(int dataIndex) const {
        for (const auto& h : list->useList())
            if (UIDynamicItem* i = h.Get(); i && i->DataIndex == dataIndex) return i;
        return nullptr;
    }

    struct Update {
        int DataIndex;
        int ItemIndex;
    };
    Engine::ScrollView* scroll = nullptr;
    UIDynamic* list = nullptr;
    std::vector<Update> updates;
};

TEST_F(DynamicListTest, ThreePerLineGridOfTenEntries) {
    MakeList(UIDynamic::Arrangement::Vertical, 3, {100, 50}, {300, 100}, 5);
    list->Init(10);
    Frame();

    EXPECT_FLOAT_EQ(list->content->Size().y, 200.0f);  // 4 lines of 50
    EXPECT_FLOAT_EQ(list->MaxAnchorPos(), 100.0f);
    ASSERT_NE(ItemShowing(4), nullptr);
    const glm::vec3 p = ItemShowing(4)->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(p.x, 100.0f);
    EXPECT_FLOAT_EQ(p.y, -50.0f);
    EXPECT_EQ(ItemShowing(4)->GetSceneObject().Name(), "00004");
    EXPECT_EQ(list->useList().size(), 10u);  // 5 lines kept alive: all 4 lines

    // Horizontal: lines are columns; entry 4 of 3 per column is column 1, row 1.
    EXPECT_EQ(list->GetPosition(4), glm::vec2(100.0f, -50.0f));
    list->arrangement = UIDynamic::Arrangement::Horizontal;
    EXPECT_EQ(list->GetPosition(4), glm::vec2(100.0f, -50.0f));
    EXPECT_EQ(list->GetPosition(5), glm::vec2(100.0f, -100.0f));
}

TEST_F(DynamicListTest, ScrollingAHundredEntriesKeepsAtMostFiveItemsAndReusesParkedOnes) {
    MakeList(UIDynamic::Arrangement::Vertical, 1, {100, 50}, {100, 200}, 5);
    std::vector<std::string> parkedNames;
    std::vector<int> parkedIndices;
    list->CollectItem = [&](SceneObject& node, int dataIndex) {
        parkedNames.push_back(node.Name());
        parkedIndices.push_back(dataIndex);
    };
    list->Init(100);
    Frame();
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(list->MaxAnchorPos(), 100.0f * 50.0f - 200.0f);

    // One line down: entry 0 leaves, its item comes back for entry 5.
    UIDynamicItem* first = ItemShowing(0);
    ASSERT_NE(first, nullptr);
    const int firstItemIndex = first->ItemIndex;
    scroll->SetVerticalNormalizedPosition(1.0f - 55.0f / list->MaxAnchorPos());
    Frame();
    EXPECT_EQ(list->CurScrollPerLineIndex(), 1);
    EXPECT_EQ(ShownIndices(), (std::vector<int>{1, 2, 3, 4, 5}));
    ASSERT_EQ(parkedNames, (std::vector<std::string>{"collectItem"}));
    EXPECT_EQ(parkedIndices, (std::vector<int>{-1}));
    ASSERT_NE(ItemShowing(5), nullptr);
    EXPECT_EQ(ItemShowing(5)->ItemIndex, firstItemIndex);

    // All the way down and back up, in small steps and in jumps.
    for (float n = 1.0f; n >= 0.0f; n -= 0.013f) {
        scroll->SetVerticalNormalizedPosition(n);
        Frame();
        ASSERT_LE(ItemNodes(), 5) << n;
        ASSERT_LE(list->CreatedItemCount(), 5) << n;
    }
    scroll->SetVerticalNormalizedPosition(0.0f);
    Frame();
    // The first visible line is the last four's first; there is no fifth line left to keep.
    EXPECT_EQ(ShownIndices(), (std::vector<int>{96, 97, 98, 99}));
    scroll->SetVerticalNormalizedPosition(1.0f);
    Frame();
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list->CreatedItemCount(), 5);
    // Every item in use shows its entry at that entry's place.
    for (int d = 0; d < 5; ++d) EXPECT_FLOAT_EQ(ItemShowing(d)->GetTransform().LocalPosition().y, -50.0f * d);
}

TEST_F(DynamicListTest, InitWithFewerEntriesAtTheEndPullsBackAndUpdatesEveryVisibleItem) {
    MakeList(UIDynamic::Arrangement::Vertical, 1, {100, 50}, {100, 200}, 5);
    list->Init(100);
    Frame();
    scroll->SetVerticalNormalizedPosition(0.0f);  // the end
    Frame();
    ASSERT_EQ(ShownIndices(), (std::vector<int>{96, 97, 98, 99}));

    updates.clear();
    list->Init(20);
    Frame();
    EXPECT_FLOAT_EQ(list->content->Size().y, 1000.0f);
    EXPECT_FLOAT_EQ(list->MaxAnchorPos(), 800.0f);
    EXPECT_FLOAT_EQ(list->content->AnchoredPosition().y, 800.0f);
    EXPECT_EQ(list->CurScrollPerLineIndex(), 16);
    EXPECT_EQ(ShownIndices(), (std::vector<int>{16, 17, 18, 19}));
    std::set<int> updated;
    for (const Update& u : updates) updated.insert(u.DataIndex);
    EXPECT_EQ(updated, (std::set<int>{16, 17, 18, 19}));

    // Growing again refreshes the items in place without moving.
    updates.clear();
    list->Init(30);
    EXPECT_EQ(list->CurScrollPerLineIndex(), 16);
    EXPECT_EQ(ShownIndices(), (std::vector<int>{16, 17, 18, 19, 20}));
    EXPECT_EQ(updates.size(), 5u);
}

TEST_F(DynamicListTest, MissingSettingsAreReportedByNameAndShowNothing) {
    MakeList(UIDynamic::Arrangement::Vertical, 1, {100, 50}, {100, 200}, 5);
    list->scrollRect = nullptr;
    list->goItemPrefab = nullptr;
    Engine::LogCapture log;
    list->Init(10);
    ASSERT_EQ(log.Errors().size(), 3u);
    EXPECT_NE(log.Errors()[0].find("scrollRect, content and goItemPrefab"), std::string::npos);
    EXPECT_NE(log.Errors()[1].find("scrollRect"), std::string::npos);
    EXPECT_NE(log.Errors()[2].find("goItemPrefab"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("Content"), std::string::npos);  // the list's node
    EXPECT_TRUE(list->useList().empty());
}

TEST_F(DynamicListTest, MouseWheelOverTheListScrollsOneLinePerStep) {
    MakeList(UIDynamic::Arrangement::Vertical, 1, {100, 50}, {100, 200}, 5);
    list->Init(100);
    Frame();
    const glm::vec2 over = Rect(&scroll->GetSceneObject()).WorldRect().Center();
    MouseMove(over);
    Engine::Input::QueueScroll(-3.0f);  // towards the user: down the list
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(list->content->AnchoredPosition().y, 150.0f);
    EXPECT_EQ(list->CurScrollPerLineIndex(), 3);
    Engine::Input::QueueScroll(10.0f);  // back past the start stops there
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(list->content->AnchoredPosition().y, 0.0f);
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(DynamicListTest, JumpAndSmoothScrollBringAnEntryIntoSight) {
    MakeList(UIDynamic::Arrangement::Vertical, 1, {100, 50}, {100, 200}, 5);
    list->Init(100);
    Frame();
    // Line 40 centred: its middle (40.5 lines down) at the viewport's middle.
    list->JumpToIndex(40);
    Frame();
    EXPECT_FLOAT_EQ(list->content->AnchoredPosition().y, 40.5f * 50.0f - 100.0f);
    EXPECT_EQ(list->CurScrollPerLineIndex(), 38);

    // In sight (lines 39 to 42 are inside): no scrolling, the callback still comes when time is up.
    std::vector<std::string> called;
    list->SetIndexInSightSmoothly(41, 0.5f,
                                  [&](Engine::SceneObject& item) { called.push_back(item.Name()); });
    const float before = list->content->AnchoredPosition().y;
    RunFor(0.4f);
    EXPECT_TRUE(called.empty());
    RunFor(0.2f);
    EXPECT_EQ(called, (std::vector<std::string>{"00041"}));
    EXPECT_FLOAT_EQ(list->content->AnchoredPosition().y, before);

    // Out of sight further down: it ends at the bottom of the viewport.
    called.clear();
    list->SetIndexInSightSmoothly(70, 0.5f,
                                  [&](Engine::SceneObject& item) { called.push_back(item.Name()); });
    RunFor(0.7f);
    EXPECT_NEAR(list->content->AnchoredPosition().y, 71.0f * 50.0f - 200.0f, 0.5f);
    EXPECT_EQ(called, (std::vector<std::string>{"00070"}));

    // A disabled animation drops its pending callback.
    called.clear();
    list->SetIndexInSightSmoothly(10, 0.5f,
                                  [&](Engine::SceneObject& item) { called.push_back(item.Name()); });
    list->GetComponent<UIDynamicAnim>()->SetEnabled(false);
    RunFor(0.7f);
    EXPECT_TRUE(called.empty());
}

TEST_F(DynamicListTest, HorizontalListKeepsItsContentBetweenTheEndAndTheStart) {
    MakeList(UIDynamic::Arrangement::Horizontal, 2, {50, 50}, {200, 100}, 6);
    list->Init(40);  // 20 columns of 2
    Frame();
    EXPECT_FLOAT_EQ(list->content->Size().x, 1000.0f);
    EXPECT_FLOAT_EQ(list->MaxAnchorPos(), -800.0f);
    scroll->SetHorizontalNormalizedPosition(1.0f);  // the end
    Frame();
    EXPECT_FLOAT_EQ(list->content->AnchoredPosition().x, -800.0f);
    EXPECT_EQ(list->CurScrollPerLineIndex(), 16);

    // Fewer entries: the content comes back to the new end, not past the start.
    list->Init(10);
    Frame();
    EXPECT_FLOAT_EQ(list->MaxAnchorPos(), -50.0f);
    EXPECT_FLOAT_EQ(list->content->AnchoredPosition().x, -50.0f);
    EXPECT_EQ(list->CurScrollPerLineIndex(), 1);
    EXPECT_EQ(ShownIndices(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));

    list->JumpToIndex(0);
    Frame();
    EXPECT_FLOAT_EQ(list->content->AnchoredPosition().x, 0.0f);
}

TEST_F(DynamicListTest, ScrollingOnceWarmAllocatesNothing) {
    MakeList(UIDynamic::Arrangement::Vertical, 1, {100, 50}, {100, 200}, 5);
    list->UpdateItem2 = [](SceneObject&, int, int) {};
    list->Init(100);
    Frame();
    const auto sweep = [this] {
        for (float n = 1.0f; n >= 0.0f; n -= 0.01f) {
            scroll->SetVerticalNormalizedPosition(n);
            Frame();
        }
        for (float n = 0.0f; n <= 1.0f; n += 0.01f) {
            scroll->SetVerticalNormalizedPosition(n);
            Frame();
        }
    };
    sweep();  // warm: every item made, every buffer at its size
    const Gobble::Test::AllocScope scope;
    sweep();
    EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
}  // namespace GameUITest
