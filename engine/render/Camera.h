#pragma once
// An orthographic 2D camera. The orthographic size is half the view's height in world units; the
// view's width follows the screen's aspect. The main camera is the first enabled camera flagged
// IsMain, else the first enabled camera. Screen points are drawable pixels, origin bottom-left.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

// World to screen: screen = Linear * world.xy + Offset (pixels, origin bottom-left, y up).
struct RenderView {
    glm::mat2 Linear{1.0f};
    glm::vec2 Offset{0.0f};
    glm::vec2 ScreenSize{0.0f};
    float PixelsPerUnit = 1.0f;  // screen pixels per world unit

    glm::vec2 ToScreen(glm::vec2 world) const { return Linear * world + Offset; }
};

class Camera : public Component {
public:
    float OrthographicSize = 5.0f;
    Color BackgroundColor{0.09f, 0.24f, 0.38f, 1.0f};
    bool IsMain = false;

    float GetOrthographicSize() const { return OrthographicSize; }
    void SetOrthographicSize(float size) { OrthographicSize = size; }

    // The main camera, or nullptr when no camera is enabled.
    static Camera* Main();
    // Enabled cameras, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    // The current device's drawable size, or 1280 x 720 without a device.
    static glm::vec2 ScreenSize();
    // Screen width / height.
    static float Aspect();

    // x, y in pixels (origin bottom-left); z is added to the camera's z.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // x, y in pixels (origin bottom-left); z is the point's distance in front of the camera (world z − camera
    // z).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // Screen pixels per world unit at the current screen size.
    float PixelsPerUnit() const;
    // The world rectangle the camera shows (for an unrotated camera).
    Rect ViewRect() const;
    RenderView MakeView(glm::vec2 screenSize) const;

    void OnEnabled() override;
    void OnDisabled() override;
    ~Camera() override;
};

}  // namespace Engine
