// Fuzzes the sprite sidecar ("<name>.sprite.json": pivot, borders, pixels per unit, smoothing):
// the input is the sidecar's text, read over a default description.
//
// Promises checked: nothing crashes; whatever the text, the description that comes back holds only
// numbers the renderer can use (finite, pixels per unit above 0, borders not negative), and a
// sidecar that was refused in part says so (false) with at least one error line naming the file.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLoader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = [] {
        Gobble::Fuzz::Init();
        return Gobble::Fuzz::ScratchDir() / "art.sprite.json";
    }();
    Gobble::Fuzz::WriteFile(file, Gobble::Fuzz::AsText(data, size));

    Engine::SpriteDesc desc;
    bool smooth = true;
    Engine::LogCapture log;
    const bool ok = Engine::SpriteLoader::ReadSidecar(file, desc, smooth);

    const auto finite = [](float v) { return std::isfinite(v); };
    GOBBLE_FUZZ_CHECK(finite(desc.Pivot.x) && finite(desc.Pivot.y), "pivot");
    GOBBLE_FUZZ_CHECK(finite(desc.PixelsPerUnit) && desc.PixelsPerUnit > 0.0f,
                      std::to_string(desc.PixelsPerUnit));
    for (int i = 0; i < 4; ++i)
        GOBBLE_FUZZ_CHECK(finite(desc.Border[i]) && desc.Border[i] >= 0.0f, std::to_string(desc.Border[i]));
    if (!ok) {
        GOBBLE_FUZZ_CHECK(!log.Errors().empty(), "refused without a line");
        for (const std::string& e : log.Errors())
            GOBBLE_FUZZ_CHECK(e.find(file.string()) != std::string::npos, e);
    }
    return 0;
}
