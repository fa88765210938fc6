#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/render/WindowFit.h"
#include "engine/render/detail/BackendGeometry.h"
#include "engine/render/detail/DeviceWindow.h"
#include "engine/render/detail/DrawList.h"
#include "engine/render/detail/PreparedRects.h"
#include "engine/render/detail/SoftBlend.h"
#include "engine/render/detail/Submitter.h"
#include "engine/render/detail/TextureImpl.h"
#if GOBBLE_WEB
#include "engine/platform/web/Browser.h"
#endif

namespace Engine {

namespace {

RenderDevice* gCurrent = nullptr;
// Counts up and is never reused, unlike an address, so one device's textures cannot be mistaken
// for a later device's.
uint64_t gNextSerial = 1;

using BackendGeometry::ToByte;

}  // namespace

struct RenderDevice::Impl {
    uint64_t Serial = 0;
    bool Headless = false;
    std::unique_ptr<DeviceWindow> Window;  // none headless
    SDL_Renderer* Renderer = nullptr;
    SDL_Surface* Surface = nullptr;  // the headless target
    bool Software = false;           // the renderer is the software one (always so headless)
    int ScreenW = 0, ScreenH = 0;    // drawable size, refreshed each BeginFrame

    DrawList List;
    std::vector<int> BatchIndices;  // a flush's scratch: the indices of one batch
    PreparedRects Prepared;
    Submitter Submissions{List, Prepared};
    uint32_t Frame = 0;
    bool OpaqueClear = true;  // the frame was cleared to an opaque colour
    int DrawCalls = 0;
    int PreparedDraws = 0;
    bool WarnedDrawFailure = false;

    ~Impl() {
        Texture::Impl::ReleaseAllFor(Serial);
        Prepared.Clear();
        if (Renderer) SDL_DestroyRenderer(Renderer);
        if (Surface) SDL_FreeSurface(Surface);
        // The window closes after its renderer, as the members go.
    }

    // The drawable size, read anew (a window may have been resized).
    void RefreshSize();

    // Whether the renderer is the software one, which prepared images and SoftBlend speed up.
    void DetectSoftware();

    // A prepared image of per-pixel opacity (`pixels`, rows dst.w long) blended at `dst` straight
    // into the headless target, inside clip `clip` (-1: none) and the surface, the way the
    // backend's blit would blend it; what the backend still has queued is drawn first.
    void BlendOntoSurface(const uint8_t* pixels, const SDL_Rect& dst, int32_t clip);

    // Untextured geometry goes to the backend without a texture: the software rasteriser draws
    // nothing for textured triangles whose texture coordinates are all the same.
    static Texture::Impl* Resolve(const Texture* texture) { return texture ? &texture->GetImpl() : nullptr; }

    // Draws the indices a flush gathered for one batch textured by `texture` (acquiring the backend
    // texture `tex` on first need: `acquired`), then empties them.
    void DrawBatchGeometry(Texture::Impl* texture, SDL_Texture*& tex, bool& acquired);

