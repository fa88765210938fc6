#pragma once
// Engine-side, for RenderDevice.cpp only: the render device's window. Not an API: it names SDL
// types, which stay out of every public header.
//
// It opens where it was asked to be, fitted onto the displays connected now (WindowFit), goes
// fullscreen at the desktop's resolution and back to the size and place it had, and says where it
// is, so that a restart reopens it there. Sizes and positions are in window points, positions of
// the client area.

#include <SDL.h>

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/WindowFit.h"

namespace Engine {

class DeviceWindow {
public:
    struct Desc {
        std::string Title;
        glm::ivec2 Size{1};
        std::optional<glm::ivec2> Position;  // of the client area; centred when empty
        bool Resizable = true;
        bool HighDpi = true;
        bool Fullscreen = false;  // at the desktop's resolution
    };
    // Opens the window `desc` asks for, fitted (what changed said in one warning line); nullptr,
    // with an error line, when there is no display or the window cannot open.
    static std::unique_ptr<DeviceWindow> Open(const Desc& desc);
    // Closes the window; its renderer must be gone by then.
    ~DeviceWindow();
    DeviceWindow(const DeviceWindow&) = delete;
    DeviceWindow& operator=(const DeviceWindow&) = delete;

    // The window's renderer, accelerated where there is one, else the software one (with a
    // warning); nullptr, with an error line, when neither can be made. Then puts the window at the
    // place asked for, now that the renderer (which may open the window anew for its drawing
    // context) has settled.
    SDL_Renderer* CreateRenderer(bool vsync);

    // The size in points.
    glm::ivec2 Size() const;
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const { return _fullscreen; }
    // To the front, restored first when minimised.
    void Raise();
    WindowPlacement Placement();

    // Made by Open only.
    struct OpenKey {
        explicit OpenKey() = default;
    };
    explicit DeviceWindow(OpenKey) {}

private:
    // Notes the size and position while windowed: what leaving fullscreen (or a restart) returns to.
    void RecordWindowed();
    // Puts the client area at `at`, once the window manager's frame is known (see the .cpp).
    void SettleAt(glm::ivec2 at);

    SDL_Window* _window = nullptr;
    bool _videoInited = false;
    bool _fullscreen = false;
    bool _positionKnown = false;  // false where the window system does not report positions
    glm::ivec2 _windowedSize{0};
    std::optional<glm::ivec2> _windowedPosition;
    std::optional<glm::ivec2> _openedAt;  // the place asked for and fitted; empty: centred
};

}  // namespace Engine
