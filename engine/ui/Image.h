#pragma once
// An image: a sprite (or plain colour without one) drawn over the node's rectangle.
//   Simple  the whole sprite stretched over the rectangle (or fitted, with PreserveAspect);
//   Sliced  a 9-slice: corners keep their size, edges stretch one way, the centre both (borders
//           from the sprite, in sprite pixels = reference pixels); FillCenter off leaves a frame;
//   Filled  part of the sprite shown by FillAmount (0..1): Horizontal from the left (origin 0) or
//           right (1); Vertical from the bottom (0) or top (1); Radial90 around a corner (origin
//           0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right); Radial180 around an edge's
//           middle (0 bottom, 1 left, 2 top, 3 right); Radial360 around the centre, starting
//           from the side named by the origin (0 bottom, 1 right, 2 top, 3 left). Radial fills
//           run clockwise when FillClockwise is set, else counter-clockwise.

#include <memory>

#include "engine/ui/Graphic.h"

namespace Engine {

class Sprite;

enum class EImageType { Simple, Sliced, Filled };
enum class EFillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> SpriteAsset;  // field "Sprite"
    EImageType Type = EImageType::Simple;
    bool PreserveAspect = false;
    bool FillCenter = true;
    EFillMethod FillMethod = EFillMethod::Radial360;
    int FillOrigin = 0;
    bool FillClockwise = true;

    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float v);
    const std::shared_ptr<Sprite>& GetSprite() const { return SpriteAsset; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { SpriteAsset = std::move(sprite); }
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    const Texture* MainTexture() const override;
    static void RegisterFields();

protected:
    void PopulateMesh(UIMesh& mesh, const Rect& rect) override;

private:
    void AddSimple(UIMesh& mesh, Rect rect, const Rect& uv, Color c) const;
    void AddSliced(UIMesh& mesh, const Rect& rect, const Rect& uv, Color c) const;
    void AddFilled(UIMesh& mesh, Rect rect, const Rect& uv, Color c) const;
    Rect Fit(const Rect& rect) const;
    float _fillAmount = 1.0f;
};

}  // namespace Engine
