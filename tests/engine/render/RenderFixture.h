#pragma once
// A headless device of a small known size, a clean world, and helpers to make solid-colour
// textures and sprites and to read the frame back.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/GobbleTest.h"

namespace Engine::Test {

inline Color32 Rgb(uint8_t r, uint8_t g, uint8_t b) { return {r, g, b, 255}; }

// A texture of `w` x `h` pixels whose colour is fn(x, yFromBottom).
template <class F>
std::shared_ptr<Texture> MakeTexture(int w, int h, F fn) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color32 c = fn(x, h - 1 - y);
            const size_t at = (static_cast<size_t>(y) * w + x) * 4;
            px[at] = c.R, px[at + 1] = c.G, px[at + 2] = c.B, px[at + 3] = c.A;
        }
    auto t = Texture::FromPixels(w, h, px);
    t->SetSmooth(false);  // pixel-exact edges for the checks
    return t;
}

inline std::shared_ptr<Sprite> SolidSprite(int w, int h, Color32 c, SpriteDesc desc = {}) {
    return Sprite::Create(MakeTexture(w, h, [c](int, int) { return c; }), desc);
}

class RenderFixture : public Gobble::Test::EngineTest {
protected:
    static constexpr int kW = 200;
    static constexpr int kH = 100;

    void SetUp() override {
        RegisterCoreTypes();
        RegisterRenderTypes();
        EngineTest::SetUp();
        RenderDeviceDesc desc;
        desc.Headless = true;
        desc.Width = kW;
        desc.Height = kH;
        device = RenderDevice::Create(desc);
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override {
        EngineTest::TearDown();
        device.reset();
    }

    // A camera at (x, y) showing `orthoSize` world units above and below its centre: with the
    // default 0.5 one world unit is 100 pixels and the screen centre is (100, 50).
    Camera* MakeCamera(float orthoSize = 0.5f, glm::vec2 at = {0, 0}, Color bg = Color::Black()) {
        SceneObject* o = SceneObject::Create("Camera");
        o->GetTransform().SetPosition({at.x, at.y, -10.0f});
        auto* cam = o->AddComponent<Camera>();
        cam->OrthographicSize = orthoSize;
        cam->BackgroundColor = bg;
        return cam;
    }

    SpriteRenderer* MakeSprite(const std::shared_ptr<Sprite>& sprite, glm::vec2 at, int order = 0,
                               const char* name = "Sprite") {
        SceneObject* o = SceneObject::Create(name);
        o->GetTransform().SetPosition({at.x, at.y, 0.0f});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->Sprite = sprite;
        r->SortingOrder = order;
        return r;
    }

    // Draws the world through the main camera and reads the frame back.
    FrameImage Draw() {
        Camera* cam = Camera::Main();
        device->BeginFrame(cam ? cam->BackgroundColor : Color::Black());
        if (cam) DrawWorld(*device, *cam);
        RenderSystem::DrawOverlays(*device);
        device->Flush();
        FrameImage image = device->ReadPixels();
        device->EndFrame();
        return image;
    }

    std::unique_ptr<RenderDevice> device;
};

}  // namespace Engine::Test
