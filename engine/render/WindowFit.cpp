/*
 * Fits a requested window onto one of the connected displays and records a shrink or a move in
 * flags and a note. FitWindow picks a target display first, then limits the size to it, then the
 * position, since the range of allowed positions depends on the final size. FitHeadless has no
 * display to consult and only bounds the size. ConnectedDisplays supplies areas in SDL's index
 * order, and FitWindow falls back on the first of them when no position is given.
 */
#include "engine/render/WindowFit.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Engine {

namespace {

std::string SizeText(glm::ivec2 s) { return std::to_string(s.x) + "x" + std::to_string(s.y); }
std::string PointText(glm::ivec2 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// Both sides are tested before multiplying, because a window apart from the display on both axes
// has two negative sides, whose product would look like a real area.
int64_t Overlap(glm::ivec2 at, glm::ivec2 size, const DisplayArea& d) {
    const int64_t w = std::min(at.x + size.x, d.Position.x + d.Size.x) - std::max(at.x, d.Position.x);
    const int64_t h = std::min(at.y + size.y, d.Position.y + d.Size.y) - std::max(at.y, d.Position.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// Squared distance from the window's centre to the display's area (0 inside it).
int64_t Distance2(glm::ivec2 at, glm::ivec2 size, const DisplayArea& d) {
    const int64_t cx = int64_t{at.x} + size.x / 2, cy = int64_t{at.y} + size.y / 2;
    // At most one outer term is positive. For a display spanning 0 to 1920, a centre at 2000 gives
    // 80 and one at 500 gives 0.
    const int64_t dx =
        std::max<int64_t>({int64_t{d.Position.x} - cx, 0, cx - (int64_t{d.Position.x} + d.Size.x)});
    const int64_t dy =
        std::max<int64_t>({int64_t{d.Position.y} - cy, 0, cy - (int64_t{d.Position.y} + d.Size.y)});
    return dx * dx + dy * dy;
}

void AddNote(WindowFit& fit, const std::string& what) {
    fit.Note += fit.Note.empty() ? "Window: " + what : "; " + what;
}

}  // namespace

WindowFit FitWindow(glm::ivec2 size, std::optional<glm::ivec2> position,
                    std::span<const DisplayArea> displays) {
    WindowFit fit;
    fit.Size = glm::max(size, glm::ivec2(kMinWindowSide));
    fit.Position = position;
    if (displays.empty()) return fit;

    // The display the window is on the most, else the one nearest to it; the primary one when
    // the window system centres it.
    size_t target = 0;
    bool mostlyOn = !position.has_value();
    if (position) {
        // Both searches compare strictly, so on a tie the earlier display wins.
        int64_t best = -1, nearest = std::numeric_limits<int64_t>::max();
        const int64_t area = int64_t{fit.Size.x} * fit.Size.y;
        for (size_t i = 0; i < displays.size(); ++i) {
            const int64_t o = Overlap(*position, fit.Size, displays[i]);
            if (o > best) {
                best = o;
                if (o > 0) target = i;
            }
        }
        // Only the best single display counts: a window split evenly across two has half its area
        // on each and fails. At 1000x800 the overlap must reach 600000 of 800000.
        mostlyOn = best * 4 >= area * 3;  // three quarters of it
        if (best <= 0)
            for (size_t i = 0; i < displays.size(); ++i)
                if (const int64_t d2 = Distance2(*position, fit.Size, displays[i]); d2 < nearest) {
                    nearest = d2;
                    target = i;
                }
    }
    const DisplayArea& d = displays[target];

    // A 1920x1080 display leaves 1904x1032. The lower bound keeps a tiny display from shrinking
    // the window below kMinWindowSide.
    const glm::ivec2 room = glm::max(d.Size - kFrameAllowance, glm::ivec2(kMinWindowSide));
    if (fit.Size.x > room.x || fit.Size.y > room.y) {
        const glm::ivec2 was = fit.Size;
        fit.Size = glm::min(fit.Size, room);
        fit.SizeClamped = true;
        AddNote(fit, "the size " + SizeText(was) + " is larger than the display (" + SizeText(d.Size) +
                         "); opening at " + SizeText(fit.Size));
        // Shrunk to the display, it is placed on that display too.
        mostlyOn =
            mostlyOn && position && Overlap(*position, fit.Size, d) == int64_t{fit.Size.x} * fit.Size.y;
    }
    // After a shrink, mostlyOn survives only if the smaller window lies wholly inside the display,
    // so a partly overhanging one is moved here as well.
    if (position && !mostlyOn) {
        const glm::ivec2 was = *position;
        // The allowance is split as 8 on the left, right and bottom and 40 on top, which leaves
        // more room above the client area.
        const glm::ivec2 lo =
            d.Position + glm::ivec2(kFrameAllowance.x / 2, kFrameAllowance.y - kFrameAllowance.x / 2);
        // A window exactly as large as `room` gets hi equal to lo, so one position remains. Where
        // the window is larger still, the max keeps the clamp range valid and the top-left margin
        // wins.
        const glm::ivec2 hi =
            glm::max(d.Position + d.Size - fit.Size - glm::ivec2(kFrameAllowance.x / 2), lo);
        fit.Position = glm::clamp(was, lo, hi);
        fit.Moved = *fit.Position != was;
        if (fit.Moved)
            AddNote(fit, "the position " + PointText(was) + " is not mostly on a display; opening at " +
                             PointText(*fit.Position));
    }
    return fit;
}

WindowFit FitHeadless(glm::ivec2 size) {
    WindowFit fit;
    fit.Size = glm::clamp(size, glm::ivec2(1), kHeadlessMaxSize);
    fit.SizeClamped = fit.Size != size;
    if (fit.SizeClamped)
        AddNote(fit, "the size " + SizeText(size) + " is beyond the offscreen limit of " +
                         SizeText(kHeadlessMaxSize) + "; drawing at " + SizeText(fit.Size));
    return fit;
}

std::vector<DisplayArea> ConnectedDisplays() {
    std::vector<DisplayArea> out;
    // SDL reports failure as a negative count, which skips the loop and returns an empty list.
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r{};
        // The full bounds stand in when the usable ones cannot be read; a display that gives
        // neither is left out.
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
        if (r.w > 0 && r.h > 0) out.push_back({{r.x, r.y}, {r.w, r.h}});
    }
    return out;
}

}  // namespace Engine
