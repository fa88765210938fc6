// Recorded sessions: what the recorder writes reads back as the same frames and input, a file cut
// short or spoiled replays up to the last good frame, and a replayed frame gives Input the state
// the recorded one had.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/BuildInfo.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

// These tests push queued input through InputRecorder and Input into a file, read it back with
// InputReplay, and compare frames, events, log lines and error texts. A recorded frame goes in a
// fixed order: the recorder's BeginFrame, the queued input, Input::BeginFrame, then the recorder's
// EndFrame. Playing back mirrors it, with Play queuing what was recorded before Input::BeginFrame
// makes it visible. Input and Application hold static state shared by the whole process, so the
// fixture resets both around each test. The later tests edit the recorded text or write their own
// to find where loading stops and what it reports.
constexpr glm::vec2 kScreen{1280.0f, 720.0f};

class InputRecordingTest : public ::testing::Test {
protected:
    // Held keys, a pause and a quit request live in static state, so without this a test that
    // replays to its end would leave QuitRequested() true for the next one.
    void SetUp() override {
        Input::Reset();
        Application::Reset();
    }
    void TearDown() override {
        Input::Reset();
        Application::Reset();
    }
    std::string File() const { return (dir.Path() / "run.jsonl").string(); }
    // Read in binary, so offsets into the returned string are byte offsets in the file, which the
    // cutting below relies on.
    std::string Text() const {
        std::ifstream in(File(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Three frames of a bit of everything, recorded.
    void RecordThreeFrames() {
        // The seed is 2^64 - 1, the largest a uint64_t holds. It has no exact double, so it only
        // survives the file if it is written and read as an integer.
        auto rec = InputRecorder::Create(File(), 18446744073709551615ull);
        // ASSERT_NE returns from the function it stands in, which is why this helper must return
        // void.
        ASSERT_NE(rec, nullptr);
        // One third has no short decimal form, so the text must carry enough digits to give back
        // the same float.
        rec->BeginFrame(1, 1.0f / 3.0f, kScreen);
        Input::QueueKey(EKey::Left, true);
        Input::QueuePointer(EPointerEvent::Down, {640.25f, 360.0f});
        Input::BeginFrame(kScreen);
        rec->EndFrame();
        rec->BeginFrame(2, 0.016667f, kScreen);
        // Focus is told to the recorder directly and not queued through Input; it reads back as
        // the first event of this frame.
        rec->NoteFocus(false);
        Input::QueueFinger(3, EPointerEvent::Move, {1.5f, 2.5f});
        Input::QueueScroll(-1.0f);
        // The stick is set before PadSouth is queued but reads back after it, as the frame's last
        // event.
        Input::SetStick({0.5f, -1.0f});
        Input::QueueKey(EKey::PadSouth, true);
        Input::BeginFrame(kScreen);
        rec->EndFrame();
        rec->BeginFrame(3, 0.25f, kScreen);
        Input::QueueKey(EKey::Left, false);
        // The right button goes up without ever having gone down: the recorder keeps events as
        // they come and does not pair them.
        Input::QueuePointer(EPointerEvent::Up, {640.25f, 360.0f}, EPointerButton::Right);
        Input::BeginFrame(kScreen);
        // rec goes out of scope here without a Close(), and the callers read File() straight away,
        // so ending its life has to be enough to put the finished recording under that name.
        rec->EndFrame();
    }

    Gobble::Test::TempDir dir;
};

TEST_F(InputRecordingTest, WhatIsRecordedReadsBackAsTheSameFramesAndInput) {
    RecordThreeFrames();
    // Made after the recording, so it holds only what loading logs.
    LogCapture log;
    std::string error;
    auto replay = InputReplay::LoadFile(File(), error);
    ASSERT_NE(replay, nullptr) << error;
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(replay->Seed(), 18446744073709551615ull);
    EXPECT_EQ(replay->Screen(), kScreen);
    EXPECT_EQ(replay->Version(), RecordingLimits::kFormatVersion);
    EXPECT_EQ(replay->Build(), BuildInfo::Identity());
    ASSERT_EQ(replay->FrameCount(), 3u);
    // Frames count from 1. With three recorded, 0 here and 4 further down both lie outside and
    // give no duration.
    EXPECT_FALSE(replay->FrameDt(0));

    using K = InputReplay::Event::EKind;
    // Durations come back bit for bit.
    EXPECT_EQ(*replay->FrameDt(1), 1.0f / 3.0f);
    {
        const auto& e = replay->FrameEvents(1);
        ASSERT_EQ(e.size(), 2u);
        EXPECT_EQ(e[0].Kind, K::Key);
        EXPECT_EQ(e[0].Key, EKey::Left);
        EXPECT_TRUE(e[0].Down);
        EXPECT_EQ(e[1].Kind, K::Pointer);
        EXPECT_EQ(e[1].Pointer, EPointerEvent::Down);
        EXPECT_EQ(e[1].Pos, glm::vec2(640.25f, 360.0f));
    }
    EXPECT_EQ(*replay->FrameDt(2), 0.016667f);
    {
        // The order is part of the format: focus, then the queued finger, scroll and key in the
        // order they came, then the stick.
        const auto& e = replay->FrameEvents(2);
        ASSERT_EQ(e.size(), 5u);
        EXPECT_EQ(e[0].Kind, K::Focus);
        EXPECT_FALSE(e[0].Down);
        EXPECT_EQ(e[1].Kind, K::Finger);
        EXPECT_EQ(e[1].Finger, 3);
        EXPECT_EQ(e[1].Pos, glm::vec2(1.5f, 2.5f));
        EXPECT_EQ(e[2].Kind, K::Scroll);
        EXPECT_EQ(e[2].Scroll, -1.0f);
        EXPECT_EQ(e[3].Kind, K::Key);
        EXPECT_EQ(e[3].Key, EKey::PadSouth);
        EXPECT_EQ(e[4].Kind, K::Stick);
        EXPECT_EQ(e[4].Pos, glm::vec2(0.5f, -1.0f));
    }
    EXPECT_EQ(*replay->FrameDt(3), 0.25f);
    {
        const auto& e = replay->FrameEvents(3);
        ASSERT_EQ(e.size(), 2u);
        EXPECT_EQ(e[1].Button, EPointerButton::Right);
    }
    EXPECT_FALSE(replay->FrameDt(4));
    EXPECT_TRUE(InputReplay::IsRecording(File()));
    // Input scripts, broken ones included, are not taken for recordings.
    for (const char* text :
         {"[{\"time\": 1, \"key\": \"Space\"}]", "{\"time\": 1, \"key\": \"Space\"}", "{", ""}) {
        // Opening the stream truncates the file, and the temporary closes at the end of the
        // statement, so IsRecording sees exactly this text. The last round leaves an empty file.
        std::ofstream(File(), std::ios::binary) << text;
        EXPECT_FALSE(InputReplay::IsRecording(File())) << text;
    }
}

// Frames must be played in order and none left out: Left's key-up in frame 3 counts as one only
// because frame 1 pressed it.
TEST_F(InputRecordingTest, AReplayedFrameLeavesInputAsTheRecordedOneDid) {
    RecordThreeFrames();
    std::string error;
    auto replay = InputReplay::LoadFile(File(), error);
    ASSERT_NE(replay, nullptr);
    // Recording went through the same Input and left PadSouth pressed, so the replay would not
    // start from the blank state that the recording had.
    Input::Reset();
    Application::Reset();
    replay->Play(1);
    Input::BeginFrame(kScreen);
    EXPECT_TRUE(Input::GetKeyDown(EKey::Left));
    EXPECT_TRUE(Input::GetPointerButtonDown(EPointerButton::Left));
    replay->Play(2);
    Input::BeginFrame(kScreen);
    EXPECT_TRUE(Application::IsPaused());
    EXPECT_TRUE(Input::GetKeyDown(EKey::PadSouth));
    EXPECT_EQ(Input::ScrollDelta(), -1.0f);
    // Checked before frame 3 is played, to show that the quit request comes from the last frame
    // and not from an earlier one.
    EXPECT_FALSE(Application::QuitRequested());
    replay->Play(3);  // the last recorded frame: the run ends after it
    Input::BeginFrame(kScreen);
    EXPECT_TRUE(Input::GetKeyUp(EKey::Left));
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(InputRecordingTest, AFileCutShortOrSpoiledReplaysUpToItsLastGoodFrame) {
    RecordThreeFrames();
    const std::string whole = Text();
    // The search starts at size - 2 to step over the newline that ends the file. It finds the
    // newline closing frame 2's line, and + 1 gives the first byte of frame 3's line.
    const size_t lastLine = whole.rfind('\n', whole.size() - 2) + 1;
    struct Case {
        const char* What;
        std::string Text;
        size_t Frames;
        bool Error;  // else a warning
    };
    // A last line without its newline is what a killed recorder leaves, so it is no error; a
    // complete line that cannot be used is. In each case frames 1 and 2 stay playable. In the
    // spoiled middle case a good frame 3 follows the bad line and is still dropped, as nothing
    // after the first bad line is read. 1e300 is a valid double beyond float's range, and 1e-50 is
    // above 0 as a double but rounds to 0 as a float.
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
        {"a duration that is 0 as a float",
         whole.substr(0, lastLine) + "{\"frame\": 3, \"dt\": 1e-50, \"events\": []}\n", 2, true},
        {"an unknown field",
         whole.substr(0, lastLine) + "{\"frame\": 3, \"dt\": 0.1, \"events\": [], \"x\": 1}\n", 2, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::string error;
        auto replay = InputReplay::Parse(c.Text, "run.jsonl", error);
        ASSERT_NE(replay, nullptr) << c.What << ": " << error;
        EXPECT_EQ(replay->FrameCount(), c.Frames) << c.What;
        // Since a replay is still returned, the trouble is logged, once, rather than left to the
        // caller.
        if (c.Error)
            EXPECT_EQ(log.Errors().size(), 1u) << c.What;
        else
            EXPECT_TRUE(log.Errors().empty()) << c.What;
    }
    LogCapture log;
    std::string error;
    auto cut = InputReplay::Parse(whole.substr(0, lastLine + 12), "run.jsonl", error);
    EXPECT_TRUE(log.Contains(
        "InputReplay: run.jsonl:4: the last line is cut short; replaying the 2 frames before it"));
}

// Without one frame to play a replay would run on with no input and never end: it does not load.
TEST_F(InputRecordingTest, ARecordingWithoutAUsableFirstFrameDoesNotLoad) {
    // A complete version 2 header, so each refusal below comes from what follows it.
    const std::string header = "{\"recording\": 2, \"seed\": 1, \"screen\": [1280, 720], \"build\": \"b\"}\n";
    std::string manyEvents = "{\"frame\": 1, \"dt\": 0.1, \"events\": [";
    // With <= the loop writes one event more than the limit allows.
    for (size_t i = 0; i <= RecordingLimits::kMaxEventsPerFrame; ++i)
        manyEvents += i ? ", {\"scroll\": 1}" : "{\"scroll\": 1}";
    manyEvents += "]}\n";
    // Each text breaks one rule on the very first frame. 18446744073709551616 is 2^64, one more
    // than a uint64_t holds. The deepest good line has four levels: the line's object, the events
    // array, an event object and its position array. In the long line the padding is legal JSON
    // whitespace, so only its length is wrong.
    const std::pair<const char*, std::string> cases[] = {
        {"a header alone", header},
        {"garbage", header + "\x01\x02garbage\n"},
        {"frame 0", header + "{\"frame\": 0, \"dt\": 0.1, \"events\": []}\n"},
        {"frame 2^64", header + "{\"frame\": 18446744073709551616, \"dt\": 0.1, \"events\": []}\n"},
        {"too many events", header + manyEvents},
        {"nesting deeper than 4", header + "{\"frame\": 1, \"dt\": 0.1, \"events\": [[[[[1]]]]]}\n"},
        {"an unknown field", header + "{\"frame\": 1, \"dt\": 0.1, \"events\": [], \"more\": {}}\n"},
        {"a duration 0 as a float", header + "{\"frame\": 1, \"dt\": 1e-50, \"events\": []}\n"},
        {"a line past the limit", header + "{\"frame\": 1, \"dt\": 0.1, \"events\": []" +
                                      std::string(RecordingLimits::kMaxLineBytes, ' ') + "}\n"},
    };
    for (const auto& [what, text] : cases) {
        LogCapture log;
        std::string error;
        EXPECT_EQ(InputReplay::Parse(text, "run.jsonl", error), nullptr) << what;
        EXPECT_NE(error.find("run.jsonl:"), std::string::npos) << what << ": " << error;
        EXPECT_TRUE(log.Lines().empty()) << what << ": the caller says it, in one line";
    }
}

TEST_F(InputRecordingTest, AFileWithoutARecordingsHeaderOrOfAnUnknownVersionIsRefused) {
    // A build is required from version 2 on: the last text lacks only that, while the same header
    // as version 1 loads below. The version 3 header has all its fields and fails on its number
    // alone.
    for (const char* text :
         {"", "[{\"time\": 1, \"key\": \"Space\"}]", "{\"frame\": 1, \"dt\": 0.1, \"events\": []}\n",
          "{\"recording\": 1, \"seed\": -4, \"screen\": [1, 1]}\n", "\x01\x02garbage",
          "{\"recording\": 3, \"seed\": 1, \"screen\": [1, 1], \"build\": \"b\"}\n",
          "{\"recording\": \"one\", \"seed\": 1, \"screen\": [1, 1]}\n",
          "{\"recording\": -1, \"seed\": 1, \"screen\": [1, 1]}\n",
          "{\"recording\": 2, \"seed\": 1, \"screen\": [1, 1]}\n"}) {
        std::string error;
        EXPECT_EQ(InputReplay::Parse(text, "x", error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // Version 1 (no build) still plays.
    std::string error;
    auto v1 = InputReplay::Parse(
        "{\"recording\": 1, \"seed\": 1, \"screen\": [1, 1]}\n"
        "{\"frame\": 1, \"dt\": 0.1, \"events\": []}\n",
        "x", error);
    ASSERT_NE(v1, nullptr) << error;
    EXPECT_TRUE(v1->Build().empty());

    EXPECT_EQ(InputReplay::LoadFile((dir.Path() / "none.jsonl").string(), error), nullptr);
    EXPECT_EQ(error,
              "'" + (dir.Path() / "none.jsonl").string() + "' cannot be read: No such file or directory");
    // The exact comparison after this also shows that error is replaced and not added to, as it
    // still held the previous message. Reading the device would never reach an end.
    EXPECT_EQ(InputReplay::LoadFile("/dev/zero", error), nullptr);
    EXPECT_EQ(error, "'/dev/zero' is a device, not a file");
    // Missing parent folders are not created, and an output that exists must be a regular file.
    EXPECT_EQ(InputRecorder::Create((dir.Path() / "no" / "such" / "f").string(), 1), nullptr);
    EXPECT_EQ(InputRecorder::Create("/dev/null", 1), nullptr);
}

// A frame the replay would refuse is never written: the recording ends before it, and says so.
TEST_F(InputRecordingTest, TheRecorderStopsBeforeAFrameItsReplayWouldRefuse) {
    {
        auto rec = InputRecorder::Create(File(), 5);
        ASSERT_NE(rec, nullptr);
        rec->BeginFrame(1, 0.016667f, kScreen);
        Input::QueueKey(EKey::Left, true);
        Input::BeginFrame(kScreen);
        rec->EndFrame();
        // Made after frame 1 so that the count covers the refused frame alone.
        LogCapture log;
        rec->BeginFrame(2, 0.016667f, kScreen);
        // One event over the limit, so the whole of frame 2 is left out, not just the last event.
        for (size_t i = 0; i <= RecordingLimits::kMaxEventsPerFrame; ++i)
            Input::QueueKey(EKey::A, i % 2 == 0);
        Input::BeginFrame(kScreen);
        rec->EndFrame();
        EXPECT_EQ(log.Errors().size(), 1u);
        EXPECT_TRUE(rec->Failed());
        // This frame would be fine by itself, but writing it would put frame 3 right after frame
        // 1, a gap the replay stops at. Once failed, the recorder stays so, and Close() returns
        // false.
        rec->BeginFrame(3, 0.016667f, kScreen);
        Input::BeginFrame(kScreen);
        rec->EndFrame();
        EXPECT_FALSE(rec->Close());
    }
    std::string error;
    // The recording grows under this name, with the process id at its end, and gets its real name
    // only when it ends well. After a failure the good frames remain readable here.
    const std::string temp = File() + ".recording-" + std::to_string(::getpid());
    auto replay = InputReplay::LoadFile(temp, error);
    ASSERT_NE(replay, nullptr) << error;
    EXPECT_EQ(replay->FrameCount(), 1u);
    EXPECT_FALSE(std::filesystem::exists(File()));  // never "written"
}

}  // namespace
}  // namespace Engine
