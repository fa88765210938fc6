// One UI frame on a 1280x720 software-rendered screen: a HUD-sized canvas of 200 widgets (sliced
// panels, filled bars, plain images, texts with outlines, a clipped scroll list) laid out,
// hit-tested, meshed and drawn. Texts do not change, as in steady play.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/PixelProbe.h"

namespace {

using namespace Engine;

// Both anchors and the pivot go to (0, 0), so r is handed over unchanged as size delta and
// anchored position. The cast relies on the RectTransform passed to Create just above.
SceneObject* Node(const char* name, SceneObject* parent, Rect r) {
    SceneObject* o = SceneObject::Create(name, parent ? &parent->GetTransform() : nullptr,
                                         std::make_unique<RectTransform>());
    auto& rt = static_cast<RectTransform&>(o->GetTransform());
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({r.Width, r.Height});
    rt.SetAnchoredPosition({r.X, r.Y});
    return o;
}

// The HUD-sized canvas, drawn a few times so texts are rendered and buffers grown.
bool BuildHud(benchmark::State& state, Test::PixelProbe& probe) {
    RegisterCoreTypes();
    RegisterUITypes();
    Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
    World::Clear();
    if (!probe.Ok()) {
        state.SkipWithError("no software renderer");
        return false;
    }
    std::vector<uint8_t> px(size_t{32} * 32 * 4, 255);
    SpriteDesc desc;
    // Eight pixels on each side of the 32-pixel texture leave a 16 by 16 middle for the sliced
    // images.
    desc.Border = {8, 8, 8, 8};
    auto sprite = Sprite::Create(Texture::FromPixels(32, 32, px), desc);

    SceneObject* canvas = SceneObject::Create("HUD", nullptr, std::make_unique<RectTransform>());
    canvas->AddComponent<Canvas>()->ReferenceResolution = {1920, 1080};
    canvas->AddComponent<GraphicRaycaster>();
    // Ten rows of 15 images, one every 125 by 100 units. The last one starts at (1750, 900) and
    // ends at (1860, 980), inside the 1920 by 1080 reference size.
    for (int i = 0; i < 150; ++i) {
        const int row = i / 15;
        auto* img = Node("Img", canvas,
                         {static_cast<float>(i % 15) * 125.0f, static_cast<float>(row) * 100.0f, 110, 80})
                        ->AddComponent<Image>();
        img->SetSprite(sprite);
        // The type cycles through three and the fill method through two, so filled images get both
        // methods: i = 1 fills horizontally, i = 4 radially, i = 7 horizontally again.
        img->Type = i % 3 == 0 ? EImageType::Sliced : i % 3 == 1 ? EImageType::Filled : EImageType::Simple;
        img->FillMethod = i % 2 ? EFillMethod::Horizontal : EFillMethod::Radial360;
        img->SetFillAmount(0.6f);
    }
    for (int i = 0; i < 40; ++i) {
        // Five rows of eight, stepping from y = 1000 down to y = 800, so the rows from 950 down
        // overlap the images.
        const int row = i / 8;
        SceneObject* o =
            Node("Txt", canvas,
                 {static_cast<float>(i % 8) * 230.0f, 1000.0f - static_cast<float>(row) * 50.0f, 220, 45});
        auto* t = o->AddComponent<Text>();
        t->SetText("Score " + std::to_string(i * 37));
        t->FontSize = 34;
        o->AddComponent<Outline>();
    }
    SceneObject* view = Node("List", canvas, {1500, 300, 380, 400});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollView>();
    // The content is 1000 tall in a view 400 tall and is placed at -600, so rows 6 to 9 land at 0
    // to 300 in the view and the first six fall outside it, which gives the clipping something to
    // cut.
    SceneObject* content = Node("Content", view, {0, -600, 380, 1000});
    scroll->Content = &static_cast<RectTransform&>(content->GetTransform());
    for (int i = 0; i < 10; ++i)
        Node("Row", content, {0, i * 100.0f, 380, 90})->AddComponent<Image>()->SetSprite(sprite);
    // Starts are run here so that their cost stays out of the timed loop.
    World::RunPendingStarts();
    for (int i = 0; i < 3; ++i) probe.DrawOnly();  // texts rendered, buffers grown
    return true;
}

void BM_UIFrame(benchmark::State& state) {
    Test::PixelProbe probe(1280, 720);
    if (!BuildHud(state, probe)) return;
    float x = 0.0f;
    for (auto _ : state) {
        UISystem::Instance().Refresh();
        EventSystem::Current().Process(true, false, false, {x, 360.0f});
        // The pointer sweeps right by 7 a frame: 0, 7 and so on up to 1204, the first value above
        // 1200, then back to 0. That is 173 frames a sweep, within the 1280-wide screen.
        x = x > 1200.0f ? 0.0f : x + 7.0f;
        probe.DrawOnly();
    }
    state.counters["items"] = static_cast<double>(UISystem::Instance().DrawList().size());
    World::Clear();
}
BENCHMARK(BM_UIFrame)->Unit(benchmark::kMillisecond);

// The UI's own share of that frame: layout, draw list, hit test and meshes, without rasterising.
void BM_UILayoutAndMeshes(benchmark::State& state) {
    Test::PixelProbe probe(1280, 720);
    if (!BuildHud(state, probe)) return;
    UIMesh mesh;
    size_t vertices = 0;
    for (auto _ : state) {
        UISystem::Instance().Refresh();
        EventSystem::Current().Process(true, false, false, {640.0f, 360.0f});
        // Reset each time so that the counter reports one frame's vertices, not the sum over the
        // iterations.
        vertices = 0;
        for (const UIDrawItem& item : UISystem::Instance().DrawList()) {
            item.Target->BuildMesh(mesh);
            vertices += mesh.Vertices.size();
        }
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    World::Clear();
}
BENCHMARK(BM_UILayoutAndMeshes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
