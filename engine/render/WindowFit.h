#pragma once
// Where a window opens: the one place that decides how a stored or asked-for window size and
// position meet the displays that are connected now.
//
// Positions are of the client area (the drawn part, inside the window manager's frame), in
// desktop coordinates; that is what is stored, so a frame never creeps into the stored place.
//   - A size larger than the display the window will open on shrinks to fit it, leaving room for
//     a frame; headless there is no display, and sizes are bounded by a fixed ceiling instead.
//   - A position at which the window is not at least mostly (three quarters of it) on one connected
//     display moves onto the nearest display, fully inside it.
// Every value changed is said in one line.

#include <glm/glm.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct DisplayArea {
    glm::ivec2 Position{0};  // top-left, desktop coordinates
    glm::ivec2 Size{0};
};

// Where the window is and what a restart should reopen: the size and position it has (or had
// before it went fullscreen) in window points, and whether it is fullscreen now.
struct WindowPlacement {
    glm::ivec2 Size{0};
    std::optional<glm::ivec2> Position;  // empty where the platform does not tell windows apart by position
    bool Fullscreen = false;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

struct WindowFit {
    glm::ivec2 Size{0};
    std::optional<glm::ivec2> Position;  // empty: centred by the window system
    bool SizeClamped = false;
    bool Moved = false;
    std::string Note;  // the line that says what changed; empty when nothing did
};

// The largest offscreen surface a headless run draws.
inline constexpr glm::ivec2 kHeadlessMaxSize{8192, 8192};
// Room left around a window shrunk to a display for the frame the window manager adds.
inline constexpr glm::ivec2 kFrameAllowance{16, 48};
// The smallest window the game opens.
inline constexpr int kMinWindowSide = 160;

// Fits `size` at `position` (client area) onto `displays` (their usable areas; the first is the
// primary one). With no display the size and position are kept as asked.
WindowFit FitWindow(glm::ivec2 size, std::optional<glm::ivec2> position,
                    std::span<const DisplayArea> displays);
// Bounds a headless surface size by kHeadlessMaxSize (and 1 below).
WindowFit FitHeadless(glm::ivec2 size);

// The usable areas of the connected displays, the primary first; empty when none can be read.
std::vector<DisplayArea> ConnectedDisplays();

}  // namespace Engine
