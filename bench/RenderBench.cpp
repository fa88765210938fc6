// One frame of 2,000 sprites drawn by the software renderer into a 1280x720 offscreen surface:
// gathering, sorting, batching and rasterising. Sprites are 64-pixel discs with soft edges spread
// over the view (23 to 69 screen pixels across); they use one texture, or four textures across
// mixed sorting orders. Turned sprites are rasterised as triangles; upright ones take the
// backend's rectangle blit.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace Engine;

std::shared_ptr<Sprite> Disc(uint8_t r, uint8_t g, uint8_t b) {
    constexpr int n = 64;
    constexpr int radius = n / 2;
    std::vector<uint8_t> px(size_t{n} * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = std::hypot(x - radius + 0.5f, y - radius + 0.5f) / radius;
            const float a = std::clamp((1.0f - d) * 8.0f, 0.0f, 1.0f);
            uint8_t* p = &px[static_cast<size_t>(y * n + x) * 4];
            p[0] = r, p[1] = g, p[2] = b, p[3] = static_cast<uint8_t>(a * 255);
        }
    return Sprite::Create(Texture::FromPixels(n, n, px));
}

struct Scene {
    std::unique_ptr<RenderDevice> device;
    Camera* camera = nullptr;

    Scene(int sprites, int textures, int orders, bool turned = true) {
        RegisterCoreTypes();
        RegisterRenderTypes();
        World::Clear();
        RenderDeviceDesc desc;
        desc.Headless = true;
        device = RenderDevice::Create(desc);
        SceneObject* cam = SceneObject::Create("Camera");
        cam->GetTransform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->OrthographicSize = 5.0f;
        std::vector<std::shared_ptr<Sprite>> art;
        art.reserve(static_cast<size_t>(textures));
        for (int t = 0; t < textures; ++t) art.push_back(Disc(uint8_t(60 * t), uint8_t(255 - 50 * t), 200));
        // A fixed scatter over the 17.8 x 10 unit view, with turns and sizes like a busy level.
        uint32_t seed = 12345;
        auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) / 4294967296.0f; };
        for (int i = 0; i < sprites; ++i) {
            SceneObject* o = SceneObject::Create("S");
            o->GetTransform().SetPosition({next() * 17.0f - 8.5f, next() * 9.6f - 4.8f, 0});
            const float angle = next() * 360.0f;
            if (turned) o->GetTransform().SetLocalAngle(angle);
            const float s = 0.5f + next();
            o->GetTransform().SetLocalScale({s, s, 1});
            auto* r = o->AddComponent<SpriteRenderer>();
            r->Sprite = art[static_cast<size_t>(i % textures)];
            r->SortingOrder = i % orders;
            r->Color = Color(1, 1, 1, 0.9f);
        }
    }
    ~Scene() { World::Clear(); }

    void Frame() {
        device->BeginFrame(camera->BackgroundColor);
        DrawWorld(*device, *camera);
        device->EndFrame();
    }
};

void BM_Frame2000Sprites(benchmark::State& state) {
    Scene scene(2000, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                state.range(2) != 0);
    scene.Frame();  // uploads textures, sizes buffers
    for (auto _ : state) scene.Frame();
    state.counters["draw_calls"] = scene.device->DrawCallsThisFrame();
    state.counters["sprites/s"] =
        benchmark::Counter(2000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Args: textures, sorting orders, turned (1: every sprite at its own angle, 0: all upright).
BENCHMARK(BM_Frame2000Sprites)
    ->Args({1, 1, 1})
    ->Args({4, 8, 1})
    ->Args({4, 8, 0})
    ->Unit(benchmark::kMillisecond);

// The same frame without rasterising: only what the engine adds (gather, transform, sort, batch).
void BM_Submit2000Sprites(benchmark::State& state) {
    Scene scene(2000, 4, 8);
    scene.Frame();
    for (auto _ : state) {
        state.PauseTiming();
        scene.device->BeginFrame(Color::Black());  // also drops the last list undrawn
        state.ResumeTiming();
        const RenderView view = scene.camera->MakeView(glm::vec2(scene.device->ScreenSize()));
        for (Renderer* r : Renderer::EnabledRenderers()) r->Draw(*scene.device, view);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Submit2000Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
