#pragma once
// Engine-side insides of a Texture, for the render module's own files only. Not an API:
// it names SDL types, which stay out of every public header.

#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

struct SDL_Texture;
struct SDL_Renderer;

namespace Engine {

struct Texture::Impl {
    int Width = 0;
    int Height = 0;
    // Straight RGBA, rows from the top. Empty once handed over to a renderer that keeps its own
    // copy (see Acquire).
    std::vector<uint8_t> Pixels;
    bool Smooth = true;
    bool Dirty = true;           // pixels changed since the last upload
    SDL_Texture* Gpu = nullptr;  // owned; belongs to the device with serial GpuDevice
    uint64_t GpuDevice = 0;
    int GpuWidth = 0;
    int GpuHeight = 0;
    int GpuSmooth = -1;       // the sampling Gpu was last set to; -1: not set yet
    bool WarnedLost = false;  // the loss of handed-over pixels was said
    // Whether every texel has one colour (a plain white image stretched into a panel or a shade),
    // worked out from Pixels once after each change.
    bool UniformKnown = false;
    bool Uniform = false;
    uint8_t UniformRgba[4] = {0, 0, 0, 0};
    // Which texture this is, never reused (unlike its address), and a count of its changes, so
    // that images prepared from it can tell when they are out of date.
    uint64_t Id = 0;
    uint64_t Version = 0;

    Impl();
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The backend texture for `renderer` (device `serial`), uploading first when needed;
    // nullptr when the upload fails. Without `keepPixels` the pixels are handed over with the
    // upload and let go here: a renderer that keeps its own copy of each texture (any but the
    // software one, which the prepared images read these pixels for) would otherwise hold every
    // image twice. Such a texture lives on that device from then on; once the device is gone it
    // draws nothing, with one error line, until it is given new pixels.
    SDL_Texture* Acquire(SDL_Renderer* renderer, uint64_t serial, bool keepPixels);
    // True when every texel is the same colour, which `rgba` then receives.
    bool IsUniform(uint8_t rgba[4]);
    // After Pixels were given anew, at `width` x `height`: uploaded again at next use.
    void PixelsReplaced(int width, int height);
    // Destroys the backend texture (a device going away calls this on everything it uploaded).
    void ReleaseGpu();
    // Called by a device before it is destroyed: drops every texture uploaded to it.
    static void ReleaseAllFor(uint64_t serial);
};

}  // namespace Engine
