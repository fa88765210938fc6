#pragma once
// Engine-side, for RenderDevice.cpp only: a straight-alpha RGBA image blended over an RGBA
// surface exactly as the software backend's per-pixel blit blends it, four pixels at a time. For
// each colour channel the result is (src * a >> 8) + (dst * (255 - a) >> 8), and for the alpha
// channel (a * 255 >> 8) + (dst_alpha * (255 - a) >> 8); a pixel of no opacity leaves the surface
// as it was and a fully opaque one replaces it. Both images hold a pixel's bytes as R, G, B, A.

#include <cstdint>

namespace Engine::SoftBlend {

// `w` x `h` pixels of `src` (rows `srcPitch` bytes apart) over `dst` (rows `dstPitch` apart).
void Over(const uint8_t* src, int srcPitch, int w, int h, uint8_t* dst, int dstPitch);

}  // namespace Engine::SoftBlend
