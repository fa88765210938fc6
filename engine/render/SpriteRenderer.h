#pragma once
// Draws a sprite at its object's transform, tinted, in one of three modes: Simple (the sprite's own
// size), Sliced (9-slice: borders keep their size, the centre stretches to `Size`) and Tiled (the
// sprite repeated over `Size`). Size is in world units before the transform's scale; the sprite's
// pivot sits at the object's origin. FlipX/FlipY mirror the drawing about the pivot.

#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

enum class ESpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Engine::Sprite> Sprite;
    Engine::Color Color = Engine::Color::White();
    bool FlipX = false;
    bool FlipY = false;
    ESpriteDrawMode DrawMode = ESpriteDrawMode::Simple;
    glm::vec2 Size{1.0f, 1.0f};  // drawn size for Sliced and Tiled, world units

    const std::shared_ptr<Engine::Sprite>& GetSprite() const { return Sprite; }
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite) { Sprite = std::move(sprite); }
    Engine::Color GetColor() const { return Color; }
    void SetColor(Engine::Color color) { Color = color; }

    // The drawn rectangle in local units (before the transform), from the pivot.
    Rect LocalBounds() const;

    void Draw(RenderDevice& device, const RenderView& view) override;

    // Largest number of tiles one Tiled renderer draws; the rest of its area stays empty.
    static constexpr int kMaxTiles = 4096;
};

}  // namespace Engine
