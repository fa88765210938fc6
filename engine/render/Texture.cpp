/*
 * Holds image pixels on the CPU and turns them into an SDL texture when a device first asks for
 * one. FromPixels and Update check the buffer, store it and call PixelsReplaced, which only marks
 * the upload as due. Acquire later does the upload, and may drop the CPU copy afterwards. Each
 * Impl registers itself in a shared list, through which ReleaseAllFor finds the SDL textures made
 * by one device, identified by its serial.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <new>

#include "engine/core/Log.h"
#include "engine/render/detail/TextureImpl.h"

namespace Engine {

namespace {

// Every live texture, so a device can drop the backend textures it made before it goes away.
// Main thread only, like all rendering. Never destroyed: cached sprites may be released during
// static destruction, after any ordinary static list would be gone.
std::vector<Texture::Impl*>& LiveTextures() {
    using List = std::vector<Texture::Impl*>;
    alignas(List) static unsigned char storage[sizeof(List)];
    static List* live = ::new (storage) List();  // NOLINT(cppcoreguidelines-owning-memory): never freed
    return *live;
}

// Widens before multiplying so the product is not computed in int; the signed result suits the
// iterator arithmetic of the callers.
std::ptrdiff_t ByteCount(int width, int height) { return static_cast<std::ptrdiff_t>(width) * height * 4; }

// A longer buffer passes, and callers trim it: 2x3 needs 24 bytes. The 64-bit product matters for
// sizes such as 40000x40000, whose 6.4 billion bytes overflow 32 bits.
bool ValidBuffer(int width, int height, std::span<const uint8_t> rgba) {
    if (width <= 0 || height <= 0) return false;
    const uint64_t need = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    return rgba.size() >= need;
}

}  // namespace

Texture::Impl::Impl() {
    static uint64_t nextId = 1;
    Id = nextId++;
    LiveTextures().push_back(this);
}

// Leaves the list last, so no dangling pointer remains for ReleaseAllFor to visit.
Texture::Impl::~Impl() {
    ReleaseGpu();
    std::erase(LiveTextures(), this);
}

// Returns null when the pixels are gone or SDL cannot create the texture. Ownership is judged by
// serial, not by the renderer pointer.
SDL_Texture* Texture::Impl::Acquire(SDL_Renderer* renderer, uint64_t serial, bool keepPixels) {
    if (!Gpu || GpuDevice != serial || Dirty) {
        // New pixels of the same size on the same device reuse the existing SDL texture; another
        // size or device needs a new one.
        if (Gpu && (GpuDevice != serial || GpuWidth != Width || GpuHeight != Height)) ReleaseGpu();
        // Pixels is empty after an upload with keepPixels false, so a later device finds nothing
        // to upload until Update supplies a new buffer.
        if (Pixels.size() < static_cast<size_t>(Width) * static_cast<size_t>(Height) * 4u) {
            if (!WarnedLost)
                Log::Error("Texture: the pixels of a " + std::to_string(Width) + "x" +
                           std::to_string(Height) +
                           " texture went with the device they were handed to; it draws nothing until it "
                           "is given new ones");
            WarnedLost = true;
            return nullptr;
        }
        if (!Gpu) {
            Gpu =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, Width, Height);
            if (!Gpu) {
                Log::Error(std::string("Texture: cannot create a ") + std::to_string(Width) + "x" +
                           std::to_string(Height) + " texture: " + SDL_GetError());
                return nullptr;
            }
            SDL_SetTextureBlendMode(Gpu, SDL_BLENDMODE_BLEND);
            GpuDevice = serial;
            GpuWidth = Width;
            GpuHeight = Height;
            // Matches neither 0 nor 1, so the scale mode is set below for every new texture.
            GpuSmooth = -1;
        }
        SDL_UpdateTexture(Gpu, nullptr, Pixels.data(), Width * 4);
        Dirty = false;
        if (!keepPixels) {
            uint8_t rgba[4];
            IsUniform(rgba);                      // worked out while the pixels are here
            std::vector<uint8_t>().swap(Pixels);  // its memory goes back, not only its contents
        }
    }
    if (GpuSmooth != (Smooth ? 1 : 0)) {
        SDL_SetTextureScaleMode(Gpu, Smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        GpuSmooth = Smooth ? 1 : 0;
    }
    return Gpu;
}

// Tells whether all pixels share one colour, caching the answer until PixelsReplaced. Acquire must
// call it before emptying Pixels, or the cached answer would be false. `rgba` is written only when
// the result is true.
bool Texture::Impl::IsUniform(uint8_t rgba[4]) {
    if (!UniformKnown) {
        UniformKnown = true;
        Uniform = Pixels.size() >= 4;
        for (size_t i = 4; Uniform && i + 3 < Pixels.size(); i += 4)
            Uniform = Pixels[i] == Pixels[0] && Pixels[i + 1] == Pixels[1] && Pixels[i + 2] == Pixels[2] &&
                      Pixels[i + 3] == Pixels[3];
        if (Uniform) std::copy_n(Pixels.begin(), 4, UniformRgba);
    }
    if (Uniform) std::copy_n(UniformRgba, 4, rgba);
    return Uniform;
}

// Expects Pixels to be filled already. The old SDL texture stays until Acquire compares sizes.
void Texture::Impl::PixelsReplaced(int width, int height) {
    Width = width;
    Height = height;
    Dirty = true;
    WarnedLost = false;
    UniformKnown = false;
    ++Version;
}

// Sets Dirty even when there was no SDL texture, so the next Acquire goes through the upload path.
void Texture::Impl::ReleaseGpu() {
    if (Gpu) SDL_DestroyTexture(Gpu);
    Gpu = nullptr;
    GpuDevice = 0;
    Dirty = true;
}

// ReleaseGpu does not change the list, so the loop's iterators stay valid.
void Texture::Impl::ReleaseAllFor(uint64_t serial) {
    for (Impl* t : LiveTextures())
        if (t->Gpu && t->GpuDevice == serial) t->ReleaseGpu();
}

Texture::Texture(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::span<const uint8_t> rgba) {
    if (!ValidBuffer(width, height, rgba)) return nullptr;
    return FromPixels(width, height,
                      std::vector<uint8_t>(rgba.begin(), rgba.begin() + ByteCount(width, height)));
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t>&& rgba) {
    if (!ValidBuffer(width, height, rgba)) return nullptr;
    auto impl = std::make_unique<Impl>();
    // Trims any excess, so Pixels holds exactly width * height * 4 bytes.
    rgba.resize(static_cast<size_t>(ByteCount(width, height)));
    impl->Pixels = std::move(rgba);
    impl->PixelsReplaced(width, height);
    return std::make_shared<Texture>(std::move(impl));
}

const std::shared_ptr<Texture>& Texture::White() {
    static const uint8_t white[4] = {255, 255, 255, 255};
    static const std::shared_ptr<Texture> texture = [] {
        auto t = FromPixels(1, 1, white);
        t->SetSmooth(false);
        return t;
    }();
    return texture;
}

int Texture::Width() const { return _impl->Width; }
int Texture::Height() const { return _impl->Height; }

bool Texture::Update(int width, int height, std::span<const uint8_t> rgba) {
    if (!ValidBuffer(width, height, rgba)) return false;
    _impl->Pixels.assign(rgba.begin(), rgba.begin() + ByteCount(width, height));
    _impl->PixelsReplaced(width, height);
    return true;
}

bool Texture::Update(int width, int height, std::vector<uint8_t>&& rgba) {
    if (!ValidBuffer(width, height, rgba)) return false;
    rgba.resize(static_cast<size_t>(ByteCount(width, height)));
    _impl->Pixels = std::move(rgba);
    _impl->PixelsReplaced(width, height);
    return true;
}

// Leaves Dirty alone: a sampling change needs no upload, so it also works after the pixels were
// handed over.
void Texture::SetSmooth(bool smooth) {
    if (_impl->Smooth == smooth) return;
    _impl->Smooth = smooth;  // the backend texture's sampling follows at its next use
    ++_impl->Version;
}

bool Texture::Smooth() const { return _impl->Smooth; }

}  // namespace Engine
