/*
 * Runs a scrolling list on a small set of reused item nodes. Init stores the entry count, sizes
 * the content through UpdateRectSize and calls SetUpdateRectItem, which parks the items outside
 * the window of live lines and fills the gaps with CreateItem. Moves of the scroll view reach the
 * same function through OnScrollChanged once the first line differs. _curScrollPerLineIndex stays
 * -1 until Init first succeeds, and scroll and wheel input is ignored before that. _maxAnchorPos,
 * set by UpdateRectSize, is the shared scroll bound: zero or above when vertical, zero or below
 * when horizontal.
 */
#include "game/ui/widgets/UIDynamic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/ui/widgets/UIDynamicAnim.h"
#include "game/ui/widgets/UIDynamicItem.h"

namespace {

// Integer division and remainder that truncate toward zero, as the item layout is defined.
int Div(int a, int b) { return b != 0 ? a / b : 0; }
// The remainder keeps the sign of `a`, so Mod(-1, 3) is -1; GetPosition relies on this for index
// -1.
int Mod(int a, int b) { return b != 0 ? a % b : 0; }

}  // namespace

std::string UIDynamic::NodePath() const { return GetSceneObject().Path(); }

// Looked up on first use and kept in a mutable handle; while the lookup finds nothing the result
// is null and the next call tries again.
Engine::RectTransform* UIDynamic::scrollRectTrans() const {
    if (!_scrollRectTrans) {
        if (Engine::ScrollView* view = scrollRect.Get())
            _scrollRectTrans = dynamic_cast<Engine::RectTransform*>(&view->GetTransform());
    }
    return _scrollRectTrans.Get();
}

float UIDynamic::LineStep() const {
    return arrangement == Arrangement::Vertical ? cellHeight + hegithSpace : cellWidth + widthSpace;
}

float UIDynamic::ViewSize() const {
    const Engine::RectTransform* view = scrollRectTrans();
    if (!view) return 0.0f;
    const glm::vec2 size = view->Size();
    return arrangement == Arrangement::Vertical ? size.y : size.x;
}

// Lines are rows when vertical and columns when horizontal, and y is negated because rows go down
// from the content's top. With maxPerLine 3, vertical index 7 is row 2, column 1; index -1 is row
// 0, column -1, one cell left of the first.
glm::vec2 UIDynamic::GetPosition(int i) const {
    int row = 0;
    int column = 0;
    switch (arrangement) {
        case Arrangement::Vertical:
            row = Div(i, maxPerLine);
            column = Mod(i, maxPerLine);
            break;
        case Arrangement::Horizontal:
            column = Div(i, maxPerLine);
            row = Mod(i, maxPerLine);
            break;
        default:
            return glm::vec2(0.0f);
    }
    return {static_cast<float>(column) * (cellWidth + widthSpace),
            -static_cast<float>(row) * (cellHeight + hegithSpace)};
}

void UIDynamic::OnCreated() {
    if (Engine::ScrollView* view = scrollRect.Get())
        _scroll = view->OnValueChanged.Join([this](glm::vec2 n) { OnScrollChanged(n); });
    // A template kept inside the list waits outside the first cell, where no item goes.
    if (Engine::SceneObject* prefab = goItemPrefab.Get()) {
        for (Engine::Transform* t = prefab->GetTransform().Parent(); t; t = t->Parent()) {
            if (t != &GetTransform()) continue;
            PlaceItem(*prefab, -1);
            break;
        }
    }
}

void UIDynamic::OnDestroyed() {
    // The subscription calls back into this object, so it must not outlast it.
    _scroll.Reset();
    _listItem.clear();
    _unUseItem.clear();
    scrollRect = nullptr;
    content = nullptr;
    goItemPrefab = nullptr;
    _scrollRectTrans = nullptr;
}

