#include "engine/render/detail/DeviceWindow.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

std::unique_ptr<DeviceWindow> DeviceWindow::Open(const Desc& desc) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("RenderDevice: no display: ") + SDL_GetError());
        return nullptr;
    }
    auto window = std::make_unique<DeviceWindow>(OpenKey{});
    window->_videoInited = true;
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (desc.Resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.HighDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Some window systems place windows themselves and report no positions.
    const char* video = SDL_GetCurrentVideoDriver();
    window->_positionKnown = video == nullptr || std::string_view(video) != "wayland";
    // The size and place asked for, fitted onto the displays connected now.
    const std::vector<DisplayArea> displays = ConnectedDisplays();
    const WindowFit fit = FitWindow(glm::max(desc.Size, glm::ivec2(1)),
                                    window->_positionKnown ? desc.Position : std::nullopt, displays);
    if (!fit.Note.empty()) Log::Warning(fit.Note);
    glm::ivec2 at{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED)};
    if (fit.Position) at = *fit.Position;
    window->_window = SDL_CreateWindow(desc.Title.c_str(), at.x, at.y, fit.Size.x, fit.Size.y, flags);
    if (!window->_window) {
        Log::Error(std::string("RenderDevice: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    // Leaving fullscreen returns to the size asked for, not to the desktop's size.
    window->_windowedSize = fit.Size;
    window->_fullscreen = (SDL_GetWindowFlags(window->_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    window->_windowedPosition = fit.Position;
    window->_openedAt = fit.Position;
    return window;
}

DeviceWindow::~DeviceWindow() {
    if (_window) SDL_DestroyWindow(_window);
    if (_videoInited) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Renderer* DeviceWindow::CreateRenderer(bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(_window, -1, flags);
    if (!renderer) {
        Log::Warning(std::string("RenderDevice: no accelerated renderer (") + SDL_GetError() +
                     "), using the software one");
        renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        Log::Error(std::string("RenderDevice: cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    if (_openedAt && !_fullscreen) SettleAt(*_openedAt);
    RecordWindowed();
    return renderer;
}

glm::ivec2 DeviceWindow::Size() const {
    glm::ivec2 size{0};
    SDL_GetWindowSize(_window, &size.x, &size.y);
    return size;
}

void DeviceWindow::SetFullscreen(bool fullscreen) {
    RecordWindowed();
    const bool leaving = _fullscreen && !fullscreen;
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        _fullscreen = fullscreen;
    else
        Log::Error(std::string("RenderDevice: cannot switch fullscreen: ") + SDL_GetError());
    // Back to where the window was before, its client area where it was, not moved by its frame.
    if (leaving && !_fullscreen && _positionKnown && _windowedPosition) {
        SDL_SetWindowSize(_window, _windowedSize.x, _windowedSize.y);
        SettleAt(*_windowedPosition);
    }
}

void DeviceWindow::Raise() {
    if ((SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(_window);
    SDL_RaiseWindow(_window);
}

WindowPlacement DeviceWindow::Placement() {
    RecordWindowed();
    return {_windowedSize, _windowedPosition, _fullscreen};
}

void DeviceWindow::RecordWindowed() {
    if (_fullscreen) return;
    SDL_GetWindowSize(_window, &_windowedSize.x, &_windowedSize.y);
    if (_positionKnown) {
        glm::ivec2 at{0};
        SDL_GetWindowPosition(_window, &at.x, &at.y);
        _windowedPosition = at;
    }
}

// A window manager places its frame where the window asked to be, which leaves the client area
// lower and to the right by the frame; once the frame's size is known, the window is moved to `at`
// again, which then accounts for it. Waits a fraction of a second at most (not at all without a
// window manager).
void DeviceWindow::SettleAt(glm::ivec2 at) {
    constexpr Uint32 kWaitMs = 300;
    const auto pumpUntil = [&](auto done) {
        const Uint32 until = SDL_GetTicks() + kWaitMs;
        while (!done()) {
            if (SDL_TICKS_PASSED(SDL_GetTicks(), until)) return false;
            SDL_PumpEvents();
            SDL_Delay(5);
        }
        return true;
    };
    int top = 0, left = 0, bottom = 0, right = 0;
    const auto framed = [&] {
        return SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right) == 0 && (top > 0 || left > 0);
    };
    // No frame reported in time: no window manager that adds one, or one that says nothing.
    if (!pumpUntil(framed)) return;
    glm::ivec2 now{0};
    const auto arrived = [&] {
        SDL_GetWindowPosition(_window, &now.x, &now.y);
        return now == at;
    };
    // The frame's own placement may still be under way: wait for the window to be moved by it.
    pumpUntil([&] { return !arrived(); });
    if (arrived()) return;
    SDL_SetWindowPosition(_window, at.x, at.y);
    pumpUntil(arrived);
}

}  // namespace Engine
