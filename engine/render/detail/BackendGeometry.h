#pragma once
// Engine-side shaping of geometry on its way to the software backend, for the render device only:
// how the backend's rectangle blit and triangle rasteriser want it so that they draw it right.
// Not an API: it names SDL types, which stay out of every public header.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/detail/TextureImpl.h"

namespace Engine::BackendGeometry {

// A colour channel (0 to 1) as the backend's byte. Clamped first, so adding a half and truncating
// rounds right, without a library call per channel.
// NOLINTNEXTLINE(bugprone-incorrect-roundings)
inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// How many times each textured triangle of a submission has to be split in four for the
// backend, given the largest one's doubled area in pixels and the texture's longer side.
int SplitsFor(float doubledArea, int textureSide);

// Appends the triangle (a, b, c) of `vertices` to `indices`, split `splits` times.
void PushTriangle(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, int a, int b, int c,
                  int splits);

// An upright rectangle made of two triangles: its corners' vertex numbers in `vertices`
// (top-left, top-right, bottom-right, bottom-left in backend space, y down) and its edges on
// whole pixels.
struct Rectangle {
    int Corner[4] = {-1, -1, -1, -1};
    float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};

// Whether triangles `a` and `b` (indices relative to `base`) make an upright rectangle of one
// colour with the texture laid straight across it, which the backend can blit; changes nothing.
// `texture` is null for untextured geometry.
bool FindRectangle(const std::vector<SDL_Vertex>& vertices, int base, const int32_t* a, const int32_t* b,
                   const Texture::Impl* texture, Rectangle& out);

// The texels the backend's rectangle blit reads for `r` and whether it mirrors them across or up
// and down; false when it would read none.
bool BlitSource(const std::vector<SDL_Vertex>& vertices, const Rectangle& r, const Texture::Impl& texture,
                SDL_Rect& texels, bool& flipX, bool& flipY);

// Appends a rectangle FindRectangle found in the backend's form, snapping its vertices in place.
// `screen` is the target's size in pixels: a rectangle reaching past its edges is cut to them
// (with its texture coordinates) into four new vertices, one wholly outside is dropped. The
// backend would otherwise scale the whole rectangle into a scratch image it allocates for the
// draw, however much of it lies off screen.
void EmitRectangle(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, const Rectangle& r,
                   const Texture::Impl* texture, SDL_Point screen);

// FindRectangle, then EmitRectangle when it found one.
bool PushRectangle(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, int base, const int32_t* a,
                   const int32_t* b, const Texture::Impl* texture, SDL_Point screen);

}  // namespace Engine::BackendGeometry
