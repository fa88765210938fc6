#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/RenderDevice.h"

namespace Engine {

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
}  // namespace

Renderer::~Renderer() { std::erase(Registry(), this); }

void Renderer::OnEnabled() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

// Order-preserving removal keeps ties stable; disabling is rare next to drawing.
void Renderer::OnDisabled() { std::erase(Registry(), this); }

const std::vector<Renderer*>& Renderer::EnabledRenderers() { return Registry(); }

void DrawWorld(RenderDevice& device, const Camera& camera) {
    const glm::ivec2 size = device.ScreenSize();
    const RenderView view = camera.MakeView(glm::vec2(size));
    // A renderer's Draw never enables or disables others, so the list is stable while drawing.
    for (Renderer* r : Registry())
        if (!r->IsDestroyed()) r->Draw(device, view);
    device.Flush();
}

}  // namespace Engine
