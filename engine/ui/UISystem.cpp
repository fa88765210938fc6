/*
 * Flattens the live canvases into one back-to-front list of graphics that both drawing and pointer
 * picking read. Refresh fits and sorts the canvases, then Collect and Walk append an item per
 * enabled graphic, with the opacity, clip and raycast flag it gets from its ancestors already
 * worked out. Draw reads the list forwards and Raycast backwards, so what is painted last is hit
 * first. Items hold raw pointers and are only as fresh as the last Refresh, which runs at the
 * start of the frame, in Draw and in LocateNode.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
// No clip so far gives b unchanged. Rectangles that don't meet give a zero size, not a negative
// one: x spans 0..100 and 150..200 give x0 = 150, x1 = 100 and a width of 0.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const float x0 = std::max(a->XMin(), b.XMin()), y0 = std::max(a->YMin(), b.YMin());
    const float x1 = std::min(a->XMax(), b.XMax()), y1 = std::min(a->YMax(), b.YMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Vertices of the graphic being drawn, in screen pixels; reused.
std::vector<Vertex>& ScreenVerts() {
    static std::vector<Vertex> verts;
    return verts;
}

bool HasRaycaster(const SceneObject& o) {
    const auto* r = o.GetComponent<GraphicRaycaster>();
    return r && r->Enabled();
}
}  // namespace

UISystem& UISystem::Instance() {
    static UISystem system;
    return system;
}

void UISystem::Install() {
    static bool added = false;
    if (added) return;
    added = true;
    // Room for the game's views from the outset: collecting what to draw never grows the list in play.
    Instance()._items.reserve(InitialItems);
    Application::AddSubsystem(&Instance());
}

glm::vec2 UISystem::ScreenSize() const {
    if (_screenOverride) return *_screenOverride;
    if (RenderDevice* d = RenderDevice::Current()) return glm::vec2(d->ScreenSize());
    return {1280.0f, 720.0f};
}

void UISystem::BeginFrame() {
    // Raycast and DrawList read the list as it stands, so it is rebuilt before any input is
    // handled.
    Refresh();
    EventSystem::Current().ProcessInput();
    FocusNavigator::Current().Update();
}

void UISystem::Shutdown() {
    _items.clear();
    EventSystem::Current().Reset();
    FocusNavigator::Current().Reset();
}

// Depth first, a node before its children, so children draw over their parent. The inherited
// values are passed by value: what a node changes reaches its subtree but not its siblings.
void UISystem::Walk(SceneObject& node, float alpha, bool blocks, bool raycaster, std::optional<Rect> clip) {
    if (!node.ActiveInHierarchy()) return;
    if (const auto* group = node.GetComponent<CanvasGroup>(); group && group->Enabled()) {
        // Under an inherited 0.5, a group with Alpha 0.5 gives 0.25; with IgnoreParentGroups it
        // gives 0.5.
        alpha = group->IgnoreParentGroups ? group->Alpha : alpha * group->Alpha;
        blocks = group->IgnoreParentGroups ? group->BlocksRaycasts : blocks && group->BlocksRaycasts;
    }
    // A nested canvas answers for its own subtree: without an enabled raycaster of its own, its
    // graphics can't be picked even when an outer canvas has one.
    if (const auto* canvas = node.GetComponent<Canvas>(); canvas && canvas->Enabled())
        raycaster = HasRaycaster(node);
    // One scratch list serves every level of the recursion, so this loop has to finish before Walk
    // is called for the children.
    _graphics.clear();
    node.GetComponents(_graphics);
    for (Graphic* g : _graphics) {
        if (!g->Enabled() || g->IsDestroyed()) continue;
        UIDrawItem item;
        item.Target = g;
        item.Alpha = alpha;
        item.Clipped = clip.has_value();
        if (clip) item.Clip = *clip;
        item.Raycastable = raycaster && blocks;
        _items.push_back(item);
    }
    // Applied after the node's own items are stored, so a mask clips its descendants but not the
    // graphics on its own node.
    if (const auto* mask = node.GetComponent<RectMask2D>(); mask && mask->Enabled())
        if (const auto* rt = dynamic_cast<const RectTransform*>(&node.GetTransform()))
            clip = Intersect(clip, rt->WorldRect());
    for (Transform* child : node.GetTransform().Children()) {
        SceneObject& c = child->GetSceneObject();
        // Refresh lists such a canvas separately; walking into it here would add its graphics
        // twice. Only children are tested, so the canvas Collect starts from is not skipped.
        if (const auto* nested = c.GetComponent<Canvas>();
            nested && nested->Enabled() && nested->OverrideSorting)
            continue;  // drawn on its own, by its sorting order
        Walk(c, alpha, blocks, raycaster, clip);
    }
}

void UISystem::Collect(Canvas& canvas) {
    SceneObject& node = canvas.GetSceneObject();
    // A canvas drawn on its own still inherits what its ancestors decide.
    float alpha = 1.0f;
    bool blocks = true;
    std::optional<Rect> clip;
    // Starts at the parent because Walk applies the node's own group and mask; counting a group of
    // 0.5 in both places would give 0.25.
    if (Transform* parent = node.GetTransform().Parent()) {
        alpha = CanvasGroup::AlphaFor(parent->GetSceneObject());
        blocks = CanvasGroup::BlocksRaycastsFor(parent->GetSceneObject());
        for (Transform* t = parent; t; t = t->Parent()) {
            const auto* mask = t->GetSceneObject().GetComponent<RectMask2D>();
            const auto* rt = dynamic_cast<const RectTransform*>(t);
            if (mask && mask->Enabled() && rt) clip = Intersect(clip, rt->WorldRect());
        }
    }
    Walk(node, alpha, blocks, HasRaycaster(node), clip);
}

void UISystem::Refresh() {
    const glm::vec2 screen = ScreenSize();
    _order.clear();
    for (Canvas* c : Canvas::All()) {
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        // A nested canvas that doesn't override sorting joins neither branch: Walk reaches it
        // through its parent.
        if (c->IsRootCanvas()) {
            c->FitScreen(screen);
            if (auto* rt = dynamic_cast<RectTransform*>(&c->GetTransform())) rt->UpdateLayout();
            _order.push_back(c);
        } else if (c->OverrideSorting) {
            _order.push_back(c);
        }
    }
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (a handful of canvases).
    auto before = [](const Canvas* a, const Canvas* b) {
        // Lower orders are drawn first, and the serial settles ties: (order 5, serial 3), (0, 7),
        // (5, 1) end up as (0, 7), (5, 1), (5, 3).
        if (a->SortingOrder != b->SortingOrder) return a->SortingOrder < b->SortingOrder;
        return a->EnableSerial() < b->EnableSerial();
    };
    for (size_t i = 1; i < _order.size(); ++i)
        for (size_t j = i; j > 0 && before(_order[j], _order[j - 1]); --j)
            std::swap(_order[j], _order[j - 1]);
    _items.clear();
    // Kept apart from the loop above so that every root is laid out before any mask rectangle is
    // read, whatever order the canvases come in.
    for (Canvas* c : _order) Collect(*c);
}

Graphic* UISystem::Raycast(glm::vec2 p) const {
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        const UIDrawItem& item = *it;
        if (!item.Raycastable || !item.Target->RaycastTarget() || item.Target->IsDestroyed()) continue;
        if (item.Clipped && !item.Clip.Contains(p)) continue;
        if (item.Target->Raycast(p)) return item.Target;
    }
    return nullptr;
}

void UISystem::Draw(RenderDevice& device) {
    Refresh();
    bool clipPushed = false;
    Rect pushed;
    for (const UIDrawItem& item : _items) {
        Graphic& g = *item.Target;
        // Skips drawing only: a fully faded graphic stays in the list and can still be picked by
        // Raycast.
        if (item.Alpha <= 0.0f) continue;
        g.BuildMesh(_mesh);
        if (_mesh.Vertices.empty() || _mesh.Indices.empty()) continue;
        // At most one clip is pushed at a time, since Walk has already intersected nested masks.
        // Items clipped A, A, B, none cause: push A, nothing, pop and push B, pop.
        if (item.Clipped != clipPushed || (item.Clipped && !(item.Clip == pushed))) {
            if (clipPushed) device.PopClipRect();
            clipPushed = item.Clipped;
            if (clipPushed) {
                pushed = item.Clip;
                device.PushClipRect(pushed);
            }
        }
        const glm::mat4& m = g.GetTransform().LocalToWorld();
        std::vector<Vertex>& screen = ScreenVerts();
        screen.resize(_mesh.Vertices.size());
        for (size_t i = 0; i < _mesh.Vertices.size(); ++i) {
            const UIVertex& v = _mesh.Vertices[i];
            const glm::vec4 w = m * glm::vec4(v.Position, 0.0f, 1.0f);
            Color tint = v.Tint;
            // Group opacity goes into the copied vertex, on top of the mesh's own alpha: 0.8 under
            // a group of 0.5 is submitted as 0.4.
            tint.A *= item.Alpha;
            screen[i] = Vertex{glm::vec2(w), v.UV, tint};
        }
        device.Submit(g.MainTexture(), screen, _mesh.Indices);
    }
    if (clipPushed) device.PopClipRect();
}

// An id of 0 means not registered yet; the stored id turns later calls into no-ops.
void UISystem::InstallOverlay() {
    // The UI draws over the world.
    if (_overlayId == 0)
        _overlayId = RenderSystem::AddOverlayDrawer(
            100, [](RenderDevice& device) { UISystem::Instance().Draw(device); });
}

std::optional<glm::vec2> UISystem::LocateNode(std::string_view path) {
    SceneObject* o = SceneObject::Find(path);
    if (!o || !o->ActiveInHierarchy()) return std::nullopt;
    const auto* rt = dynamic_cast<const RectTransform*>(&o->GetTransform());
    if (!rt) return std::nullopt;
    // Brings the layout up to date before the rectangle is read; as a side effect the draw list is
    // rebuilt too.
    Refresh();
    return rt->WorldRect().Center();
}

}  // namespace Engine
