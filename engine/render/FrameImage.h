#pragma once
// A frame read back from the render device, and screenshots: the frame written as a PNG.

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// 8-bit straight RGBA.
struct Color32 {
    uint8_t R = 0, G = 0, B = 0, A = 0;
    friend bool operator==(const Color32&, const Color32&) = default;
};

// A captured frame: rows stored from the top (as in image files); At() takes y from the bottom.
struct FrameImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgba;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    // (x, y) with y from the bottom; out of range gives a transparent black.
    Color32 At(int x, int y) const;
    // Writes a PNG, whole or not at all; false (logged) on failure.
    bool SavePng(const std::string& file) const;
};

}  // namespace Engine
