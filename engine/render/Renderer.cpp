#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/detail/StableRegistry.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

namespace {
// In the order enabled: equal sorting orders draw in it. Room from the start for far more renderers
// than a level enables at once, so that one enabled in play (a ring shown round a creature) never
// grows the list.
Detail::StableRegistry<Renderer>& Registry() {
    static Detail::StableRegistry<Renderer> renderers(4096);
    return renderers;
}
}  // namespace

Renderer::~Renderer() { Registry().Remove(this); }

void Renderer::OnEnabled() { Registry().Add(this); }

void Renderer::OnDisabled() { Registry().Remove(this); }

const std::vector<Renderer*>& Renderer::EnabledRenderers() { return Registry().Items(); }

void DrawWorld(RenderDevice& device, const Camera& camera) {
    const glm::ivec2 size = device.ScreenSize();
    const RenderView view = camera.MakeView(glm::vec2(size));
    // A renderer's Draw never enables or disables others, so the list is stable while drawing.
    for (Renderer* r : Renderer::EnabledRenderers())
        if (r && !r->IsDestroyed()) r->Draw(device, view);
    device.Flush();
}

}  // namespace Engine
