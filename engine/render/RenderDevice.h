#pragma once
// The low-level 2D drawing API: one window (or, headless, an offscreen surface drawn by the software
// renderer with the same code), textured and coloured triangles batched per texture and clip
// rectangle, a per-frame draw list sorted by key, clip rectangles and read-back (a FrameImage, which
// writes screenshots).
//
// Coordinates: every position in this API is in drawable pixels with the origin at the BOTTOM-LEFT
// of the screen and y pointing up, like UI space and touch positions. The device flips to the
// backend's y-down space itself.
//
// A frame: BeginFrame(clear) → the world pass (Submit..., Flush) → the render system's overlay
// drawers in order (each may Submit; flushed after each drawer) → EndFrame (present).
// Submissions between two flushes are drawn in ascending sort key; equal keys keep their
// submission order. Nothing here allocates in steady play: buffers are kept and reused.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FrameImage.h"
#include "engine/render/Texture.h"
#include "engine/render/WindowFit.h"

namespace Engine {

struct Vertex {
    glm::vec2 Position{0.0f};  // pixels, origin bottom-left, y up
    glm::vec2 UV{0.0f};        // texture coordinates, (0,0) = the texture's BOTTOM-left, y up
    Color Tint = Color::White();
};

struct RenderDeviceDesc {
    int Width = 1280;  // window points (drawable pixels headless)
    int Height = 720;
    bool Headless = false;  // no window: an offscreen surface and the software renderer
    bool Resizable = true;
    bool VSync = true;
    bool HighDpi = true;
    bool Fullscreen = false;  // start fullscreen at the desktop's resolution
    // Top-left corner of the window on the desktop; centred when empty or when the window would
    // not overlap any display there (a monitor since unplugged).
    std::optional<glm::ivec2> Position;
    std::string Title = "Gobble";
};

class RenderDevice {
public:
    // Creates the window and renderer (or the offscreen surface when headless) and makes it the
    // current device. nullptr, with an error line, when no display or renderer is available.
    static std::unique_ptr<RenderDevice> Create(const RenderDeviceDesc& desc);
    // The device made last and still alive; nullptr when none.
    static RenderDevice* Current();

    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    bool IsHeadless() const;
    // Drawable size in pixels (larger than the window's size in points on high-DPI displays).
    glm::ivec2 ScreenSize() const;
    // Drawable pixels per window point: 1 on ordinary displays, 2 on a typical high-DPI one.
    float PixelDensity() const;
    // How much larger than authored size art should be rasterised: the pixel density times the
    // screen's height relative to the 720-pixel reference, never below 1.
    float RasterScale() const;

    // Window state; no effect headless.
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    // Brings the window to the front (restored when minimised); asked by a later copy of the game.
    void RaiseWindow();
    // The window's placement; empty headless.
    std::optional<WindowPlacement> Placement() const;
    // Headless only: resizes the offscreen surface (tests of layout at other sizes).
    void ResizeOffscreen(int width, int height);

    // ---- drawing ----
    void BeginFrame(Color clear);
    // Triangles: every three indices (relative to `vertices`) make one. A null texture draws in
    // the vertex colours alone. The texture must stay alive until the next Flush. An index out of
    // range fails an assertion; a release build skips that geometry (one error line per device).
    void Submit(const Texture* texture, std::span<const Vertex> vertices, std::span<const int32_t> indices,
                int64_t sortKey = 0);
    // One axis-aligned quad; `uv` is normalised and y-up like Vertex::UV.
    void SubmitQuad(const Texture* texture, const Rect& pixels, const Rect& uv, Color tint,
                    int64_t sortKey = 0);
    void FillRect(const Rect& pixels, Color color, int64_t sortKey = 0);

    // Clip rectangles apply to what is submitted while they are pushed; a push intersects with the
    // rectangle below it. A pop without a push fails an assertion (a release build ignores it).
    void PushClipRect(const Rect& pixels);
    void PopClipRect();
    std::optional<Rect> CurrentClipRect() const;
    // Drops every pushed clip rectangle (what one overlay drawer left pushed must not clip the next).
    void ClearClipRects();

    // Draws everything submitted since the last flush, sorted, in as few backend calls as the
    // texture and clip changes allow.
    void Flush();
    // Flushes, then presents the frame.
    void EndFrame();

    // Batches drawn by the last flushes since BeginFrame, one per change of texture or clip
    // rectangle (batching checks, benchmarks).
    int DrawCallsThisFrame() const;
    // Of what those flushes drew, the rectangles copied from prepared images. On the software
    // renderer, a rectangle drawn again the same way (size, texels, mirroring, tint) is scaled,
    // mirrored and tinted once into an image of its own that the backend then copies as it is,
    // instead of redoing all that on every draw; a translucent fill likewise.
    int PreparedDrawsThisFrame() const;

    // ---- read-back ----
    // The current frame's pixels (call after Flush, before EndFrame for windowed devices).
    FrameImage ReadPixels() const;

    // Engine-side: Impl is defined in RenderDevice.cpp only, so only Create can make one.
    struct Impl;
    Impl& GetImpl() const { return *_impl; }
    explicit RenderDevice(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
