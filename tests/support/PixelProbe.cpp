/*
 * Draws the overlays on a headless device and copies the result into a frame that owns its pixels,
 * so tests can look up and count them after the probe is gone. Without a device, drawing does
 * nothing and the returned frame is 0×0, which Ok() lets a test tell apart.
 */
#include "tests/support/PixelProbe.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace Engine::Test {

struct PixelProbe::Impl {
    std::unique_ptr<RenderDevice> Device;
};

Pixel PixelFrame::At(int x, int y) const {
    // Outside the frame the answer is transparent black, so CountNot over an overhanging rectangle
    // counts those positions too, unless the background is {0, 0, 0, 0}.
    if (x < 0 || y < 0 || x >= Width || y >= Height) return {};
    return Pixels[static_cast<size_t>(y) * Width + x];
}

int PixelFrame::CountNot(Pixel background, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += At(x, y) == background ? 0 : 1;
    return n;
}

int PixelFrame::Count(Pixel colour, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += At(x, y) == colour ? 1 : 0;
    return n;
}

PixelProbe::PixelProbe(int width, int height) : _impl(std::make_unique<Impl>()) {
    RenderDeviceDesc desc;
    desc.Headless = true;
    desc.Width = width;
    desc.Height = height;
    _impl->Device = RenderDevice::Create(desc);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
PixelProbe::~PixelProbe() = default;

bool PixelProbe::Ok() const { return _impl->Device != nullptr; }

void PixelProbe::DrawOnly(Color clear) {
    RenderDevice* d = _impl->Device.get();
    if (!d) return;
    d->BeginFrame(clear);
    RenderSystem::DrawOverlays(*d);
    d->EndFrame();
}

PixelFrame PixelProbe::Draw(Color clear) {
    PixelFrame f;
    RenderDevice* d = _impl->Device.get();
    if (!d) return f;
    d->BeginFrame(clear);
    RenderSystem::DrawOverlays(*d);
    // Flushed before the read, which happens while the frame is still open.
    d->Flush();
    const Engine::FrameImage img = d->ReadPixels();
    d->EndFrame();
    f.Width = img.Width;
    f.Height = img.Height;
    f.Pixels.resize(static_cast<size_t>(f.Width) * f.Height);
    for (int y = 0; y < f.Height; ++y)
        for (int x = 0; x < f.Width; ++x) {
            const Color32 c = img.At(x, y);
            f.Pixels[static_cast<size_t>(y) * f.Width + x] = {c.R, c.G, c.B, c.A};
        }
    return f;
}

}  // namespace Engine::Test
