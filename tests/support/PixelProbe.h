#pragma once
// A headless render device for UI pixel checks: a frame of the overlays (the UI) read back as
// pixels.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace Engine::Test {

struct Pixel {
    uint8_t R = 0, G = 0, B = 0, A = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

struct PixelFrame {
    int Width = 0;
    int Height = 0;
    std::vector<Pixel> Pixels;  // rows from the bottom
    Pixel At(int x, int y) const;
    // Pixels inside [x0, x1) × [y0, y1) that differ from `background`.
    int CountNot(Pixel background, int x0, int y0, int x1, int y1) const;
    int Count(Pixel colour, int x0, int y0, int x1, int y1) const;
};

class PixelProbe {
public:
    PixelProbe(int width, int height);
    ~PixelProbe();
    bool Ok() const;
    // Clears to `clear`, draws the overlays (the UI) and reads the frame back.
    PixelFrame Draw(Color clear = Color::Black());
    // The same frame without reading it back.
    void DrawOnly(Color clear = Color::Black());

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine::Test
