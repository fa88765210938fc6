/*
 * Measures where the HUD's pieces lie on the screen and hands their rectangles, each with its
 * nearest edge, to the level's camera control. SetPieces names the pieces and forces a new
 * measurement; OnFrame watches the screen size and calls Apply for a few frames after a change.
 * Apply adds the options gear to the pieces before passing them on.
 */
#include "game/screens/HudSafeArea.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LevelManager.h"
#include "game/ui/UIManager.h"

namespace {

constexpr std::string_view kSettingUI = "SettingUI";
constexpr std::string_view kGear = "Gear";

Engine::Rect Union(const Engine::Rect& a, const Engine::Rect& b) {
    // A rectangle with neither width nor height counts as empty and is dropped, so its position
    // cannot stretch the union.
    if (a.Width <= 0.0f && a.Height <= 0.0f) return b;
    const float x0 = std::min(a.XMin(), b.XMin()), y0 = std::min(a.YMin(), b.YMin());
    const float x1 = std::max(a.XMax(), b.XMax()), y1 = std::max(a.YMax(), b.YMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

// `local` (a rectangle in `space`'s own coordinates, offset by `offset`) on the screen through
// `parent`'s placement.
Engine::Rect Through(const Engine::Transform& parent, const Engine::Rect& local, glm::vec2 offset) {
    const glm::vec2 c[4] = {{local.XMin(), local.YMin()},
                            {local.XMax(), local.YMin()},
                            {local.XMin(), local.YMax()},
                            {local.XMax(), local.YMax()}};
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 p = parent.TransformPoint(glm::vec3(c[i] + offset, 0.0f));
        // The first corner seeds the bounds; starting from the zeros would pull every box towards
        // the origin. All four corners are tried because a rotated or mirrored parent can make any
        // of them the extreme.
        x0 = i ? std::min(x0, p.x) : p.x, x1 = i ? std::max(x1, p.x) : p.x;
        y0 = i ? std::min(y0, p.y) : p.y, y1 = i ? std::max(y1, p.y) : p.y;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

GameLogic::CameraControl::EEdge HudSafeArea::EdgeOf(const Engine::Rect& r, glm::vec2 screen) {
    using E = GameLogic::CameraControl::EEdge;
    // Each value is the depth of the band along that edge needed to cover the piece. On a 1000 by
    // 600 screen, a piece spanning x 0 to 200 and y 500 to 580 gives left 200, right 1000, bottom
    // 580 and top 100, so it belongs to Top.
    const float left = r.XMax(), right = screen.x - r.XMin();
    const float bottom = r.YMax(), top = screen.y - r.YMin();
    const float least = std::min({left, right, bottom, top});
    // Exact comparison works because the least is a copy of one of the four. Ties go to top, then
    // bottom, then right.
    if (least == top) return E::Top;
    if (least == bottom) return E::Bottom;
    return least == right ? E::Right : E::Left;
}

// Positions go through the parent and the piece's own scale is left out, so a scale animation on
// the piece does not change its measure. Direct children are included, deeper ones are not.
Engine::Rect HudSafeArea::LaidOutRect(const Engine::Transform& piece) {
    const auto* rt = dynamic_cast<const Engine::RectTransform*>(&piece);
    const Engine::Transform* parent = piece.Parent();
    if (!rt || !parent) return {};
    const glm::vec2 at(piece.LocalPosition());
    Engine::Rect out = Through(*parent, rt->GetRect(), at);
    for (size_t i = 0; i < piece.ChildCount(); ++i) {
        const auto* child = dynamic_cast<const Engine::RectTransform*>(piece.GetChild(i));
        if (!child) continue;
        out = Union(out, Through(*parent, child->GetRect(), at + glm::vec2(child->LocalPosition())));
    }
    return out;
}

void HudSafeArea::SetPieces(std::span<Engine::Transform* const> pieces) {
    _count = 0;
    for (Engine::Transform* t : pieces)
        if (t && _count < MaxPieces) _pieces[_count++] = t;
    // A zero size differs from that of a real screen, so the next OnFrame measures the new pieces.
    _screen = glm::vec2(0.0f);
}

void HudSafeArea::OnFrame() {
    // Apply runs in this frame and the next two, which catches a layout that settles a little
    // late. It also stores the new size, so the count is not restarted every frame.
    if (Engine::Camera::ScreenSize() != _screen) _settling = 3;
    if (_settling <= 0) return;
    --_settling;
    Apply();
}

void HudSafeArea::Apply() {
    _screen = Engine::Camera::ScreenSize();
    _measuredCount = 0;
    const auto add = [&](const Engine::Transform& t) {
        const Engine::Rect r = LaidOutRect(t);
        // Pieces without an area are left out, among them those for which LaidOutRect found no
        // RectTransform or no parent.
        if (r.Width > 0.0f && r.Height > 0.0f) _measured[_measuredCount++] = {r, EdgeOf(r, _screen)};
    };
    for (size_t i = 0; i < _count; ++i)
        if (const Engine::Transform* t = _pieces[i].Get()) add(*t);
    // The options gear sits in the corner over every view, the HUD among them.
    if (Engine::SceneObject* options = UIManager::Instance().GetViewObject(kSettingUI))
        if (const Engine::Transform* gear = options->GetTransform().Find(kGear)) add(*gear);
    if (const auto* lm = Engine::SceneObject::FindObjectOfType<LevelManager>())
        if (GameLogic::CameraControl* camera = lm->GameCamera.Get())
            camera->SetHudPieces({_measured.data(), _measuredCount});
}
