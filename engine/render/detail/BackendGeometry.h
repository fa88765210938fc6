#pragma once
// Engine-side shaping of geometry on its way to the software backend, for RenderDevice.cpp only:
// how the backend's rectangle blit and triangle rasteriser want it so that they draw it right.
// Not an API: it names SDL types, which stay out of every public header.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/detail/TextureImpl.h"

namespace Engine::BackendGeometry {

// How many times each textured triangle of a submission has to be split in four for the
// backend, given the largest one's doubled area in pixels and the texture's longer side.
int SplitsFor(float doubledArea, int textureSide);

// Appends the triangle (a, b, c) of `vertices` to `indices`, split `splits` times.
void PushTriangle(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, int a, int b, int c,
                  int splits);

// When triangles `a` and `b` (indices relative to `base`) make an upright rectangle the backend
// can blit, appends them in its form (snapping their vertices in place) and returns true;
// otherwise leaves everything as it was and returns false. `texture` is null for untextured
// geometry.
// `screen` is the target's size in pixels: a rectangle reaching past its edges is cut to them
// (with its texture coordinates) into four new vertices, one wholly outside is dropped. The
// backend would otherwise scale the whole rectangle into a scratch image it allocates for the
// draw, however much of it lies off screen.
bool PushRectangle(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, int base, const int32_t* a,
                   const int32_t* b, const Texture::Impl* texture, SDL_Point screen);

}  // namespace Engine::BackendGeometry
