#pragma once
// A scrolling list that keeps only the visible items alive. It sits on the content node of a
// scroll view and lays items out in lines of `maxPerLine` cells: lines run downwards in the
// vertical arrangement, rightwards in the horizontal one. Only `viewCount` lines of items exist at
// a time; an item scrolled out of them is parked (renamed "collectItem", moved outside the first
// cell and deactivated) and taken again for the next entry that scrolls in, so scrolling a long
// list makes no new items. Items are refreshed only when the first visible line changes.
//
// The user sets the callbacks and calls Init(count) whenever the number of entries changes; every
// visible item then gets UpdateItem(node, dataIndex) and UpdateItem2(node, dataIndex, itemIndex).
// A mouse wheel step over the scroll view moves the list by one line.
//
// Horizontal arrangement: the content's x runs from 0 at the start down to MaxAnchorPos (0 or
// below) at the end, and the horizontal normalized position from 0 at the start to 1 at the end;
// shrinking, jumping and smooth scrolling keep to those bounds as the vertical ones do.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace Engine {
class ScrollView;
class RectTransform;
class SceneObject;
}  // namespace Engine
class UIDynamicItem;
class UIDynamicAnim;

class UIDynamic : public Engine::Component {
public:
    enum class Arrangement : int32_t { Horizontal = 0, Vertical = 1 };

    static constexpr const char* CollectItemName = "collectItem";
    static constexpr const char* AddChildError =
        "异常。UIWarpContent addChild(goPrefab = null  || parent = null)";

    Arrangement arrangement = Arrangement::Horizontal;
    int32_t maxPerLine = 1;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    float widthSpace = 0.0f;
    float hegithSpace = 0.0f;
    int32_t viewCount = 5;
    Engine::Handle<Engine::ScrollView> scrollRect;
    Engine::Handle<Engine::RectTransform> content;
    Engine::Handle<Engine::SceneObject> goItemPrefab;

    std::function<void(Engine::SceneObject& item, int dataIndex)> UpdateItem;
    std::function<void(Engine::SceneObject& item, int dataIndex, int itemIndex)> UpdateItem2;
    std::function<void(Engine::SceneObject& item, int dataIndex)> CollectItem;

    // Sets the number of entries and refreshes the visible items; see the class comment.
    void Init(int count);
    // Vertical: centres the line of `index` in the viewport as far as the content allows.
    void JumpToIndex(int index);
    // Scrolls `index` into sight over `duration` seconds; then `callback(item)` if an item shows it.
    void SetIndexInSightSmoothly(int index, float duration,
                                 std::function<void(Engine::SceneObject& item)> callback = {});
    int GetCurScrollPerLineIndex() const;

    const std::vector<Engine::Handle<UIDynamicItem>>& useList() const { return _listItem; }
    size_t ParkedCount() const { return _unUseItem.size(); }
    int32_t DataCount() const { return _dataCount; }
    int32_t CurScrollPerLineIndex() const { return _curScrollPerLineIndex; }
    int32_t CreatedItemCount() const { return _itemIndex; }
    Engine::RectTransform* scrollRectTrans() const;
    float MaxAnchorPos() const { return _maxAnchorPos; }
    // Where the item of data index `i` sits in the content's space (its top-left corner).
    glm::vec2 GetPosition(int i) const;
    // The size of one line along the scrolling direction, gap included.
    float LineStep() const;
    // The size of the viewport along the scrolling direction.
    float ViewSize() const;

    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

    static void RegisterType();

private:
    void OnScrollChanged(glm::vec2 normalized);
    void UpdateRectSize();
    void SetUpdateRectItem(int line, bool force);
    void CreateItem(int dataIndex);
    void ParkItem(size_t listIndex);
    Engine::SceneObject* AddChild(Engine::SceneObject* prefab, Engine::Transform* parent);
    void PlaceItem(Engine::SceneObject& item, int dataIndex) const;
    void RefreshItem(UIDynamicItem& item);
    std::string NodePath() const;

    int32_t _dataCount = 0;
    int32_t _curScrollPerLineIndex = -1;
    std::vector<Engine::Handle<UIDynamicItem>> _listItem;
    // Parked items, oldest first. A vector rather than a queue: it keeps its storage while items
    // go round, so scrolling allocates nothing (it never holds more than the lines kept alive).
    std::vector<Engine::Handle<UIDynamicItem>> _unUseItem;
    int32_t _itemIndex = 0;
    float _maxAnchorPos = 0.0f;
    mutable Engine::Handle<Engine::RectTransform> _scrollRectTrans;
    Engine::Handle<UIDynamicAnim> _dynamicAnim;
    Engine::Subscription _scroll;  // the scroll view's moves
    char _nameBuffer[16] = {};
};
