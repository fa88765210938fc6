#pragma once
// A sprite asset: a texture with a pivot, a pixels-per-unit scale and optional 9-slice borders.
// Loaded from "<path>.png" or "<path>.svg"; an optional sidecar "<path>.sprite.json" gives
//   {"pivot": [0.5, 0.5], "ppu": 100, "border": [left, bottom, right, top], "smooth": true}
// (pivot normalised from the bottom-left, borders in sprite pixels).
// Sprite pixels are the art's own size (an SVG's width and height); the texture behind an SVG may
// hold more pixels than that, rasterised for the screen's scale, without changing how big the
// sprite is drawn.

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace Engine {

struct SpriteDesc {
    glm::vec2 PixelSize{0.0f};    // 0: the texture's size
    glm::vec2 Pivot{0.5f, 0.5f};  // normalised, from the bottom-left
    float PixelsPerUnit = 100.0f;
    glm::vec4 Border{0.0f};           // left, bottom, right, top, in sprite pixels
    Rect UV{0.0f, 0.0f, 1.0f, 1.0f};  // region of the texture, normalised, y-up
};

class Sprite : public Asset {
public:
    static const char* AssetTypeName() { return "Sprite"; }
    // A sprite over a texture made in code (UI fills, text, test shapes).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const SpriteDesc& desc = {});

    Sprite(std::shared_ptr<Texture> texture, const SpriteDesc& desc);
    ~Sprite() override;

    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    glm::vec2 PixelSize() const { return _desc.PixelSize; }
    glm::vec2 Pivot() const { return _desc.Pivot; }
    float PixelsPerUnit() const { return _desc.PixelsPerUnit; }
    const glm::vec4& Border() const { return _desc.Border; }
    bool HasBorder() const { return _desc.Border != glm::vec4(0.0f); }
    const Rect& UV() const { return _desc.UV; }
    // Size in world units at scale 1: pixel size / pixels per unit.
    glm::vec2 WorldSize() const { return _desc.PixelSize / _desc.PixelsPerUnit; }
    // Texture pixels per sprite pixel (above 1 for SVG art rasterised for a dense screen).
    float RasterScale() const { return _rasterScale; }

    // SVG art only: re-rasterises when it is drawn at more than the current resolution (asked for
    // by renderers with the on-screen pixels per sprite pixel). Rounds up to a power of two and
    // stops at 4096 texture pixels a side, so it happens rarely and never per frame in steady play.
    void EnsureResolution(float screenPixelsPerSpritePixel);

    // Engine-side, used by the loader.
    void SetVectorSource(std::vector<unsigned char> svg, float rasterScale);

private:
    std::shared_ptr<Texture> _texture;
    SpriteDesc _desc;
    float _rasterScale = 1.0f;
    std::vector<unsigned char> _svg;  // kept for re-rasterising; empty for PNG art
};

}  // namespace Engine
