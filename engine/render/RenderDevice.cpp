#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/render/WindowFit.h"
#include "engine/render/detail/BackendGeometry.h"
#include "engine/render/detail/PreparedKey.h"
#include "engine/render/detail/PreparedRects.h"
#include "engine/render/detail/SoftBlend.h"
#include "engine/render/detail/TextureImpl.h"
#if GOBBLE_WEB
#include "engine/platform/web/Browser.h"
#endif

namespace Engine {

namespace {

RenderDevice* gCurrent = nullptr;
uint64_t gNextSerial = 1;

// Clamped first, so adding a half and truncating rounds right, without a library call per channel.
// NOLINTNEXTLINE(bugprone-incorrect-roundings)
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

struct RenderDevice::Impl {
    struct Item {
        int64_t Key = 0;
        uint32_t Seq = 0;
        Texture::Impl* Tex = nullptr;  // acquired at flush, so an in-place update is never stale
        int32_t Clip = -1;
        uint32_t FirstIndex = 0;
        uint32_t IndexCount = 0;
        int32_t Blit = -1;  // a prepared rectangle (Blits) instead of indices
    };
    // A rectangle drawn from a prepared image: where (backend space, whole pixels) and which.
    struct Blit {
        SDL_Rect Dst{};
        int32_t Entry = -1;
    };

    uint64_t Serial = 0;
    bool Headless = false;
    bool VideoInited = false;
    bool Fullscreen = false;
    // The last size and position seen while windowed: what leaving fullscreen (or a restart) returns to.
    WindowPlacement Windowed;
    bool PositionKnown = false;  // false where the window system does not report positions
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    SDL_Surface* Surface = nullptr;  // the headless target
    bool Software = false;           // the renderer is the software one (always so headless)
    int ScreenW = 0, ScreenH = 0;    // drawable size, refreshed each BeginFrame

    std::vector<SDL_Vertex> Vertices;
    std::vector<int> Indices;
    std::vector<Item> Items;
    std::vector<int> BatchIndices;
    std::vector<SDL_Rect> Clips;  // clip table of this frame (y-down), referenced by Item::Clip
    std::vector<Rect> ClipStack;  // y-up, as pushed (already intersected)
    std::vector<int32_t> ClipStackIds;
    std::vector<Blit> Blits;
    PreparedRects Prepared;
    uint32_t Frame = 0;
    bool OpaqueClear = true;  // the frame was cleared to an opaque colour
    uint32_t NextSeq = 0;
    int DrawCalls = 0;
    int PreparedDraws = 0;
    bool WarnedBadIndices = false;
    bool WarnedDrawFailure = false;

