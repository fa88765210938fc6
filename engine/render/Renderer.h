#pragma once
// Base of everything drawn in the world. Renderers list themselves while they are enabled on an
// active object, so inactive objects are never visited. The world is drawn in ascending
// SortingOrder; renderers with the same order draw in the order they were enabled (a renderer
// disabled and enabled again moves to the end of its order).

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace Engine {

class RenderDevice;
namespace Detail {
template <class T>
class StableRegistry;
}

class Renderer : public Component {
public:
    int SortingOrder = 0;

    int GetSortingOrder() const { return SortingOrder; }
    void SetSortingOrder(int order) { SortingOrder = order; }

    // Submits this renderer's geometry for one frame.
    virtual void Draw(RenderDevice& device, const RenderView& view) = 0;

    // Enabled renderers in the order they were enabled.
    static const std::vector<Renderer*>& EnabledRenderers();

    void OnEnabled() override;
    void OnDisabled() override;
    ~Renderer() override;

private:
    friend class Detail::StableRegistry<Renderer>;
    int32_t _registrySlot = -1;  // place in the enabled list; -1 while not in it
};

// Draws every enabled renderer for `camera` and flushes (the world pass).
void DrawWorld(RenderDevice& device, const Camera& camera);

}  // namespace Engine
