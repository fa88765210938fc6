/*
 * Keeps the list of enabled canvases and fits a canvas to the screen. FitScreen takes its factor
 * from ComputeScale, stores it and writes size, scale and position to the node's RectTransform.
 * CurrentScale climbs to the outermost canvas and reads the stored factor, so it reflects the last
 * FitScreen there.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
uint64_t gSerial = 0;
}  // namespace

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::OnEnabled() {
    // Enabling again gives a new, higher serial and a place at the end of the list; 0 means never
    // enabled.
    _serial = ++gSerial;
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::OnDisabled() { std::erase(Registry(), this); }

Canvas* Canvas::ParentCanvas() const {
    // Starts at the parent, and passes over disabled canvases as if they were not there.
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (auto* c = t->GetSceneObject().GetComponent<Canvas>(); c && c->Enabled()) return c;
    return nullptr;
}

bool Canvas::IsRootCanvas() const { return ParentCanvas() == nullptr; }

float Canvas::CurrentScale() const {
    const Canvas* root = this;
    while (const Canvas* p = root->ParentCanvas()) root = p;
    return root->_appliedScale;
}

float Canvas::ComputeScale(glm::vec2 screen) const {
    if (ScaleMode == EUIScaleMode::ConstantPixelSize) return ScaleFactor > 0.0f ? ScaleFactor : 1.0f;
    if (ReferenceResolution.x <= 0.0f || ReferenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    const float match = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
    const float logW = std::log2(screen.x / ReferenceResolution.x);
    const float logH = std::log2(screen.y / ReferenceResolution.y);
    // At match 0.5, a 3840x1080 screen against 1920x1080 has logs 1 and 0, so the factor is 2^0.5,
    // about 1.41.
    float scale = std::exp2(logW + (logH - logW) * match);
    // Caps the factor: 600 pixels for at least 1200 units allows no more than 0.5.
    if (MinLayoutSize.x > 0.0f) scale = std::min(scale, screen.x / MinLayoutSize.x);
    if (MinLayoutSize.y > 0.0f) scale = std::min(scale, screen.y / MinLayoutSize.y);
    return scale;
}

void Canvas::FitScreen(glm::vec2 screen) {
    auto* rt = dynamic_cast<RectTransform*>(&GetTransform());
    if (!rt) return;
    const float scale = ComputeScale(screen);
    _appliedScale = scale;
    // The size is in layout units: 1280 pixels at a factor of 2/3 are 1920 units.
    const glm::vec2 size = screen / scale;
    if (rt->AnchorMin() != glm::vec2(0.0f)) rt->SetAnchorMin(glm::vec2(0.0f));
    if (rt->AnchorMax() != glm::vec2(0.0f)) rt->SetAnchorMax(glm::vec2(0.0f));
    if (rt->Pivot() != glm::vec2(0.5f)) rt->SetPivot(glm::vec2(0.5f));
    if (rt->SizeDelta() != size) rt->SetSizeDelta(size);
    // Placed in world space whatever the parent: centre of the screen, scaled to pixels.
    const glm::vec3 parentScale = rt->Parent() ? rt->Parent()->LossyScale() : glm::vec3(1.0f);
    // Dividing by the parent's scale cancels it out; a parent scale of 0 counts as 1 to avoid
    // dividing by zero.
    const glm::vec3 local(scale / (parentScale.x != 0 ? parentScale.x : 1.0f),
                          scale / (parentScale.y != 0 ? parentScale.y : 1.0f), 1.0f);
    if (rt->LocalScale() != local) rt->SetLocalScale(local);
    const glm::vec3 centre(screen * 0.5f, 0.0f);
    if (glm::vec2(rt->Position()) != glm::vec2(centre)) rt->SetPosition(centre);
    if (rt->LocalRotation() != glm::quat(1, 0, 0, 0)) rt->SetLocalRotation(glm::quat(1, 0, 0, 0));
}

}  // namespace Engine