void UIDynamic::OnFrame() {
    // The wheel moves the list one line per step while the pointer is over the scroll view.
    const float steps = Engine::Input::ScrollDelta();
    if (steps == 0.0f || _curScrollPerLineIndex < 0) return;
    Engine::ScrollView* view = scrollRect.Get();
    Engine::RectTransform* rect = content.Get();
    Engine::RectTransform* viewRect = scrollRectTrans();
    if (!view || !rect || !viewRect || !viewRect->Contains(Engine::Input::PointerPosition())) return;
    const float step = LineStep();
    if (arrangement == Arrangement::Vertical) {
        if (_maxAnchorPos <= 0.0f) return;
        // Away from the user scrolls back toward the first line.
        const float y = std::clamp(rect->AnchoredPosition().y - steps * step, 0.0f, _maxAnchorPos);
        view->StopMovement();
        view->SetVerticalNormalizedPosition(1.0f - y / _maxAnchorPos);
    } else if (arrangement == Arrangement::Horizontal) {
        if (_maxAnchorPos >= 0.0f) return;
        // The sign is opposite to the vertical case because x falls from 0 to the bound; a
        // positive step still leads back to the first line.
        const float x = std::clamp(rect->AnchoredPosition().x + steps * step, _maxAnchorPos, 0.0f);
        view->StopMovement();
        view->SetHorizontalNormalizedPosition(x / _maxAnchorPos);
    }
}

void UIDynamic::OnScrollChanged(glm::vec2 /*normalized*/) {
    if (_curScrollPerLineIndex < 0) return;
    const int line = GetCurScrollPerLineIndex();
    if (line != _curScrollPerLineIndex) SetUpdateRectItem(line, false);
}

int UIDynamic::GetCurScrollPerLineIndex() const {
    const Engine::RectTransform* rect = content.Get();
    if (!rect) return 0;
    const float step = LineStep();
    if (step <= 0.0f) return 0;
    switch (arrangement) {
        case Arrangement::Vertical: {
            const float y = std::clamp(rect->AnchoredPosition().y, 0.0f, std::max(_maxAnchorPos, 0.0f));
            return static_cast<int>(std::floor(y / step));
        }
        case Arrangement::Horizontal: {
            const float x = std::clamp(rect->AnchoredPosition().x, std::min(_maxAnchorPos, 0.0f), 0.0f);
            return static_cast<int>(std::floor(std::abs(x) / step));
        }
        default:
            return 0;
    }
}

void UIDynamic::UpdateRectSize() {
    Engine::RectTransform* rect = content.Get();
    if (!rect) return;
    const int perLine = std::max(maxPerLine, 1);
    // Rounded up, so a partly filled last line counts: 20 entries at 3 per line make 7 lines, with
    // 6 gaps between them.
    const int lines = (_dataCount + perLine - 1) / perLine;
    const float gaps = static_cast<float>(std::max(lines - 1, 0));
    const float view = ViewSize();
    if (arrangement == Arrangement::Vertical) {
        const float oldHeight = rect->Size().y;
        const float height = cellHeight * static_cast<float>(lines) + hegithSpace * gaps;
        rect->SetSizeWithCurrentAnchors(1, height);
        // With 7 lines of 100, gaps of 10 and a view of 400, the content is 760 high and the bound
        // is 360. Content shorter than the view gives 0, which the scrolling methods take as
        // nothing to scroll.
        _maxAnchorPos = std::max(height - view, 0.0f);
        glm::vec2 p = rect->AnchoredPosition();
        if (height < oldHeight && p.y > _maxAnchorPos) {
            p.y = _maxAnchorPos;
            rect->SetAnchoredPosition(p);
        }
    } else if (arrangement == Arrangement::Horizontal) {
        const float oldWidth = rect->Size().x;
        const float width = cellWidth * static_cast<float>(lines) + widthSpace * gaps;
        rect->SetSizeWithCurrentAnchors(0, width);
        _maxAnchorPos = std::min(view - width, 0.0f);
        // The horizontal content runs from 0 down to the bound, so a shrunk list past its new end
        // comes back up to it.
        glm::vec2 p = rect->AnchoredPosition();
        if (width < oldWidth && p.x < _maxAnchorPos) {
            p.x = _maxAnchorPos;
            rect->SetAnchoredPosition(p);
        }
    }
}

