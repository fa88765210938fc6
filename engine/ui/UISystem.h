#pragma once
// The UI's share of the frame. BeginFrame (after the input module's): screen canvases fit the
// screen, layout runs, the pointer is processed into events. After the world is drawn, an overlay
// drawer lays out again (code and tweens may have moved things) and draws every canvas.
//
// Install with Application::AddSubsystem(&UISystem::Instance()) after the input subsystem;
// RegisterUITypes() makes every widget and its fields known to content, and registers the
// input script's node locator (a UI node path gives the screen centre of its rectangle).

#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class Canvas;
class RenderDevice;

// One graphic in draw order, with what its ancestors decided for it.
struct UIDrawItem {
    Graphic* Target = nullptr;
    float Alpha = 1.0f;  // canvas groups, multiplied
    Rect Clip;           // in screen pixels, when Clipped
    bool Clipped = false;
    bool Raycastable = false;  // under a raycaster, and no group blocks it
};

class UISystem : public ISubsystem {
public:
    static UISystem& Instance();
    // Adds the UI to the application's subsystems (after the input module's), once.
    static void Install();

    void BeginFrame() override;
    void Shutdown() override;

    // Screen size in pixels: the render device's, or the override (tests), or 1280×720.
    glm::vec2 ScreenSize() const;
    void SetScreenSizeOverride(std::optional<glm::vec2> size) { _screenOverride = size; }

    // Fits root canvases, runs layout and rebuilds the draw list now.
    void Refresh();
    const std::vector<UIDrawItem>& DrawList() const { return _items; }
    // Topmost raycastable graphic under a screen point in the current draw list.
    Graphic* Raycast(glm::vec2 screenPoint) const;
    // Lays out and draws every canvas.
    void Draw(RenderDevice& device);
    // Registers Draw as the render device's overlay drawer, once.
    void InstallOverlay();

    // The screen centre of the rectangle of the UI node at an absolute path; none when the node is
    // missing, has no RectTransform, or is inactive.
    std::optional<glm::vec2> LocateNode(std::string_view path);

private:
    UISystem() = default;
    void Collect(Canvas& canvas);
    void Walk(SceneObject& node, float alpha, bool blocks, bool raycaster, std::optional<Rect> clip);

    static constexpr size_t InitialItems = 512;
    std::vector<UIDrawItem> _items;
    std::vector<Canvas*> _order;
    std::vector<Graphic*> _graphics;  // scratch
    UIMesh _mesh;                     // scratch for drawing
    std::optional<glm::vec2> _screenOverride;
    int _overlayId = 0;
};

// Registers the UI components, enums and the Font loader with the type registry and resources,
// installs the overlay drawer and the input script's node locator. Safe to call more than once.
void RegisterUITypes();

}  // namespace Engine
