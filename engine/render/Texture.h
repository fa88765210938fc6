#pragma once
// Pixels the renderer can draw. A texture keeps its pixels on the CPU side and uploads them to the
// current RenderDevice on first use, so assets load without a window. A device drawn by the
// software renderer leaves them there (a device that replaces it uploads them again); any other
// keeps its own copy of each texture, and takes the pixels over on upload rather than hold every
// image twice: such a texture lives as long as that device.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine {

class Texture {
public:
    // Straight (not premultiplied) RGBA, 8 bits per channel, rows from the top; `rgba` holds
    // width * height * 4 bytes. Returns nullptr for an empty or too short buffer.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::span<const uint8_t> rgba);
    // The same, taking over `rgba`'s buffer instead of copying it, so that a large image is not
    // held twice on its way in.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t>&& rgba);
    // A 1x1 opaque white texture, shared (for code that needs a texture for a plain fill).
    static const std::shared_ptr<Texture>& White();

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const;
    int Height() const;
    // Replaces the pixels (the size may change); the upload happens on next use. For text that
    // changes, say. Returns false (and keeps the old pixels) for a bad buffer.
    bool Update(int width, int height, std::span<const uint8_t> rgba);
    // The same, taking over `rgba`'s buffer (left as it was when refused).
    bool Update(int width, int height, std::vector<uint8_t>&& rgba);
    // Sampling: smooth (linear, default) or nearest for pixel-exact drawing.
    void SetSmooth(bool smooth);
    bool Smooth() const;

    // Engine-side: the renderer's handle for this texture.
    struct Impl;
    Impl& GetImpl() const { return *_impl; }
    explicit Texture(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
