/*
 * Runs the drawing side of the frame loop around one device. An SDL event watch turns window and
 * key events into atomic flags; BeginFrame takes those flags and applies them to the application,
 * the window and the stored placement, and RenderFrame then draws the world and the overlays,
 * keeps an image when asked, and presents. Install builds the shared system from the launch
 * options and stored settings, and Shutdown takes the watch away again. Overlay drawers live in a
 * registry apart from the system object, so they can be added before one exists.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Instance.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace Engine {

// SDL holds a raw pointer to this object while the watch is installed, so it must stay at one
// address and outlive the watch.
struct RenderSystem::Impl {
    std::unique_ptr<RenderDevice> Device;
    // Window events arrive through an SDL event watch while input polls; they may come from
    // another thread on some platforms, so the watch only records and BeginFrame acts.
    std::atomic<int> PauseRequest{-1};  // -1 none, 0 resume, 1 pause
    // Set by the quit event and by the window's close event alike; several before the next
    // BeginFrame count as one.
    std::atomic<bool> QuitRequest{false};
    // A count, not a flag: two presses between frames cancel out, because BeginFrame only looks at
    // whether it is odd.
    std::atomic<int> FullscreenToggles{0};
    std::atomic<bool> PlacementChanged{false};
    std::optional<WindowPlacement> Stored;  // what the stored settings hold, to write only changes
    // True only between adding and removing the watch, so it stays false for a headless device and
    // a second Shutdown does nothing.
    bool WatchAdded = false;
    bool CaptureLast = false;
    bool DrawOnlyCaptured = false;
    // One-shot, unlike CaptureLast: the frame that is captured clears it.
    bool CaptureNext = false;
    FrameImage Captured;

    static int SDLCALL Watch(void* user, SDL_Event* e) {
        auto* self = static_cast<Impl*>(user);
        switch (e->type) {
            case SDL_QUIT:
                self->QuitRequest = true;
                break;
            case SDL_KEYDOWN:
                // A held key sends repeats; without this test holding F11 would flip the window
                // back and forth.
                if (e->key.repeat == 0 && IsFullscreenToggle(e->key.keysym)) ++self->FullscreenToggles;
                break;
            case SDL_WINDOWEVENT:
                switch (e->window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // The latest event wins: focus lost and regained between two frames leaves
                        // 0, and the application is never paused for it.
                        self->PauseRequest = 1;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        self->PauseRequest = 0;
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        self->QuitRequest = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_MOVED:
                        // Dragging a window sends many of these; the flag folds them into one
                        // StorePlacement per frame.
                        self->PlacementChanged = true;
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
        // SDL ignores what an event watch returns, so the event still reaches the queue.
        return 1;
    }

    // F11, or Alt+Enter (either Enter key).
    static bool IsFullscreenToggle(const SDL_Keysym& key) {
        if (key.scancode == SDL_SCANCODE_F11) return true;
        const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
        // A mask test, because the modifier bits may also hold Num Lock or Shift, and either Alt
        // key counts.
        return enter && (key.mod & KMOD_ALT) != 0;
    }

    // Writes the window's placement into the stored settings when it differs from what they hold;
    // the settings reach the disk with the next save (pause, quit).
    void StorePlacement() {
        if (!Device) return;
        const std::optional<WindowPlacement> now = Device->Placement();
        // An empty Stored differs from any placement, so a window opened without stored settings
        // is written the first time.
        if (!now || now == Stored) return;
        Settings::SetInt(kKeyWidth, now->Size.x);
        Settings::SetInt(kKeyHeight, now->Size.y);
        // Without a position the x and y keys keep what they held.
        if (now->Position) {
            Settings::SetInt(kKeyX, now->Position->x);
            Settings::SetInt(kKeyY, now->Position->y);
        }
        Settings::SetInt(kKeyFullscreen, now->Fullscreen ? 1 : 0);
        Stored = now;
    }

    // StorePlacement writes under these keys and StoredPlacement reads them back; a renamed key
    // loses the value in settings already saved.
    static constexpr std::string_view kKeyWidth = "window_width";
    static constexpr std::string_view kKeyHeight = "window_height";
    static constexpr std::string_view kKeyX = "window_x";
    static constexpr std::string_view kKeyY = "window_y";
    static constexpr std::string_view kKeyFullscreen = "window_fullscreen";
};

namespace {

std::unique_ptr<RenderSystem>& InstalledSystem() {
    static std::unique_ptr<RenderSystem> system;
    return system;
}

struct OverlayEntry {
    int Id = 0;
    int Order = 0;
    RenderSystem::OverlayDrawer Drawer;
};

// While Drawing is true, Entries neither grows nor shrinks: additions wait in Pending and removals
// only blank their entry. NextId starts at 1 so that Id 0 can mark a removed entry.
struct OverlayRegistry {
    std::vector<OverlayEntry> Entries;  // sorted by order, ties in the order added
    std::vector<OverlayEntry> Pending;  // added while drawing
    int NextId = 1;
    bool Drawing = false;

    void Insert(OverlayEntry entry) {
        // upper_bound lands after equal orders: into 0, 10, 10, 20 a new 10 goes in just before
        // the 20.
        auto at = std::upper_bound(Entries.begin(), Entries.end(), entry.Order,
                                   [](int order, const OverlayEntry& e) { return order < e.Order; });
        Entries.insert(at, std::move(entry));
    }
};

OverlayRegistry& Overlays() {
    static OverlayRegistry registry;
    return registry;
}

}  // namespace

// A second call returns the system already made and ignores its options. The description is filled
// from weakest to strongest: defaults, stored placement, command line.
RenderSystem* RenderSystem::Install(const LaunchOptions& options) {
    auto& system = InstalledSystem();
    if (system) return system.get();
    RenderDeviceDesc desc;
    desc.Headless = options.Headless;
    // A window reopens as it was left; headless runs stay reproducible and ignore that.
    std::optional<WindowPlacement> stored;
    if (!options.Headless) {
        stored = StoredPlacement();
        if (stored) {
            desc.Width = stored->Size.x;
            desc.Height = stored->Size.y;
            desc.Position = stored->Position;
            desc.Fullscreen = stored->Fullscreen;
        }
    }
    // A size on the command line wins, in a window.
    if (options.WindowWidth > 0 && options.WindowHeight > 0) {
        // Only size and fullscreen are replaced; a stored position still applies.
        desc.Width = options.WindowWidth;
        desc.Height = options.WindowHeight;
        desc.Fullscreen = false;
    }
    system = std::make_unique<RenderSystem>(desc);
    // The baseline for StorePlacement: a window that opens and closes where it was writes nothing.
    system->_impl->Stored = stored;
    system->SetCaptureLastFrame(!options.Screenshot.empty());
    system->SetDrawOnlyCapturedFrames(options.Headless);
    Application::AddSubsystem(system.get());
    return system.get();
}

RenderSystem* RenderSystem::Installed() { return InstalledSystem().get(); }

std::optional<WindowPlacement> RenderSystem::StoredPlacement() {
    using I = Impl;
    // A missing key reads as 0, which is below kMinSide, so settings without a size give an empty
    // placement.
    const int w = Settings::GetInt(I::kKeyWidth, 0), h = Settings::GetInt(I::kKeyHeight, 0);
    // Sizes outside this range are a damaged or hand-edited file, not a window anyone left.
    constexpr int kMinSide = 160, kMaxSide = 16384;
    if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide) return std::nullopt;
    WindowPlacement placement;
    placement.Size = {w, h};
    // One coordinate alone is no position; it then stays empty and the window is centred.
    if (Settings::HasKey(I::kKeyX) && Settings::HasKey(I::kKeyY))
        placement.Position = glm::ivec2{Settings::GetInt(I::kKeyX), Settings::GetInt(I::kKeyY)};
    placement.Fullscreen = Settings::GetInt(I::kKeyFullscreen, 0) == 1;
    return placement;
}

bool RenderSystem::FinishRun(const LaunchOptions& options) {
    if (options.Screenshot.empty()) return true;
    RenderSystem* system = Installed();
    if (!system) {
        Log::Error("Screenshot: nothing was drawn, so '" + options.Screenshot + "' was not written");
        return false;
    }
    return system->WriteScreenshot(options.Screenshot);
}

RenderSystem::RenderSystem(const RenderDeviceDesc& desc) : _impl(std::make_unique<Impl>()) {
    _impl->Device = RenderDevice::Create(desc);
    if (!_impl->Device && !desc.Headless) {
        Log::Error("RenderSystem: no window could be opened; drawing offscreen instead");
        // Only Headless changes, so the offscreen surface keeps the width and height asked for.
        RenderDeviceDesc offscreen = desc;
        offscreen.Headless = true;
        _impl->Device = RenderDevice::Create(offscreen);
    }
    // Asks the device and not the description, since the fallback above may have made it headless.
    if (!_impl->Device->IsHeadless()) {
        SDL_AddEventWatch(&Impl::Watch, _impl.get());
        _impl->WatchAdded = true;
    }
}

RenderSystem::~RenderSystem() { Shutdown(); }

RenderDevice* RenderSystem::Device() const { return _impl->Device.get(); }

void RenderSystem::BeginFrame() {
    Impl& s = *_impl;
    // exchange reads and resets in one step, so an event arriving from another thread meanwhile is
    // kept for the next frame.
    const int pause = s.PauseRequest.exchange(-1);
    if (pause >= 0) Application::SetPaused(pause == 1);
    if (s.QuitRequest.exchange(false)) Application::Quit();
    const int toggles = s.FullscreenToggles.exchange(0);
    // Three presses toggle once, two not at all.
    if (s.Device && (toggles & 1)) s.Device->ToggleFullscreen();
    // The exchange stands first so that the flag is cleared even when toggles alone would be
    // reason enough to store.
    if (s.PlacementChanged.exchange(false) || toggles != 0) s.StorePlacement();
    // A later copy on the same data folder asked this one to come to the front.
    if (InstanceChannel::TakeRaiseRequest() && s.Device) {
        s.Device->RaiseWindow();
        Log::Info("RenderSystem: another copy of the game asked for this window; brought it to the front");
    }
}

void RenderSystem::Render() { RenderFrame(); }

void RenderSystem::RenderFrame() {
    Impl& s = *_impl;
    RenderDevice* d = s.Device.get();
    if (!d) return;
    // A limit of 0 means the run has none.
    const int64_t frames = LaunchOptions::Current().Frames;
    const bool last =
        Application::QuitRequested() || (frames > 0 && static_cast<int64_t>(Time::FrameCount()) >= frames);
    const bool capture = s.CaptureNext || (s.CaptureLast && last);
    // Leaves before anything is submitted, so neither renderers nor overlay drawers are called for
    // such a frame.
    if (s.DrawOnlyCaptured && !capture) return;
    Camera* camera = Camera::Main();
    // Without a main camera the frame is black with the overlays on top.
    d->BeginFrame(camera ? camera->BackgroundColor : Color::Black());
    if (camera) DrawWorld(*d, *camera);
    DrawOverlays(*d);
    d->Flush();
    if (capture) {
        // Must stand between Flush and EndFrame: earlier, submitted geometry may be undrawn;
        // later, a window's buffer need not hold the frame any more.
        s.Captured = d->ReadPixels();
        s.CaptureNext = false;
    }
    d->EndFrame();
}

void RenderSystem::Shutdown() {
    if (_impl->WatchAdded) {
        // Stored first, while the device can still report its window; catches a change made since
        // the last BeginFrame.
        _impl->StorePlacement();
        SDL_DelEventWatch(&Impl::Watch, _impl.get());
        _impl->WatchAdded = false;
    }
}

void RenderSystem::SetCaptureLastFrame(bool on) { _impl->CaptureLast = on; }
void RenderSystem::SetDrawOnlyCapturedFrames(bool on) { _impl->DrawOnlyCaptured = on; }
void RenderSystem::CaptureNextFrame() { _impl->CaptureNext = true; }
const FrameImage& RenderSystem::CapturedFrame() const { return _impl->Captured; }

bool RenderSystem::WriteScreenshot(const std::string& file) {
    // The pixels read here are kept, so a later call writes the same image.
    if (_impl->Captured.Empty() && _impl->Device) _impl->Captured = _impl->Device->ReadPixels();
    if (!_impl->Captured.SavePng(file)) return false;
    Log::Info("Screenshot: wrote '" + file + "'");
    return true;
}

// ---- overlays ----

int RenderSystem::AddOverlayDrawer(int order, OverlayDrawer drawer) {
    OverlayRegistry& r = Overlays();
    OverlayEntry entry{r.NextId++, order, std::move(drawer)};
    const int id = entry.Id;
    if (r.Drawing)
        r.Pending.push_back(std::move(entry));
    else
        r.Insert(std::move(entry));
    return id;
}

void RenderSystem::RemoveOverlayDrawer(int id) {
    OverlayRegistry& r = Overlays();
    // A drawer added and removed during the same pass is still here and never runs.
    std::erase_if(r.Pending, [id](const OverlayEntry& e) { return e.Id == id; });
    for (OverlayEntry& e : r.Entries)
        if (e.Id == id) {
            // While drawing, leave a gap so the loop's indices stay valid; swept afterwards.
            if (r.Drawing) {
                e.Drawer = nullptr;
                e.Id = 0;
            }
        }
    if (!r.Drawing) std::erase_if(r.Entries, [id](const OverlayEntry& e) { return e.Id == id; });
}

void RenderSystem::DrawOverlays(RenderDevice& device) {
    OverlayRegistry& r = Overlays();
    r.Drawing = true;
    // Indexed over a list of fixed length; an entry blanked by an earlier drawer is skipped by the
    // test below.
    for (size_t i = 0; i < r.Entries.size(); ++i) {
        if (!r.Entries[i].Drawer) continue;
        r.Entries[i].Drawer(device);
        device.Flush();
        // A drawer that leaves clip rectangles pushed must not clip the next one.
        device.ClearClipRects();
    }
    r.Drawing = false;
    // Blanked entries go first, then the waiting ones are inserted in the order they were added,
    // which keeps ties in that order.
    std::erase_if(r.Entries, [](const OverlayEntry& e) { return e.Id == 0; });
    for (OverlayEntry& e : r.Pending) r.Insert(std::move(e));
    r.Pending.clear();
}

}  // namespace Engine
