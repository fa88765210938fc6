// Fuzzes the recording parser: the input is a recording file, as people send with bug reports. A
// recording that loads is played frame by frame into the input state, each frame's duration asked
// first as the frame loop does.
//
// Promises checked: nothing crashes; a recording that does not load says why in one line naming
// the file, and logs nothing itself; one that loads has at least one frame, plays exactly that many
// frames (each lasting within the limits) and asks to quit on its last; no frame holds more events
// than the limit; every line it logs names the file.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace Engine;

constexpr const char* kFile = "fuzz.recording.jsonl";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Gobble::Fuzz::Init();
        return true;
    }();
    (void)ready;
    const std::string_view text = Gobble::Fuzz::AsText(data, size);

    LogCapture log;
    std::string error;
    std::unique_ptr<InputReplay> replay = InputReplay::Parse(text, kFile, error);
    if (!replay) {
        GOBBLE_FUZZ_CHECK(error.rfind(kFile, 0) == 0, error);
        GOBBLE_FUZZ_CHECK(log.Lines().empty(), log.Lines().empty() ? "" : log.Lines().front().Text);
        return 0;
    }
    GOBBLE_FUZZ_CHECK(error.empty(), error);
    const size_t frames = replay->FrameCount();
    GOBBLE_FUZZ_CHECK(frames >= 1, "a recording that loads has a frame");
    Input::Reset();
    Application::Reset();
    const glm::vec2 screen(1280.0f, 720.0f);
    size_t played = 0;
    for (uint64_t frame = 1; frame <= frames + 1 && frame <= 4096; ++frame) {
        const std::optional<float> dt = replay->FrameDt(frame);
        if (!dt) break;
        GOBBLE_FUZZ_CHECK(
            std::isfinite(*dt) && *dt >= RecordingLimits::kMinDt && *dt <= RecordingLimits::kMaxDt,
            std::to_string(*dt));
        GOBBLE_FUZZ_CHECK(replay->FrameEvents(frame).size() <= RecordingLimits::kMaxEventsPerFrame,
                          std::to_string(replay->FrameEvents(frame).size()));
        GOBBLE_FUZZ_CHECK(!Application::QuitRequested(), "quit before the last frame");
        replay->Play(frame);
        Input::BeginFrame(screen);
        (void)Input::TouchCount();
        (void)Input::PointerPosition();
        ++played;
    }
    GOBBLE_FUZZ_CHECK(played == frames || played == 4096,
                      std::to_string(played) + " of " + std::to_string(frames));
    if (played == frames) GOBBLE_FUZZ_CHECK(Application::QuitRequested(), "no quit after the last frame");
    for (const LogLine& line : log.Lines())
        GOBBLE_FUZZ_CHECK(line.Text.find(kFile) != std::string::npos, line.Text);
    Application::Reset();
    Input::Reset();
    return 0;
}
