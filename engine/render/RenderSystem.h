#pragma once
// The rendering subsystem: owns the device (window, or offscreen when headless), answers window
// events (focus lost or minimised pauses the application, focus back resumes it, closing quits,
// F11 or Alt+Enter toggles fullscreen) and draws each frame: the world through the main camera, then the
// overlay drawers (UI canvases), then presents. Installed last, so it draws what the frame made.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/LaunchOptions.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

class RenderSystem : public ISubsystem {
public:
    // Opens the device described; a windowed device that cannot open (no display) falls back to an
    // offscreen one, with an error line, so the run goes on.
    explicit RenderSystem(const RenderDeviceDesc& desc);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    RenderDevice* Device() const;

    // For the program: opens the device the launch options ask for (a window placed as the stored
    // settings remember it, else 1280x720; offscreen when headless; --window-size wins over both),
    // keeps the last frame when a screenshot is wanted, and adds the subsystem to the frame loop.
    // The window's size, position and fullscreen state go back into the stored settings whenever
    // they change. Install it after every other subsystem so it draws last.
    static RenderSystem* Install(const LaunchOptions& options);
    // The placement the stored settings remember; empty when none (or a size no window could have).
    static std::optional<WindowPlacement> StoredPlacement();
    static RenderSystem* Installed();
    // After the loop: writes the screenshot the options ask for. False when one was asked for and
    // could not be written.
    static bool FinishRun(const LaunchOptions& options);

    void BeginFrame() override;
    void Render() override;
    void Shutdown() override;

    // Draws and presents one frame now.
    void RenderFrame();

    // With capture on, the frame is kept as an image before it is presented when it is the run's
    // last one (the frame limit of the launch options is reached, or a quit was asked for).
    void SetCaptureLastFrame(bool on);
    // Offscreen frames nobody captures are never seen: with this on, only captured frames are drawn
    // (headless runs of thousands of frames then cost what the game logic costs).
    void SetDrawOnlyCapturedFrames(bool on);
    // Keeps the next frame drawn, whatever frame it is.
    void CaptureNextFrame();
    const FrameImage& CapturedFrame() const;
    // Writes the captured frame, or the device's current pixels when none was captured.
    bool WriteScreenshot(const std::string& file);

    // ---- overlays ----
    // Drawers run after the world pass each frame in ascending `order` (ties: the order added),
    // e.g. the UI's canvases. May be registered before a device or a render system exists.
    using OverlayDrawer = std::function<void(RenderDevice&)>;
    static int AddOverlayDrawer(int order, OverlayDrawer drawer);
    static void RemoveOverlayDrawer(int id);
    // Runs the drawers in order on `device`, flushing after each. A drawer added while they run
    // runs from the next frame on; one removed is not run again, not even later in this frame.
    static void DrawOverlays(RenderDevice& device);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