    // Copies the prepared image of `blit` (made from `texture`, null for a fill) into place,
    // inside clip rectangle `clip` (-1: none).
    void DrawBlit(const DrawList::Blit& blit, const Texture::Impl* texture, int32_t clip);
};

void RenderDevice::Impl::RefreshSize() {
    int w = 0, h = 0;
    if (Renderer && SDL_GetRendererOutputSize(Renderer, &w, &h) == 0) {
        ScreenW = w;
        ScreenH = h;
    } else if (Surface) {
        ScreenW = Surface->w;
        ScreenH = Surface->h;
    }
}

void RenderDevice::Impl::DetectSoftware() {
    SDL_RendererInfo info{};
    Software = SDL_GetRendererInfo(Renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void RenderDevice::Impl::BlendOntoSurface(const uint8_t* pixels, const SDL_Rect& dst, int32_t clip) {
    SDL_Rect area{0, 0, Surface->w, Surface->h};
    if (clip >= 0 && !SDL_IntersectRect(&area, &List.Clip(clip), &area)) return;
    SDL_Rect part{};
    if (!SDL_IntersectRect(&area, &dst, &part)) return;
    SDL_RenderFlush(Renderer);
    const int pitch = dst.w * 4;
    const uint8_t* from = pixels + static_cast<std::ptrdiff_t>(part.y - dst.y) * pitch +
                          static_cast<std::ptrdiff_t>(part.x - dst.x) * 4;
    auto* to = static_cast<uint8_t*>(Surface->pixels) + static_cast<std::ptrdiff_t>(part.y) * Surface->pitch +
               static_cast<std::ptrdiff_t>(part.x) * 4;
    SoftBlend::Over(from, pitch, part.w, part.h, to, Surface->pitch);
}

void RenderDevice::Impl::DrawBatchGeometry(Texture::Impl* texture, SDL_Texture*& tex, bool& acquired) {
    if (BatchIndices.empty()) return;
    if (!acquired) tex = texture ? texture->Acquire(Renderer, Serial, Software) : nullptr;
    acquired = true;
    if ((tex || !texture) &&
        SDL_RenderGeometry(Renderer, tex, List.Vertices.data(), static_cast<int>(List.Vertices.size()),
                           BatchIndices.data(), static_cast<int>(BatchIndices.size())) != 0 &&
        !WarnedDrawFailure) {
        Log::Error(std::string("RenderDevice: drawing failed: ") + SDL_GetError());
        WarnedDrawFailure = true;
    }
    BatchIndices.clear();
}

void RenderDevice::Impl::DrawBlit(const DrawList::Blit& blit, const Texture::Impl* texture, int32_t clip) {
    SDL_Rect part{};
    SDL_Texture* image = Prepared.Acquire(blit.Entry, Renderer, texture, part);
    if (!image) return;
    const SDL_Rect dst{blit.Dst.x + part.x, blit.Dst.y + part.y, part.w, part.h};
    if (const uint8_t* pixels = Surface ? Prepared.BlendPixels(blit.Entry) : nullptr)
        BlendOntoSurface(pixels, dst, clip);
    else
        SDL_RenderCopy(Renderer, image, nullptr, &dst);
    ++PreparedDraws;
}

// ---- creation ----

RenderDevice::RenderDevice(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

RenderDevice::~RenderDevice() {
    if (gCurrent == this) gCurrent = nullptr;
}

RenderDevice* RenderDevice::Current() { return gCurrent; }

std::unique_ptr<RenderDevice> RenderDevice::Create(const RenderDeviceDesc& desc) {
    auto impl = std::make_unique<Impl>();
    impl->Serial = gNextSerial++;
    impl->Headless = desc.Headless;
    if (desc.Headless) {
        const WindowFit fit = FitHeadless({std::max(1, desc.Width), std::max(1, desc.Height)});
        if (!fit.Note.empty()) Log::Warning(fit.Note);
        impl->Surface = SDL_CreateRGBSurfaceWithFormat(0, fit.Size.x, fit.Size.y, 32, SDL_PIXELFORMAT_RGBA32);
        if (impl->Surface) impl->Renderer = SDL_CreateSoftwareRenderer(impl->Surface);
        if (!impl->Renderer) {
            Log::Error(std::string("RenderDevice: cannot create the offscreen renderer: ") + SDL_GetError());
            return nullptr;
        }
    } else {
        impl->Window = DeviceWindow::Open({desc.Title,
                                           {desc.Width, desc.Height},
                                           desc.Position,
                                           desc.Resizable,
                                           desc.HighDpi,
                                           desc.Fullscreen});
        if (!impl->Window) return nullptr;
        impl->Renderer = impl->Window->CreateRenderer(desc.VSync);
        if (!impl->Renderer) return nullptr;
    }
    SDL_SetRenderDrawBlendMode(impl->Renderer, SDL_BLENDMODE_BLEND);
    impl->DetectSoftware();
    impl->RefreshSize();
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl->Renderer, &info) == 0)
        Log::Info(std::string("RenderDevice: ") + (desc.Headless ? "offscreen " : "window ") +
                  std::to_string(impl->ScreenW) + "x" + std::to_string(impl->ScreenH) + ", renderer '" +
                  (info.name ? info.name : "?") + "'" +
                  (!desc.Headless && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 ? " with vsync" : ""));
    impl->BatchIndices.reserve(8192);
    auto device = std::make_unique<RenderDevice>(std::move(impl));
    gCurrent = device.get();
    return device;
}

bool RenderDevice::IsHeadless() const { return _impl->Headless; }

glm::ivec2 RenderDevice::ScreenSize() const {
    _impl->RefreshSize();
    return {_impl->ScreenW, _impl->ScreenH};
}

float RenderDevice::PixelDensity() const {
    if (!_impl->Window) return 1.0f;
    const glm::ivec2 points = _impl->Window->Size();
    int pw = 0, ph = 0;
    if (SDL_GetRendererOutputSize(_impl->Renderer, &pw, &ph) != 0 || points.x <= 0) return 1.0f;
    return static_cast<float>(pw) / static_cast<float>(points.x);
}

float RenderDevice::RasterScale() const {
    const glm::ivec2 size = ScreenSize();
    return std::max(1.0f, static_cast<float>(size.y) / 720.0f);
}

void RenderDevice::RaiseWindow() {
    if (_impl->Window) _impl->Window->Raise();
}

void RenderDevice::SetFullscreen(bool fullscreen) {
#if GOBBLE_WEB
    // In a browser it is the page that fills the screen; the canvas follows the page's size.
    Browser::SetFullscreen(fullscreen);
#else
    if (_impl->Window) _impl->Window->SetFullscreen(fullscreen);
#endif
}

std::optional<WindowPlacement> RenderDevice::Placement() const {
    if (!_impl->Window) return std::nullopt;
    return _impl->Window->Placement();
}

bool RenderDevice::IsFullscreen() const {
#if GOBBLE_WEB
    return Browser::IsFullscreen();
#else
    return _impl->Window && _impl->Window->IsFullscreen();
#endif
}

// Belongs between frames: vertices and clips already queued were flipped with the old height, and
// the new surface starts without the frame's clear.
void RenderDevice::ResizeOffscreen(int width, int height) {
    Impl& d = *_impl;
    if (!d.Headless) return;
    width = std::max(1, width);
    height = std::max(1, height);
    if (d.Surface && d.Surface->w == width && d.Surface->h == height) return;
    // The new surface and renderer are complete before the old ones are touched, so a failure
    // leaves the device drawing at its old size.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        if (surface) SDL_FreeSurface(surface);
        Log::Error(std::string("RenderDevice: cannot resize the offscreen surface: ") + SDL_GetError());
        return;
    }
    // Textures belong to a renderer; they re-upload to the new one on next use.
    Texture::Impl::ReleaseAllFor(d.Serial);
    d.Prepared.Clear();
    SDL_DestroyRenderer(d.Renderer);
    SDL_FreeSurface(d.Surface);
    d.Surface = surface;
    d.Renderer = renderer;
    SDL_SetRenderDrawBlendMode(d.Renderer, SDL_BLENDMODE_BLEND);
    d.DetectSoftware();
    d.RefreshSize();
}

// ---- drawing ----

void RenderDevice::BeginFrame(Color clear) {
    Impl& d = *_impl;
    d.RefreshSize();
    d.List.BeginFrame();
    ++d.Frame;
    d.Prepared.Sweep(d.Frame);
    d.OpaqueClear = ToByte(clear.A) == 255;
    d.DrawCalls = 0;
    d.PreparedDraws = 0;
    SDL_RenderSetClipRect(d.Renderer, nullptr);
    SDL_SetRenderDrawColor(d.Renderer, ToByte(clear.R), ToByte(clear.G), ToByte(clear.B), ToByte(clear.A));
    SDL_RenderClear(d.Renderer);
}

void RenderDevice::Submit(const Texture* texture, std::span<const Vertex> vertices,
                          std::span<const int32_t> indices, int64_t sortKey) {
    Impl& d = *_impl;
    d.Submissions.Submit({SDL_Point{d.ScreenW, d.ScreenH}, d.Software, d.Frame}, Impl::Resolve(texture),
                         vertices, indices, sortKey, d.List.CurrentClipId());
}

void RenderDevice::SubmitQuad(const Texture* texture, const Rect& pixels, const Rect& uv, Color tint,
                              int64_t sortKey) {
    const Vertex v[4] = {
        {{pixels.XMin(), pixels.YMin()}, {uv.XMin(), uv.YMin()}, tint},
        {{pixels.XMax(), pixels.YMin()}, {uv.XMax(), uv.YMin()}, tint},
        {{pixels.XMax(), pixels.YMax()}, {uv.XMax(), uv.YMax()}, tint},
        {{pixels.XMin(), pixels.YMax()}, {uv.XMin(), uv.YMax()}, tint},
    };
    static constexpr int32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    Submit(texture, v, kQuad, sortKey);
}

void RenderDevice::FillRect(const Rect& pixels, Color color, int64_t sortKey) {
    SubmitQuad(nullptr, pixels, Rect(0, 0, 1, 1), color, sortKey);
}

void RenderDevice::PushClipRect(const Rect& pixels) { _impl->List.PushClip(pixels, _impl->ScreenH); }

void RenderDevice::PopClipRect() {
    const bool popped = _impl->List.PopClip();
    GOBBLE_ASSERT(popped, "RenderDevice::PopClipRect without a PushClipRect");
}

std::optional<Rect> RenderDevice::CurrentClipRect() const { return _impl->List.CurrentClip(); }

void RenderDevice::ClearClipRects() { _impl->List.ClearClipStack(); }

void RenderDevice::Flush() {
    Impl& d = *_impl;
    DrawList& list = d.List;
    if (list.Items.empty()) return;
    list.Sort();
    int32_t activeClip = -2;
    size_t i = 0;
    while (i < list.Items.size()) {
        const DrawList::Item& first = list.Items[i];
        if (first.Clip != activeClip) {
            SDL_RenderSetClipRect(d.Renderer, first.Clip < 0 ? nullptr : &list.Clip(first.Clip));
            activeClip = first.Clip;
        }
        // One batch per texture and clip: its geometry in one call, its prepared rectangles
        // copied in their places between.
        SDL_Texture* tex = nullptr;
        bool acquired = false;
        d.BatchIndices.clear();
        size_t j = i;
        for (; j < list.Items.size() && list.Items[j].Tex == first.Tex && list.Items[j].Clip == first.Clip;
             ++j) {
            const DrawList::Item& it = list.Items[j];
            if (it.Blit < 0) {
                d.BatchIndices.insert(d.BatchIndices.end(), list.Indices.begin() + it.FirstIndex,
                                      list.Indices.begin() + it.FirstIndex + it.IndexCount);
                continue;
            }
            d.DrawBatchGeometry(first.Tex, tex, acquired);
            d.DrawBlit(list.Blits[static_cast<size_t>(it.Blit)], first.Tex, activeClip);
        }
        d.DrawBatchGeometry(first.Tex, tex, acquired);
        ++d.DrawCalls;
        i = j;
    }
    SDL_RenderSetClipRect(d.Renderer, nullptr);
    list.ClearSubmissions();
}

void RenderDevice::EndFrame() {
    Flush();
    // SDL does not promise what the back buffer holds after a present, so a windowed frame has to
    // be read back before this.
    SDL_RenderPresent(_impl->Renderer);
}

int RenderDevice::DrawCallsThisFrame() const { return _impl->DrawCalls; }

int RenderDevice::PreparedDrawsThisFrame() const { return _impl->PreparedDraws; }

FrameImage RenderDevice::ReadPixels() const {
    Impl& d = *_impl;
    d.RefreshSize();
    FrameImage image;
    if (d.ScreenW <= 0 || d.ScreenH <= 0) return image;
    image.Width = d.ScreenW;
    image.Height = d.ScreenH;
    image.Rgba.resize(static_cast<size_t>(d.ScreenW) * d.ScreenH * 4u);
    SDL_RenderSetClipRect(d.Renderer, nullptr);
    if (SDL_RenderReadPixels(d.Renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.Rgba.data(), d.ScreenW * 4) !=
        0) {
        Log::Error(std::string("RenderDevice: cannot read the frame back: ") + SDL_GetError());
        return {};
    }
    // Whatever is blended over an opaque frame stays opaque; the backend's fast blending blit
    // rounds its alpha a step or two below that where translucent images overlap.
    if (d.OpaqueClear)
        for (size_t i = 3; i < image.Rgba.size(); i += 4) image.Rgba[i] = 255;
    return image;
}

}  // namespace Engine
