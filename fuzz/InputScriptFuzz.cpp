// Fuzzes the input script parser: the input is a script file. A script that reads is played into
// the input state for a stretch of frames with uneven game time, a UI node locator that knows some
// paths and not others, and every touch, key and pointer read back each frame.
//
// Promises checked: nothing crashes; every error line names the file; each event's line number
// lies within the file; the touch count stays within its limit and each touch read is in range.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace Engine;

constexpr const char* kFile = "fuzz.input.json";

std::optional<glm::vec2> Locate(std::string_view path) {
    if (path.rfind("/UIRoot/", 0) != 0) return std::nullopt;
    return glm::vec2(static_cast<float>(path.size()), 100.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Gobble::Fuzz::Init();
        InputScript::SetNodeLocator(Locate);
        return true;
    }();
    (void)ready;
    const std::string_view text = Gobble::Fuzz::AsText(data, size);
    const int lineCount = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));

    LogCapture log;
    std::unique_ptr<InputScript> script = InputScript::Parse(text, kFile);
    if (script) {
        Input::Reset();
        const glm::vec2 screen(1280.0f, 720.0f);
        const float steps[] = {0.016f, 0.1f, 0.0f, 0.5f, 0.016f, 2.0f};
        float gameTime = 0.0f;
        for (uint64_t frame = 1; frame <= 48; ++frame) {
            gameTime += steps[frame % 6];
            script->Update(gameTime, frame, screen);
            Input::BeginFrame(screen);
            const int touches = Input::TouchCount();
            GOBBLE_FUZZ_CHECK(touches >= 0 && touches <= Input::kMaxTouches, std::to_string(touches));
            for (int i = 0; i < touches; ++i) (void)Input::GetTouch(i);
            (void)Input::AnyKeyDown();
            (void)Input::PointerPosition();
            (void)Input::GetPointerButtonDown(EPointerButton::Left);
            for (int k = 0; k < static_cast<int>(EKey::Count); ++k)
                (void)Input::GetKeyDown(static_cast<EKey>(k));
        }
        (void)script->Finished();
        Input::Reset();
    }
    for (const std::string& e : log.Errors())
        GOBBLE_FUZZ_CHECK(e.rfind(std::string("InputScript: ") + kFile + ":", 0) == 0, e);
    for (const std::string& e : log.Errors()) {
        // "InputScript: <file>:<line>: ..." for event errors.
        const size_t at = std::string("InputScript: ").size() + std::string(kFile).size() + 1;
        if (at < e.size() && e[at] >= '0' && e[at] <= '9')
            GOBBLE_FUZZ_CHECK(std::stoi(e.substr(at, 9)) <= lineCount, e);
    }
    return 0;
}