    ~Impl() {
        Texture::Impl::ReleaseAllFor(Serial);
        Prepared.Clear();
        if (Renderer) SDL_DestroyRenderer(Renderer);
        if (Surface) SDL_FreeSurface(Surface);
        if (Window) SDL_DestroyWindow(Window);
        if (VideoInited) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void RecordWindowed() {
        if (!Window || Fullscreen) return;
        SDL_GetWindowSize(Window, &Windowed.Size.x, &Windowed.Size.y);
        if (PositionKnown) {
            glm::ivec2 at{0};
            SDL_GetWindowPosition(Window, &at.x, &at.y);
            Windowed.Position = at;
        }
    }

    void RefreshSize() {
        int w = 0, h = 0;
        if (Renderer && SDL_GetRendererOutputSize(Renderer, &w, &h) == 0) {
            ScreenW = w;
            ScreenH = h;
        } else if (Surface) {
            ScreenW = Surface->w;
            ScreenH = Surface->h;
        }
    }

    // Untextured geometry goes to the backend without a texture: the software rasteriser draws
    // nothing for textured triangles whose texture coordinates are all the same.
    static Texture::Impl* Resolve(const Texture* texture) { return texture ? &texture->GetImpl() : nullptr; }

    void DetectSoftware() {
        SDL_RendererInfo info{};
        Software = SDL_GetRendererInfo(Renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }

    // On the software renderer, the prepared image to draw rectangle `r` from: -1 to draw it as
    // geometry, -2 when it draws nothing at all (no opacity, or wholly off screen).
    int32_t PreparedFor(const BackendGeometry::Rectangle& r, const Texture::Impl* tex) {
        if (!Software) return -1;
        PreparedKey key;
        return Use(KeyForRectangle(Vertices, r, tex, SDL_Point{ScreenW, ScreenH}, key), key);
    }

    // A prepared image of per-pixel opacity (`pixels`, rows dst.w long) blended at `dst` straight
    // into the headless target, inside clip `clip` (-1: none) and the surface, the way the
    // backend's blit would blend it; what the backend still has queued is drawn first.
    void BlendOntoSurface(const uint8_t* pixels, const SDL_Rect& dst, int32_t clip) {
        SDL_Rect area{0, 0, Surface->w, Surface->h};
        if (clip >= 0 && !SDL_IntersectRect(&area, &Clips[static_cast<size_t>(clip)], &area)) return;
        SDL_Rect part{};
        if (!SDL_IntersectRect(&area, &dst, &part)) return;
        SDL_RenderFlush(Renderer);
        const int pitch = dst.w * 4;
        const uint8_t* from = pixels + static_cast<std::ptrdiff_t>(part.y - dst.y) * pitch +
                              static_cast<std::ptrdiff_t>(part.x - dst.x) * 4;
        auto* to = static_cast<uint8_t*>(Surface->pixels) +
                   static_cast<std::ptrdiff_t>(part.y) * Surface->pitch +
                   static_cast<std::ptrdiff_t>(part.x) * 4;
        SoftBlend::Over(from, pitch, part.w, part.h, to, Surface->pitch);
    }

    // The same for a turned quad of four vertices from `base` (its triangles in `order`), whose
    // image is copied to `dst`.
    int32_t PreparedTurnedFor(int base, std::span<const int32_t> order, const Texture::Impl* tex,
                              SDL_Rect& dst) {
        if (!Software) return -1;
        PreparedKey key;
        return Use(KeyForTurnedQuad(&Vertices[static_cast<size_t>(base)], order, *tex,
                                    SDL_Point{ScreenW, ScreenH}, key, dst),
                   key);
    }

    int32_t Use(EPreparedUse use, const PreparedKey& key) {
        switch (use) {
            case EPreparedUse::Nothing:
                return -2;
            case EPreparedUse::Prepared:
                return Prepared.Use(key, Frame);
            case EPreparedUse::Direct:
                break;
        }
        return -1;
    }
};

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
    int w = std::max(1, desc.Width), h = std::max(1, desc.Height);
    if (desc.Headless) {
        const WindowFit fit = FitHeadless({w, h});
        if (!fit.Note.empty()) Log::Warning(fit.Note);
        w = fit.Size.x;
        h = fit.Size.y;
        impl->Surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (impl->Surface) impl->Renderer = SDL_CreateSoftwareRenderer(impl->Surface);
        if (!impl->Renderer) {
            Log::Error(std::string("RenderDevice: cannot create the offscreen renderer: ") + SDL_GetError());
            return nullptr;
        }
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("RenderDevice: no display: ") + SDL_GetError());
            return nullptr;
        }
        impl->VideoInited = true;
        Uint32 flags = SDL_WINDOW_SHOWN;
        if (desc.Resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (desc.HighDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        if (desc.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Some window systems place windows themselves and report no positions.
        const char* video = SDL_GetCurrentVideoDriver();
        impl->PositionKnown = video == nullptr || std::string_view(video) != "wayland";
        // The size and place asked for, fitted onto the displays connected now.
        const std::vector<DisplayArea> displays = ConnectedDisplays();
        const WindowFit fit = FitWindow({w, h}, impl->PositionKnown ? desc.Position : std::nullopt, displays);
        if (!fit.Note.empty()) Log::Warning(fit.Note);
        w = fit.Size.x;
        h = fit.Size.y;
        glm::ivec2 at{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED)};
        if (fit.Position) at = *fit.Position;
        impl->Window = SDL_CreateWindow(desc.Title.c_str(), at.x, at.y, w, h, flags);
        if (!impl->Window) {
            Log::Error(std::string("RenderDevice: cannot open a window: ") + SDL_GetError());
            return nullptr;
        }
        // Leaving fullscreen returns to the size asked for, not to the desktop's size.
        impl->Windowed.Size = {w, h};
        impl->Fullscreen = (SDL_GetWindowFlags(impl->Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (fit.Position) impl->Windowed.Position = at;
        Uint32 rflags = SDL_RENDERER_ACCELERATED;
        if (desc.VSync) rflags |= SDL_RENDERER_PRESENTVSYNC;
        impl->Renderer = SDL_CreateRenderer(impl->Window, -1, rflags);
        if (!impl->Renderer) {
            Log::Warning(std::string("RenderDevice: no accelerated renderer (") + SDL_GetError() +
                         "), using the software one");
            impl->Renderer = SDL_CreateRenderer(impl->Window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!impl->Renderer) {
            Log::Error(std::string("RenderDevice: cannot create a renderer: ") + SDL_GetError());
            return nullptr;
        }
        // After the renderer, which may open the window anew for its drawing context.
        if (fit.Position && !impl->Fullscreen) SettleWindowAt(impl->Window, at);
        impl->RecordWindowed();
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
    impl->Vertices.reserve(4096);
    impl->Indices.reserve(8192);
    impl->Items.reserve(1024);
    impl->BatchIndices.reserve(8192);
    impl->Clips.reserve(64);
    impl->Blits.reserve(1024);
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
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetWindowSize(_impl->Window, &ww, &wh);
    if (SDL_GetRendererOutputSize(_impl->Renderer, &pw, &ph) != 0 || ww <= 0) return 1.0f;
    return static_cast<float>(pw) / static_cast<float>(ww);
}

float RenderDevice::RasterScale() const {
    const glm::ivec2 size = ScreenSize();
    return std::max(1.0f, static_cast<float>(size.y) / 720.0f);
}

void RenderDevice::RaiseWindow() {
    if (!_impl->Window) return;
    if ((SDL_GetWindowFlags(_impl->Window) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(_impl->Window);
    SDL_RaiseWindow(_impl->Window);
}

void RenderDevice::SetFullscreen(bool fullscreen) {
#if GOBBLE_WEB
    // In a browser it is the page that fills the screen; the canvas follows the page's size.
    Browser::SetFullscreen(fullscreen);
#else
    if (!_impl->Window) return;
    _impl->RecordWindowed();
    const bool leaving = _impl->Fullscreen && !fullscreen;
    if (SDL_SetWindowFullscreen(_impl->Window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        _impl->Fullscreen = fullscreen;
    else
        Log::Error(std::string("RenderDevice: cannot switch fullscreen: ") + SDL_GetError());
    // Back to where the window was before, its client area where it was, not moved by its frame.
    if (leaving && !_impl->Fullscreen && _impl->PositionKnown && _impl->Windowed.Position) {
        SDL_SetWindowSize(_impl->Window, _impl->Windowed.Size.x, _impl->Windowed.Size.y);
        SettleWindowAt(_impl->Window, *_impl->Windowed.Position);
    }
#endif
}

std::optional<WindowPlacement> RenderDevice::Placement() const {
    if (!_impl->Window) return std::nullopt;
    _impl->RecordWindowed();
    WindowPlacement placement = _impl->Windowed;
    placement.Fullscreen = _impl->Fullscreen;
    return placement;
}

bool RenderDevice::IsFullscreen() const {
#if GOBBLE_WEB
    return Browser::IsFullscreen();
#else
    return _impl->Fullscreen;
#endif
}

void RenderDevice::ResizeOffscreen(int width, int height) {
    Impl& d = *_impl;
    if (!d.Headless) return;
    width = std::max(1, width);
    height = std::max(1, height);
    if (d.Surface && d.Surface->w == width && d.Surface->h == height) return;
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
    d.Vertices.clear();
    d.Indices.clear();
    d.Items.clear();
    d.Clips.clear();
    d.ClipStack.clear();
    d.ClipStackIds.clear();
    d.Blits.clear();
    ++d.Frame;
    d.Prepared.Sweep(d.Frame);
    d.OpaqueClear = ToByte(clear.A) == 255;
    d.NextSeq = 0;
    d.DrawCalls = 0;
    d.PreparedDraws = 0;
    SDL_RenderSetClipRect(d.Renderer, nullptr);
    SDL_SetRenderDrawColor(d.Renderer, ToByte(clear.R), ToByte(clear.G), ToByte(clear.B), ToByte(clear.A));
    SDL_RenderClear(d.Renderer);
}

void RenderDevice::Submit(const Texture* texture, std::span<const Vertex> vertices,
                          std::span<const int32_t> indices, int64_t sortKey) {
    Impl& d = *_impl;
    const size_t triangles = indices.size() / 3;
    if (triangles == 0 || vertices.empty()) return;
    const int32_t clip = d.ClipStackIds.empty() ? -1 : d.ClipStackIds.back();
    if (clip >= 0 && (d.Clips[static_cast<size_t>(clip)].w <= 0 || d.Clips[static_cast<size_t>(clip)].h <= 0))
        return;
    const auto count = static_cast<int32_t>(vertices.size());
    for (size_t i = 0; i < triangles * 3; ++i) {
        if (indices[i] < 0 || indices[i] >= count) {
            GOBBLE_ASSERT(false, "RenderDevice::Submit: a geometry index is not below the vertex count");
            if (!d.WarnedBadIndices)
                Log::Error("RenderDevice: geometry with an index out of range was skipped");
            d.WarnedBadIndices = true;
            return;
        }
    }
    Texture::Impl* tex = Impl::Resolve(texture);
    // A texture of one colour (a stretched white panel, a full-screen shade) is drawn as plain
    // colour, its texel folded into the tint as the backend's modulation would: the backend fills
    // a rectangle far faster than it scales and blends an image over it.
    uint8_t texel[4] = {255, 255, 255, 255};
    if (tex && tex->IsUniform(texel)) tex = nullptr;
    auto modulate = [](uint8_t tint, uint8_t by) { return static_cast<uint8_t>(tint * by / 255); };

    const auto base = static_cast<int>(d.Vertices.size());
    const auto h = static_cast<float>(d.ScreenH);
    for (const Vertex& v : vertices) {
        SDL_Vertex s;
        s.position = {v.Position.x, h - v.Position.y};
        // The backend refuses coordinates outside [0, 1], which rounding alone can produce.
        s.tex_coord = {std::clamp(v.UV.x, 0.0f, 1.0f), std::clamp(1.0f - v.UV.y, 0.0f, 1.0f)};
        s.color = {modulate(ToByte(v.Tint.R), texel[0]), modulate(ToByte(v.Tint.G), texel[1]),
                   modulate(ToByte(v.Tint.B), texel[2]), modulate(ToByte(v.Tint.A), texel[3])};
        d.Vertices.push_back(s);
    }
    Impl::Item item;
    item.Key = sortKey;
    item.Seq = d.NextSeq++;
    item.Tex = tex;
    item.Clip = clip;
    item.FirstIndex = static_cast<uint32_t>(d.Indices.size());
    // Ends the item at the indices so far; what follows goes into items drawn after it.
    auto endItem = [&d, &item] {
        item.IndexCount = static_cast<uint32_t>(d.Indices.size() - item.FirstIndex);
        if (item.IndexCount > 0) {
            d.Items.push_back(item);
            item.Seq = d.NextSeq++;
        }
        item.FirstIndex = static_cast<uint32_t>(d.Indices.size());
    };
    int splits = 0;
    if (tex) {
        float largest = 0.0f;
        for (size_t t = 0; t < triangles; ++t) {
            const glm::vec2 p0 = vertices[static_cast<size_t>(indices[t * 3])].Position;
            const glm::vec2 e1 = vertices[static_cast<size_t>(indices[t * 3 + 1])].Position - p0;
            const glm::vec2 e2 = vertices[static_cast<size_t>(indices[t * 3 + 2])].Position - p0;
            largest = std::max(largest, std::fabs(e1.x * e2.y - e1.y * e2.x));
        }
        splits = BackendGeometry::SplitsFor(largest, std::max(tex->Width, tex->Height));
    }
    // A sprite at an angle: two triangles on four corners.
    BackendGeometry::Rectangle upright;
    if (tex && splits == 0 && triangles == 2 && vertices.size() == 4 &&
        !BackendGeometry::FindRectangle(d.Vertices, base, indices.data(), indices.data() + 3, tex, upright)) {
        SDL_Rect dst{};
        const int32_t entry = d.PreparedTurnedFor(base, indices.first(6), tex, dst);
        if (entry == -2) return;
        if (entry >= 0) {
            Impl::Item blit = item;
            blit.Blit = static_cast<int32_t>(d.Blits.size());
            d.Blits.push_back({dst, entry});
            d.Items.push_back(blit);
            return;
        }
    }
    for (size_t t = 0; t < triangles; ++t) {
        const int32_t* tri = &indices[t * 3];
        BackendGeometry::Rectangle rect;
        if (t + 1 < triangles && BackendGeometry::FindRectangle(d.Vertices, base, tri, tri + 3, tex, rect)) {
            ++t;
            const int32_t entry = d.PreparedFor(rect, tex);
            if (entry == -2) continue;
            if (entry < 0) {
                BackendGeometry::EmitRectangle(d.Vertices, d.Indices, rect, tex,
                                               SDL_Point{d.ScreenW, d.ScreenH});
                continue;
            }
            endItem();
            Impl::Item blit = item;
            blit.IndexCount = 0;
            blit.Blit = static_cast<int32_t>(d.Blits.size());
            d.Blits.push_back(
                {SDL_Rect{static_cast<int>(rect.X0), static_cast<int>(rect.Y0),
                          static_cast<int>(rect.X1 - rect.X0), static_cast<int>(rect.Y1 - rect.Y0)},
                 entry});
            d.Items.push_back(blit);
            item.Seq = d.NextSeq++;
            continue;
        }
        if (splits == 0)
            for (int k = 0; k < 3; ++k) d.Indices.push_back(base + tri[k]);
        else
            BackendGeometry::PushTriangle(d.Vertices, d.Indices, base + tri[0], base + tri[1], base + tri[2],
                                          splits);
    }
    endItem();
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

void RenderDevice::PushClipRect(const Rect& pixels) {
    Impl& d = *_impl;
    Rect r = pixels;
    if (!d.ClipStack.empty()) {
        const Rect& top = d.ClipStack.back();
        const float x0 = std::max(r.XMin(), top.XMin()), y0 = std::max(r.YMin(), top.YMin());
        const float x1 = std::min(r.XMax(), top.XMax()), y1 = std::min(r.YMax(), top.YMax());
        r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    d.ClipStack.push_back(r);
    // Whole pixels, rounded outward only where the edge is fractional, flipped to y-down.
    const int x0 = static_cast<int>(std::floor(r.XMin() + 0.5f)),
              x1 = static_cast<int>(std::floor(r.XMax() + 0.5f));
    const int y0 = static_cast<int>(std::floor(r.YMin() + 0.5f)),
              y1 = static_cast<int>(std::floor(r.YMax() + 0.5f));
    SDL_Rect s{x0, d.ScreenH - y1, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    d.Clips.push_back(s);
    d.ClipStackIds.push_back(static_cast<int32_t>(d.Clips.size() - 1));
}

void RenderDevice::PopClipRect() {
    Impl& d = *_impl;
    GOBBLE_ASSERT(!d.ClipStack.empty(), "RenderDevice::PopClipRect without a PushClipRect");
    if (d.ClipStack.empty()) return;
    d.ClipStack.pop_back();
    d.ClipStackIds.pop_back();
}

std::optional<Rect> RenderDevice::CurrentClipRect() const {
    if (_impl->ClipStack.empty()) return std::nullopt;
    return _impl->ClipStack.back();
}

void RenderDevice::ClearClipRects() {
    _impl->ClipStack.clear();
    _impl->ClipStackIds.clear();
}

void RenderDevice::Flush() {
    Impl& d = *_impl;
    if (d.Items.empty()) return;
    // (key, submission) is a total order, so a plain sort keeps ties in submission order without
    // the scratch buffer a stable sort would allocate.
    std::sort(d.Items.begin(), d.Items.end(), [](const Impl::Item& a, const Impl::Item& b) {
        return a.Key != b.Key ? a.Key < b.Key : a.Seq < b.Seq;
    });
    int32_t activeClip = -2;
    size_t i = 0;
    while (i < d.Items.size()) {
        const Impl::Item& first = d.Items[i];
        if (first.Clip != activeClip) {
            SDL_RenderSetClipRect(d.Renderer,
                                  first.Clip < 0 ? nullptr : &d.Clips[static_cast<size_t>(first.Clip)]);
            activeClip = first.Clip;
        }
        // One batch per texture and clip: its geometry in one call, its prepared rectangles
        // copied in their places between.
        SDL_Texture* tex = nullptr;
        bool acquired = false;
        auto drawGeometry = [&] {
            if (d.BatchIndices.empty()) return;
            if (!acquired) tex = first.Tex ? first.Tex->Acquire(d.Renderer, d.Serial) : nullptr;
            acquired = true;
            if ((tex || !first.Tex) &&
                SDL_RenderGeometry(d.Renderer, tex, d.Vertices.data(), static_cast<int>(d.Vertices.size()),
                                   d.BatchIndices.data(), static_cast<int>(d.BatchIndices.size())) != 0 &&
                !d.WarnedDrawFailure) {
                Log::Error(std::string("RenderDevice: drawing failed: ") + SDL_GetError());
                d.WarnedDrawFailure = true;
            }
            d.BatchIndices.clear();
        };
        d.BatchIndices.clear();
        size_t j = i;
        for (; j < d.Items.size() && d.Items[j].Tex == first.Tex && d.Items[j].Clip == first.Clip; ++j) {
            const Impl::Item& it = d.Items[j];
            if (it.Blit < 0) {
                d.BatchIndices.insert(d.BatchIndices.end(), d.Indices.begin() + it.FirstIndex,
                                      d.Indices.begin() + it.FirstIndex + it.IndexCount);
                continue;
            }
            drawGeometry();
            const Impl::Blit& blit = d.Blits[static_cast<size_t>(it.Blit)];
            SDL_Rect part{};
            if (SDL_Texture* image = d.Prepared.Acquire(blit.Entry, d.Renderer, first.Tex, part)) {
                const SDL_Rect dst{blit.Dst.x + part.x, blit.Dst.y + part.y, part.w, part.h};
                if (const uint8_t* pixels = d.Surface ? d.Prepared.BlendPixels(blit.Entry) : nullptr)
                    d.BlendOntoSurface(pixels, dst, activeClip);
                else
                    SDL_RenderCopy(d.Renderer, image, nullptr, &dst);
                ++d.PreparedDraws;
            }
        }
        drawGeometry();
        ++d.DrawCalls;
        i = j;
    }
    SDL_RenderSetClipRect(d.Renderer, nullptr);
    d.Vertices.clear();
    d.Indices.clear();
    d.Items.clear();
    d.Blits.clear();
    d.NextSeq = 0;
}

void RenderDevice::EndFrame() {
    Flush();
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
