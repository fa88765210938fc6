/*
 * Keeps the list of enabled cameras and turns a camera's transform and orthographic size into the
 * linear map between world units and screen pixels. OnEnabled and OnDisabled maintain the list,
 * the destructor drops the pointer as well, and Main chooses from it. MakeView builds the map;
 * WorldToScreenPoint applies it and ScreenToWorldPoint inverts it, so the two undo each other as
 * long as the screen size and the transform stay the same.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

namespace {
// Holds pointers without owning them, so a camera has to leave the list before its memory goes.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::~Camera() { std::erase(Cameras(), this); }

void Camera::OnEnabled() {
    if (std::find(Cameras().begin(), Cameras().end(), this) == Cameras().end()) Cameras().push_back(this);
}

void Camera::OnDisabled() { std::erase(Cameras(), this); }

const std::vector<Camera*>& Camera::AllCameras() { return Cameras(); }

Camera* Camera::Main() {
    for (Camera* c : Cameras())
        if (c->IsMain && !c->IsDestroyed()) return c;
    for (Camera* c : Cameras())
        if (!c->IsDestroyed()) return c;
    return nullptr;
}

glm::vec2 Camera::ScreenSize() {
    if (RenderDevice* d = RenderDevice::Current()) {
        const glm::ivec2 s = d->ScreenSize();
        if (s.x > 0 && s.y > 0) return glm::vec2(s);
    }
    return {1280.0f, 720.0f};
}

float Camera::Aspect() {
    const glm::vec2 s = ScreenSize();
    return s.x / s.y;
}

RenderView Camera::MakeView(glm::vec2 screenSize) const {
    RenderView view;
    view.ScreenSize = screenSize;
    // Keeps a zero or negative size from dividing by zero below; a size of 5 on a screen 720
    // pixels high gives 720 / 10 = 72 pixels per unit.
    const float size = OrthographicSize > 1e-6f ? OrthographicSize : 1e-6f;
    view.PixelsPerUnit = screenSize.y / (2.0f * size);
    const float rad = glm::radians(GetTransform().Angle());
    const float c = std::cos(rad), s = std::sin(rad);
    // Inverse rotation (world into camera axes), then scale; glm matrices are column-major.
    const glm::mat2 inverseRotation(c, -s, s, c);
    view.Linear = view.PixelsPerUnit * inverseRotation;
    const glm::vec3 p = GetTransform().Position();
    // Chosen so that the camera's own position lands in the middle of the screen: Linear * p +
    // Offset = screenSize / 2.
    view.Offset = screenSize * 0.5f - view.Linear * glm::vec2(p.x, p.y);
    return view;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const RenderView view = MakeView(ScreenSize());
    const glm::vec2 s = view.ToScreen({world.x, world.y});
    return {s.x, s.y, world.z - GetTransform().Position().z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const RenderView view = MakeView(ScreenSize());
    const glm::vec2 w = glm::inverse(view.Linear) * (glm::vec2(screen.x, screen.y) - view.Offset);
    return {w.x, w.y, GetTransform().Position().z + screen.z};
}

float Camera::PixelsPerUnit() const { return MakeView(ScreenSize()).PixelsPerUnit; }

Rect Camera::ViewRect() const {
    const glm::vec2 screen = ScreenSize();
    const float h = 2.0f * OrthographicSize;
    const float w = h * screen.x / screen.y;
    const glm::vec3 p = GetTransform().Position();
    return {p.x - w * 0.5f, p.y - h * 0.5f, w, h};
}

}  // namespace Engine