void UIDynamic::Init(int count) {
    if (!scrollRect || !content || !goItemPrefab) {
        const std::string path = NodePath();
        Engine::Log::Error("UIDynamic " + path + ": check its settings scrollRect, content and goItemPrefab");
        if (!scrollRect)
            Engine::Log::Error("UIDynamic " + path + ": scrollRect (the scroll view) is not set");
        if (!content)
            Engine::Log::Error("UIDynamic " + path + ": content (the content rectangle) is not set");
        if (!goItemPrefab)
            Engine::Log::Error("UIDynamic " + path + ": goItemPrefab (the item template) is not set");
        return;
    }
    count = std::max(count, 0);
    // On the first call there are no items yet; CreateItem refreshes each one it makes, so no
    // forced refresh is needed.
    if (_curScrollPerLineIndex == -1) {
        _dataCount = count;
        UpdateRectSize();
        SetUpdateRectItem(0, false);
        return;
    }
    const int oldCount = _dataCount;
    _dataCount = count;
    UpdateRectSize();
    // UpdateRectSize may have moved the content of a shorter list, so its first line is read
    // again; otherwise the old one is kept. The forced pass makes the items that stay show the new
    // data.
    SetUpdateRectItem(count < oldCount ? GetCurScrollPerLineIndex() : _curScrollPerLineIndex, true);
}

void UIDynamic::SetUpdateRectItem(int line, bool force) {
    _curScrollPerLineIndex = line;
    const int perLine = std::max(maxPerLine, 1);
    const int first = line * perLine;
    const int end = std::min((viewCount + line) * perLine, _dataCount);

    // Parking comes first so that CreateItem can reuse these nodes in the same pass. The loop runs
    // backwards because ParkItem erases entry i, which leaves the lower indices valid.
    for (size_t i = _listItem.size(); i-- > 0;) {
        UIDynamicItem* item = _listItem[i].Get();
        if (!item || item->DataIndex < first || item->DataIndex >= end) ParkItem(i);
    }
    for (int d = first; d < end; ++d) {
        UIDynamicItem* shown = nullptr;
        for (const auto& h : _listItem) {
            UIDynamicItem* item = h.Get();
            if (item && item->DataIndex == d) {
                shown = item;
                break;
            }
        }
        if (!shown) {
            CreateItem(d);
        } else if (force) {
            PlaceItem(shown->GetSceneObject(), d);
            RefreshItem(*shown);
        }
    }
}

Engine::SceneObject* UIDynamic::AddChild(Engine::SceneObject* prefab, Engine::Transform* parent) {
    if (!prefab || !parent) {
        Engine::Log::Error(AddChildError);
        return nullptr;
    }
    Engine::SceneObject* clone = Engine::Instantiate(*prefab, parent);
    if (!clone) return nullptr;
    clone->SetLayer(parent->GetSceneObject().Layer());
    // The top-left pivot matches GetPosition, which gives the top-left corner of a cell.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(&clone->GetTransform()))
        rect->SetPivot(glm::vec2(0.0f, 1.0f));
    return clone;
}

void UIDynamic::CreateItem(int dataIndex) {
    UIDynamicItem* item = nullptr;
    // The oldest parked item is taken first; handles whose item has since been destroyed are
    // dropped on the way.
    while (!item && !_unUseItem.empty()) {
        item = _unUseItem.front().Get();
        _unUseItem.erase(_unUseItem.begin());
    }
    if (!item) {
        Engine::SceneObject* node = AddChild(goItemPrefab.Get(), content.Get());
        if (!node) return;
        // A template may carry the marker already (a clone of a live item); the list numbers its own.
        item = node->GetComponent<UIDynamicItem>();
        if (!item) item = node->AddComponent<UIDynamicItem>();
        // ItemIndex stays with the node while DataIndex changes at each reuse, so UpdateItem2 can
        // use it to find data kept per node.
        item->ItemIndex = _itemIndex++;
    }
    Engine::SceneObject& node = item->GetSceneObject();
    item->DataIndex = dataIndex;
    PlaceItem(node, dataIndex);
    std::snprintf(_nameBuffer, sizeof(_nameBuffer), "%05d", dataIndex);
    node.SetName(_nameBuffer);
    node.SetActive(true);
    // The item is placed, named, active and listed before the refresh, so the callbacks see it
    // complete.
    _listItem.emplace_back(item);
    RefreshItem(*item);
}

void UIDynamic::RefreshItem(UIDynamicItem& item) {
    Engine::SceneObject& node = item.GetSceneObject();
    if (UpdateItem) UpdateItem(node, item.DataIndex);
    if (UpdateItem2) UpdateItem2(node, item.DataIndex, item.ItemIndex);
}

