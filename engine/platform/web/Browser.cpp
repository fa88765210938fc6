#include "engine/platform/web/Browser.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Engine::Browser {
namespace {

std::function<int()>& EndCallback() {
    static std::function<int()> onEnd;
    return onEnd;
}

void Frame(void* /*unused*/) {
    if (Application::StepRun()) return;
    emscripten_cancel_main_loop();
    Application::EndRun();
    const std::function<int()> onEnd = std::exchange(EndCallback(), nullptr);
    const int code = onEnd ? onEnd() : 0;
    EM_ASM(
        {
            if (Module.gobbleEnded) Module.gobbleEnded($0);
        },
        code);
}

}  // namespace

void RunLoop(const RunOptions& options, std::function<int()> onEnd) {
    EndCallback() = std::move(onEnd);
    Application::BeginRun(options);
    // No frame rate given: the browser's animation frame paces the loop.
    emscripten_set_main_loop_arg(&Frame, nullptr, 0, 0);
}

void PersistDataFolder() {
    EM_ASM({
        if (Module.gobblePersist) Module.gobblePersist();
    });
}

glm::ivec2 PageSize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    return {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

void SetFullscreen(bool fullscreen) {
    EM_ASM(
        {
            var d = document;
            var refused = function(e) { console.warn('Gobble: the browser refused fullscreen: ' + e); };
            if ($0 && !d.fullscreenElement && d.documentElement.requestFullscreen)
                d.documentElement.requestFullscreen().catch(refused);
            else if (!$0 && d.fullscreenElement && d.exitFullscreen)
                d.exitFullscreen().catch(refused);
        },
        fullscreen ? 1 : 0);
}

bool IsFullscreen() {
    return EM_ASM_INT({ return document.fullscreenElement ? 1 : 0; }) != 0;
}

}  // namespace Engine::Browser

// What the page's tests ask of the running game, by an object's absolute path.
extern "C" {
// 1 when the object exists and is active with all its parents, else 0.
EMSCRIPTEN_KEEPALIVE int gobble_object_active(const char* path) {
    const Engine::SceneObject* object = Engine::SceneObject::Find(path);
    return object != nullptr && object->ActiveInHierarchy() ? 1 : 0;
}
// The object's world position along x (axis 0) or y (axis 1); not a number when it is absent.
EMSCRIPTEN_KEEPALIVE double gobble_object_position(const char* path, int axis) {
    const Engine::SceneObject* object = Engine::SceneObject::Find(path);
    if (object == nullptr) return std::numeric_limits<double>::quiet_NaN();
    const glm::vec3 p = object->GetTransform().Position();
    return axis == 0 ? p.x : p.y;
}
}
