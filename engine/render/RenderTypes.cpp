/*
 * Describes the render components to the type registry under fixed names, with the fields each one
 * exposes, and registers the sprite loader first. Names are spelled out as strings, so renaming a
 * C++ member leaves its registered name unchanged.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {

void RegisterRenderTypes() {
    SpriteLoader::Register();
    // Registered ahead of SpriteRenderer, whose DrawMode field has this type.
    TypeRegistry::RegisterEnum<ESpriteDrawMode>("Engine.ESpriteDrawMode",
                                                {{"Simple", static_cast<int64_t>(ESpriteDrawMode::Simple)},
                                                 {"Sliced", static_cast<int64_t>(ESpriteDrawMode::Sliced)},
                                                 {"Tiled", static_cast<int64_t>(ESpriteDrawMode::Tiled)}});
    TypeRegistry::Register<Camera, Component>("Engine.Camera")
        .Field("OrthographicSize", &Camera::OrthographicSize)
        .Field("BackgroundColor", &Camera::BackgroundColor)
        .Field("IsMain", &Camera::IsMain);
    // Abstract, since Draw is pure virtual, but registered as the base the two renderers below
    // name. SortingOrder is listed here once and not repeated on them.
    TypeRegistry::Register<Renderer, Component>("Engine.Renderer")
        .Field("SortingOrder", &Renderer::SortingOrder);
    TypeRegistry::Register<SpriteRenderer, Renderer>("Engine.SpriteRenderer")
        .Field("Sprite", &SpriteRenderer::Sprite)
        .Field("Color", &SpriteRenderer::Color)
        .Field("FlipX", &SpriteRenderer::FlipX)
        .Field("FlipY", &SpriteRenderer::FlipY)
        .Field("DrawMode", &SpriteRenderer::DrawMode)
        .Field("Size", &SpriteRenderer::Size);
    TypeRegistry::Register<LineRenderer, Renderer>("Engine.LineRenderer")
        .Field("Positions", &LineRenderer::Positions)
        .Field("Loop", &LineRenderer::Loop)
        .Field("WidthMultiplier", &LineRenderer::WidthMultiplier)
        .Field("Color", &LineRenderer::Color)
        .Field("UseWorldSpace", &LineRenderer::UseWorldSpace);
}

}  // namespace Engine