void UIDynamic::ParkItem(size_t listIndex) {
    // Copied before the erase, which would invalidate a reference into the list.
    Engine::Handle<UIDynamicItem> handle = _listItem[listIndex];
    _listItem.erase(_listItem.begin() + static_cast<std::ptrdiff_t>(listIndex));
    UIDynamicItem* item = handle.Get();
    if (!item) return;  // destroyed by someone else: nothing to park
    item->DataIndex = -1;
    Engine::SceneObject& node = item->GetSceneObject();
    node.SetName(CollectItemName);
    _unUseItem.push_back(handle);
    node.GetTransform().SetLocalPosition(
        glm::vec3(-(cellWidth + widthSpace), cellHeight + hegithSpace, 0.0f));
    node.SetActive(false);
    if (CollectItem) CollectItem(node, item->DataIndex);
}

void UIDynamic::PlaceItem(Engine::SceneObject& item, int dataIndex) const {
    const glm::vec2 p = GetPosition(dataIndex);
    Engine::Transform& t = item.GetTransform();
    t.SetLocalPosition(glm::vec3(p, t.LocalPosition().z));
}

void UIDynamic::JumpToIndex(int index) {
    Engine::ScrollView* view = scrollRect.Get();
    if (!view) return;
    const int line = Div(index, std::max(maxPerLine, 1));
    if (arrangement == Arrangement::Vertical) {
        if (_maxAnchorPos <= 0.0f) return;  // everything fits: nothing to move
        const float offset = (static_cast<float>(line) + 0.5f) * cellHeight - ViewSize() * 0.5f;
        view->SetVerticalNormalizedPosition(1.0f - std::clamp(offset / _maxAnchorPos, 0.0f, 1.0f));
    } else if (arrangement == Arrangement::Horizontal) {
        if (_maxAnchorPos >= 0.0f) return;
        const float offset = (static_cast<float>(line) + 0.5f) * LineStep() - ViewSize() * 0.5f;
        view->SetHorizontalNormalizedPosition(std::clamp(offset / -_maxAnchorPos, 0.0f, 1.0f));
    }
}

void UIDynamic::SetIndexInSightSmoothly(int index, float duration,
                                        std::function<void(Engine::SceneObject& item)> callback) {
    UIDynamicAnim* anim = _dynamicAnim.Get();
    if (!anim) anim = GetComponent<UIDynamicAnim>();
    if (!anim) anim = GetSceneObject().AddComponent<UIDynamicAnim>();
    anim->Init(this);
    _dynamicAnim = anim;
    Engine::Handle<UIDynamic> self(this);
    // The list may be gone and its items reused when the animation ends, so the lambda holds a
    // handle and looks for the item showing `index` only then. If none does, the callback is not
    // run.
    anim->SetIndexInSightSmoothly(index, duration, [self, index, callback = std::move(callback)] {
        UIDynamic* list = self.Get();
        if (!list || !callback) return;
        for (const auto& h : list->_listItem) {
            UIDynamicItem* item = h.Get();
            if (item && item->DataIndex == index) {
                callback(item->GetSceneObject());
                return;
            }
        }
    });
}

void UIDynamic::RegisterType() {
    // The numbers repeat the enum's values in the header and must change with them.
    Engine::TypeRegistry::RegisterEnum<Arrangement>("UIDynamic.Arrangement",
                                                    {{"Horizontal", 0}, {"Vertical", 1}});
    Engine::TypeRegistry::Register<UIDynamic, Engine::Component>("UIDynamic")
        .Field("arrangement", &UIDynamic::arrangement)
        .Field("maxPerLine", &UIDynamic::maxPerLine)
        .Field("cellWidth", &UIDynamic::cellWidth)
        .Field("cellHeight", &UIDynamic::cellHeight)
        .Field("widthSpace", &UIDynamic::widthSpace)
        .Field("hegithSpace", &UIDynamic::hegithSpace)
        .Field("viewCount", &UIDynamic::viewCount)
        .Field("scrollRect", &UIDynamic::scrollRect)
        .Field("content", &UIDynamic::content)
        .Field("goItemPrefab", &UIDynamic::goItemPrefab);
}
