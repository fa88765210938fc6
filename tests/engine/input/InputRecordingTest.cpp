// Recorded sessions: what the recorder writes reads back as the same frames and input, a file cut
// short or spoiled replays up to the last good frame, and a replayed frame gives Input the state
// the recorded one had.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

// Passed both to the recorder and to Input, so that the screen size in the file can be compared
// with the one the frames ran at.
constexpr glm::vec2 kScreen{1280.0f, 720.0f};

// Input and Application keep global state, so both are reset before and after each test; otherwise
// held keys, a pause or a quit request would leak into the next one.
class InputRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Application::Reset();
    }
    void TearDown() override {
        Input::Reset();
        Application::Reset();
    }
    std::string File() const { return (dir.Path() / "run.jsonl").string(); }
    // Opened in binary so that line ends arrive unchanged; the tests cut this text at byte
    // offsets.
    std::string Text() const {
        std::ifstream in(File(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Three frames of a bit of everything, recorded.
    void RecordThreeFrames() {
        // The seed is 2^64 - 1, the largest 64-bit unsigned value: passing it through a signed
        // integer or a double would change it.
        auto rec = InputRecorder::Create(File(), 18446744073709551615ull);
        // A failed ASSERT here leaves only this helper; the calling test goes on and then fails at
        // its own checks.
        ASSERT_NE(rec, nullptr);
        // The input of a frame is queued between the recorder's BeginFrame and EndFrame, with
        // Input::BeginFrame taking it up before the frame is closed. One third has no exact short
        // decimal form, so it shows whether durations survive being written as text.
        rec->BeginFrame(1, 1.0f / 3.0f, kScreen);
        Input::QueueKey(EKey::Left, true);
        Input::QueuePointer(EPointerEvent::Down, {640.25f, 360.0f});
        Input::BeginFrame(kScreen);
        rec->EndFrame();
        rec->BeginFrame(2, 0.016667f, kScreen);
        rec->NoteFocus(false);
        Input::QueueFinger(3, EPointerEvent::Move, {1.5f, 2.5f});
        Input::QueueScroll(-1.0f);
        Input::SetStick({0.5f, -1.0f});
        Input::QueueKey(EKey::PadSouth, true);
        Input::BeginFrame(kScreen);
        rec->EndFrame();
        rec->BeginFrame(3, 0.25f, kScreen);
        Input::QueueKey(EKey::Left, false);
        Input::QueuePointer(EPointerEvent::Up, {640.25f, 360.0f}, EPointerButton::Right);
        Input::BeginFrame(kScreen);
        rec->EndFrame();
    }

    Gobble::Test::TempDir dir;
};

TEST_F(InputRecordingTest, WhatIsRecordedReadsBackAsTheSameFramesAndInput) {
    RecordThreeFrames();
    LogCapture log;
    auto replay = InputReplay::LoadFile(File());
    ASSERT_NE(replay, nullptr);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(replay->Seed(), 18446744073709551615ull);
    EXPECT_EQ(replay->Screen(), kScreen);
    ASSERT_EQ(replay->FrameCount(), 3u);
    // Durations come back bit for bit.
    EXPECT_EQ(*replay->FrameDt(1), 1.0f / 3.0f);
    EXPECT_EQ(*replay->FrameDt(2), 0.016667f);
    EXPECT_EQ(*replay->FrameDt(3), 0.25f);
    // Frames are numbered from 1, and a number outside the recording gives an empty result, not a
    // default duration.
    EXPECT_FALSE(replay->FrameDt(4));
    EXPECT_FALSE(replay->FrameDt(0));

    using K = InputReplay::Event::EKind;
    // All events lie in one flat list; a frame holds the index of its first event and their count,
    // so positions within a frame are offsets from First.
    const auto& f = replay->Frames();
    const auto& e = replay->Events();
    ASSERT_EQ(f[0].Count, 2u);
    EXPECT_EQ(e[0].Kind, K::Key);
    EXPECT_EQ(e[0].Key, EKey::Left);
    EXPECT_TRUE(e[0].Down);
    EXPECT_EQ(e[1].Kind, K::Pointer);
    EXPECT_EQ(e[1].Pointer, EPointerEvent::Down);
    EXPECT_EQ(e[1].Pos, glm::vec2(640.25f, 360.0f));
    ASSERT_EQ(f[1].Count, 5u);
    const size_t b = f[1].First;
    EXPECT_EQ(e[b].Kind, K::Focus);
    EXPECT_FALSE(e[b].Down);
    EXPECT_EQ(e[b + 1].Kind, K::Finger);
    EXPECT_EQ(e[b + 1].Finger, 3);
    EXPECT_EQ(e[b + 1].Pos, glm::vec2(1.5f, 2.5f));
    EXPECT_EQ(e[b + 2].Kind, K::Scroll);
    EXPECT_EQ(e[b + 2].Scroll, -1.0f);
    // The stick was set before this key went down, yet it comes back after it: the order in the
    // file is not always the order of the calls.
    EXPECT_EQ(e[b + 3].Kind, K::Key);
    EXPECT_EQ(e[b + 3].Key, EKey::PadSouth);
    EXPECT_EQ(e[b + 4].Kind, K::Stick);
    EXPECT_EQ(e[b + 4].Pos, glm::vec2(0.5f, -1.0f));
    ASSERT_EQ(f[2].Count, 2u);
    EXPECT_EQ(e[f[2].First + 1].Button, EPointerButton::Right);
    EXPECT_TRUE(InputReplay::IsRecording(File()));
    // Input scripts, broken ones included, are not taken for recordings.
    for (const char* text :
         {"[{\"time\": 1, \"key\": \"Space\"}]", "{\"time\": 1, \"key\": \"Space\"}", "{", ""}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is examined. It also replaces the recording made above.
        std::ofstream(File(), std::ios::binary) << text;
        EXPECT_FALSE(InputReplay::IsRecording(File())) << text;
    }
}

TEST_F(InputRecordingTest, AReplayedFrameLeavesInputAsTheRecordedOneDid) {
    RecordThreeFrames();
    auto replay = InputReplay::LoadFile(File());
    ASSERT_NE(replay, nullptr);
    // Recording ran the same input through Input, so without these resets the checks could pass on
    // leftover state and not on what the replay did.
    Input::Reset();
    Application::Reset();
    // Play hands the recorded events of a frame to Input and Application; the BeginFrame after it
    // makes key and button changes visible, as in a live frame.
    replay->Play(1);
    Input::BeginFrame(kScreen);
    EXPECT_TRUE(Input::GetKeyDown(EKey::Left));
    // The recorded press named no button, which means the left one.
    EXPECT_TRUE(Input::GetPointerButtonDown(EPointerButton::Left));
    replay->Play(2);
    Input::BeginFrame(kScreen);
    // The focus loss recorded in frame 2 comes back as a paused application.
    EXPECT_TRUE(Application::IsPaused());
    EXPECT_TRUE(Input::GetKeyDown(EKey::PadSouth));
    EXPECT_EQ(Input::ScrollDelta(), -1.0f);
    EXPECT_FALSE(Application::QuitRequested());
    replay->Play(3);  // the last recorded frame: the run ends after it
    Input::BeginFrame(kScreen);
    EXPECT_TRUE(Input::GetKeyUp(EKey::Left));
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(InputRecordingTest, AFileCutShortOrSpoiledReplaysUpToItsLastGoodFrame) {
    RecordThreeFrames();
    const std::string whole = Text();
    // The text ends in a newline at size - 1, so the search starts one before it and finds the
    // newline that closes the line above. One further is the first character of the last line,
    // which holds frame 3.
    const size_t lastLine = whole.rfind('\n', whole.size() - 2) + 1;
    struct Case {
        const char* What;
        std::string Text;
        size_t Frames;
        bool Error;  // else a warning
    };
    // An incomplete last line is what a killed run leaves, so it counts as no error. A complete
    // line that is wrong is an error, and reading stops there: in the spoiled case the good frame
    // 3 behind it is not used. Other cases are frame 5 straight after frame 2, a position no float
    // can hold, and 100000 open brackets, which must not exhaust the parser's stack.
    const Case cases[] = {
        {"killed while writing the last line", whole.substr(0, lastLine + 12), 2, false},
        {"killed right after a line", whole.substr(0, lastLine), 2, false},
        {"a spoiled line in the middle",
         whole.substr(0, lastLine) + "{\"frame\": 3, \"dt\": 0.1, \"ev\n" + whole.substr(lastLine), 2, true},
        {"a frame missing", whole.substr(0, lastLine) + "{\"frame\": 5, \"dt\": 0.1, \"events\": []}\n", 2,
         true},
        {"a bad duration", whole.substr(0, lastLine) + "{\"frame\": 3, \"dt\": -1, \"events\": []}\n", 2,
         true},
        {"an unknown key",
         whole.substr(0, lastLine) +
             "{\"frame\": 3, \"dt\": 0.1, \"events\": [{\"key\": \"Nope\", \"down\": true}]}\n",
         2, true},
        {"a position out of range",
         whole.substr(0, lastLine) +
             "{\"frame\": 3, \"dt\": 0.1, \"events\": [{\"pointer\": \"down\", \"pos\": [1e300, 0]}]}\n",
         2, true},
        {"deep nesting", whole.substr(0, lastLine) + std::string(100000, '[') + "\n", 2, true},
        {"only the header", whole.substr(0, whole.find('\n') + 1), 0, false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        auto replay = InputReplay::Parse(c.Text, "run.jsonl");
        ASSERT_NE(replay, nullptr) << c.What;
        EXPECT_EQ(replay->FrameCount(), c.Frames) << c.What;
        // Cases not marked as errors are only checked for logging no error; the wording of one
        // warning is checked after the loop.
        if (c.Error)
            EXPECT_EQ(log.Errors().size(), 1u) << c.What;
        else
            EXPECT_TRUE(log.Errors().empty()) << c.What;
    }
    LogCapture log;
    auto cut = InputReplay::Parse(whole.substr(0, lastLine + 12), "run.jsonl");
    EXPECT_TRUE(log.Contains(
        "InputReplay: run.jsonl:4: the last line is cut short; replaying the 2 frames before it"));
}

TEST_F(InputRecordingTest, AFileWithoutARecordingsHeaderIsRefused) {
    // Here the start itself is wrong, so the result is null. A sound header with no frames after
    // it, as in the test above, gives a replay of 0 frames instead. The seed of -4 is refused
    // because seeds are unsigned.
    for (const char* text :
         {"", "[{\"time\": 1, \"key\": \"Space\"}]", "{\"frame\": 1, \"dt\": 0.1, \"events\": []}\n",
          "{\"recording\": 1, \"seed\": -4, \"screen\": [1, 1]}\n", "\x01\x02garbage"}) {
        LogCapture log;
        EXPECT_EQ(InputReplay::Parse(text, "x"), nullptr) << text;
        EXPECT_EQ(log.Errors().size(), 1u) << text;
    }
    LogCapture log;
    EXPECT_EQ(InputReplay::LoadFile((dir.Path() / "none.jsonl").string()), nullptr);
    EXPECT_TRUE(log.Contains("InputReplay: cannot read '" + (dir.Path() / "none.jsonl").string() + "'"));
    // Missing folders are not created for the file: the recorder reports failure by returning
    // null.
    EXPECT_EQ(InputRecorder::Create((dir.Path() / "no" / "such" / "f").string(), 1), nullptr);
}

}  // namespace
}  // namespace Engine
