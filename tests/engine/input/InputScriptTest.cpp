// Scripted input: clicks at positions and on UI nodes, touches, keys, timing by game time and by
// frame, and lines that cannot be read or resolved.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

// Small JSON scripts are parsed, played frame by frame against made-up times, and judged by the
// touches and keys Input then reports. In each frame the script's Update queues what is due and
// Input::BeginFrame makes it visible, so that order lets an event show in its own frame. Input and
// the node locator are static and are reset around each test. Script errors go to the log, so a
// LogCapture has to exist before the text is parsed. The last tests check texts and files that are
// refused as a whole.
constexpr glm::vec2 kScreen{200.0f, 100.0f};

// One change of the first touch. The defaulted comparison lets a whole vector of them be checked
// at once, positions included, so a missing or extra change fails the test too.
struct Observed {
    int Frame;
    ETouchPhase Phase;
    glm::vec2 Pos;
    friend bool operator==(const Observed&, const Observed&) = default;
};

class InputScriptTest : public ::testing::Test {
protected:
    // A null locator means there is none, the state that the test without a locator depends on.
    void SetUp() override {
        Input::Reset();
        InputScript::SetNodeLocator(nullptr);
    }
    void TearDown() override {
        Input::Reset();
        InputScript::SetNodeLocator(nullptr);
    }

    // Runs frames 1..n at 0.1 s each (frame f is at time (f - 1) * 0.1), recording the first touch.
    std::vector<Observed> Run(InputScript& script, int frames) {
        std::vector<Observed> seen;
        for (int f = 1; f <= frames; ++f) {
            // Frame 1 is at time 0, so a script time of 0.2 is reached in frame 3.
            script.Update(static_cast<float>(f - 1) * 0.1f, static_cast<uint64_t>(f), kScreen);
            Input::BeginFrame(kScreen);
            // Stored for each frame, pressed or not, so the expected maps have to list the false
            // frames as well.
            keyDown[f] = Input::GetKey(EKey::Space);
            if (Input::TouchCount() > 0) {
                const Touch t = Input::GetTouch(0);
                // A touch that only rests is left out, so a held press shows as gaps in the frame
                // numbers.
                if (t.Phase != ETouchPhase::Stationary) seen.push_back({f, t.Phase, t.Position});
            }
        }
        return seen;
    }
    // Filled by Run and not cleared by it: a test that runs a second script must empty it first.
    std::map<int, bool> keyDown;
};

TEST_F(InputScriptTest, ClickAtAPositionBeginsThenEndsThere) {
    auto script = InputScript::Parse(R"([{"frame": 2, "click": [30, 20]}])", "test");
    ASSERT_NE(script, nullptr);
    // A click takes two frames: the press in the frame it is due, the release in the next. Frames
    // 4 and 5 would show a press that came back.
    const auto seen = Run(*script, 5);
    EXPECT_EQ(seen,
              (std::vector<Observed>{{2, ETouchPhase::Began, {30, 20}}, {3, ETouchPhase::Ended, {30, 20}}}));
    EXPECT_TRUE(script->Finished());
}

TEST_F(InputScriptTest, ClickOnANodeUsesTheLocatorAndAMissingNodeIsLoggedByLine) {
    // The locator turns a node path into a screen position; an empty optional means there is no
    // such node.
    InputScript::SetNodeLocator([](std::string_view path) -> std::optional<glm::vec2> {
        if (path == "/UIRoot/MiddleCanvas/MenuUI/Btn_Start") return glm::vec2(120, 15);
        return std::nullopt;
    });
    LogCapture log;
    auto script = InputScript::Parse(R"([
  {"time": 0.0, "click": "/UIRoot/Missing"},
  {"time": 0.2, "click": "/UIRoot/MiddleCanvas/MenuUI/Btn_Start"}
])",
                                     "menu.json");
    ASSERT_NE(script, nullptr);
    const auto seen = Run(*script, 5);
    EXPECT_EQ(seen, (std::vector<Observed>{{3, ETouchPhase::Began, {120, 15}},
                                           {4, ETouchPhase::Ended, {120, 15}}}));
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "InputScript: menu.json:2: cannot find the UI node '/UIRoot/Missing'; click skipped"}));
}

TEST_F(InputScriptTest, WithoutALocatorNodeClicksAreSkipped) {
    LogCapture log;
    // Events with neither time nor frame are due at once. The skipped click must not hold up the
    // one behind it.
    auto script = InputScript::Parse(R"([{"click": "/UIRoot/A"}, {"click": [1, 2]}])", "s");
    const auto seen = Run(*script, 3);
    EXPECT_EQ(log.Errors().size(), 1u);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].Pos, glm::vec2(1, 2));
}

TEST_F(InputScriptTest, TouchesDragAndUseNormalisedPositions) {
    // Normalised positions are scaled by the screen: (0.5, 0.5) of 200 x 100 is (100, 50). An "up"
    // without a position lifts where the touch last was, (130, 50). Nothing happens in frame 3, so
    // it is absent from the result.
    auto script = InputScript::Parse(R"([
  {"frame": 1, "touch": "down", "norm": [0.5, 0.5]},
  {"frame": 2, "touch": "move", "pos": [130, 50]},
  {"frame": 4, "touch": "up"}
])",
                                     "drag");
    const auto seen = Run(*script, 6);
    EXPECT_EQ(seen, (std::vector<Observed>{{1, ETouchPhase::Began, {100, 50}},
                                           {2, ETouchPhase::Moved, {130, 50}},
                                           {4, ETouchPhase::Ended, {130, 50}}}));
}

TEST_F(InputScriptTest, KeysPressForOneFrameOrAreHeld) {
    // Due at 0.1 s, which is frame 2; without "hold" the key is up again one frame later.
    auto tap = InputScript::Parse(R"([{"time": 0.1, "key": "Space"}])", "tap");
    Run(*tap, 4);
    EXPECT_EQ(keyDown, (std::map<int, bool>{{1, false}, {2, true}, {3, false}, {4, false}}));
    // Both the key state in Input and the map outlive the first run, and stale entries would mix
    // with the second.
    Input::Reset();
    keyDown.clear();
    // Pressed at 0.1 s and held for 0.3 s, the key is let go at 0.4 s: down in frames 2 to 4, up
    // in frame 5. The lower-case name shows that case does not matter.
    auto hold = InputScript::Parse(R"([{"time": 0.1, "key": "space", "hold": 0.3}])", "hold");
    Run(*hold, 6);
    EXPECT_EQ(keyDown,
              (std::map<int, bool>{{1, false}, {2, true}, {3, true}, {4, true}, {5, false}, {6, false}}));
}

TEST_F(InputScriptTest, EventsWaitForBothTheirTimeAndTheirFrame) {
    auto script = InputScript::Parse(R"([
  {"time": 0.25, "click": [1, 1]},
  {"frame": 2, "click": [2, 2]}
])",
                                     "order");
    // Runs one frame past the last release in frame 7, so a stray further press would be seen.
    const auto seen = Run(*script, 8);
    // Frame 4 is the first at or after 0.25 s; the second event is already due then, but plays in
    // file order, and its press waits until the first click has let go: two clicks, not a drag.
    EXPECT_EQ(seen, (std::vector<Observed>{{4, ETouchPhase::Began, {1, 1}},
                                           {5, ETouchPhase::Ended, {1, 1}},
                                           {6, ETouchPhase::Began, {2, 2}},
                                           {7, ETouchPhase::Ended, {2, 2}}}));
}

TEST_F(InputScriptTest, FocusChangesPauseAndResumeTheApplicationWithoutWaitingForAClick) {
    // The fixture resets Input but not Application, so this test clears the pause itself, here and
    // at its end.
    Application::Reset();
    auto script = InputScript::Parse(R"([
  {"frame": 2, "click": [5, 5]},
  {"frame": 2, "focus": false},
  {"frame": 4, "focus": true}
])",
                                     "focus");
    std::map<int, bool> paused;
    // Run reports only touches and the key, so the loop is written out here to read the pause
    // after each frame.
    for (int f = 1; f <= 5; ++f) {
        script->Update(static_cast<float>(f - 1) * 0.1f, static_cast<uint64_t>(f), kScreen);
        Input::BeginFrame(kScreen);
        paused[f] = Application::IsPaused();
    }
    // The focus loss plays in the click's frame: only pointer events wait for a click to let go.
    EXPECT_EQ(paused, (std::map<int, bool>{{1, false}, {2, true}, {3, true}, {4, false}, {5, false}}));
    EXPECT_TRUE(script->Finished());
    Application::Reset();
}

TEST_F(InputScriptTest, BadLinesAreLoggedWithTheirLineAndTheRestPlays) {
    LogCapture log;
    // Line numbers count every line of the text, the blank one too. Eight events are bad in one
    // way each, and only the click on the last event line is kept.
    auto script = InputScript::Parse(R"([
  {"time": 0, "touch": "press", "pos": [1, 1]},
  {"key": "NoSuchKey"},
  {"time": -1, "click": [1, 1]},
  {"touch": "down"},
  {"click": [1]},
  {"key": "A", "click": [1, 1]},
  "not an object",
  {"focus": "lost"},

  {"frame": 1, "click": [9, 9]}
])",
                                     "bad.json");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->EventCount(), 1u);
    // NOLINTBEGIN(bugprone-suspicious-missing-comma): long texts go on over two lines
    const std::vector<std::string> expected = {
        "InputScript: bad.json:2: \"touch\" must be \"down\", \"move\" or \"up\"; event skipped",
        "InputScript: bad.json:3: unknown key 'NoSuchKey'; event skipped",
        "InputScript: bad.json:4: \"time\" must be seconds >= 0; event skipped",
        "InputScript: bad.json:5: a touch down needs \"pos\" or \"norm\"; event skipped",
        "InputScript: bad.json:6: \"click\" must be a UI node path, [x, y] or {\"norm\": [x, y]}; event "
        "skipped",
        "InputScript: bad.json:7: an event needs exactly one of \"touch\", \"key\", \"click\" or \"focus\"; "
        "event skipped",
        "InputScript: bad.json:8: an event must be an object; event skipped",
        "InputScript: bad.json:9: \"focus\" must be true or false; event skipped",
    };
    // NOLINTEND(bugprone-suspicious-missing-comma)
    EXPECT_EQ(log.Errors(), expected);
    const auto seen = Run(*script, 2);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].Pos, glm::vec2(9, 9));
}

TEST_F(InputScriptTest, UnreadableScriptsAreRefused) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The first text is not JSON at all; the second is valid JSON with an object where the array
    // should be, and gets its own message.
    const Case cases[] = {
        {"[{", "InputScript: s: not valid JSON"},
        {R"({"events": []})", "InputScript: s: expected an array of events"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(InputScript::Parse(c.text, "s"), nullptr);
        EXPECT_EQ(log.Errors(), (std::vector<std::string>{c.error}));
    }
    LogCapture log;
    EXPECT_EQ(InputScript::LoadFile("/no/such/script.json"), nullptr);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "InputScript: '/no/such/script.json' cannot be read: No such file or directory"}));
}

// Nothing that can hang the game or fill its memory is read: each is refused in one line.
TEST_F(InputScriptTest, FilesThatAreNoScriptsAreRefusedWithoutWaitingOrFillingMemory) {
    Gobble::Test::TempDir dir;
    const std::filesystem::path fifo = dir.Path() / "fifo.json";
    // Nobody writes to this FIFO, so a plain blocking open for reading would wait forever and hang
    // the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::filesystem::path longLine = dir.Path() / "long.json";
    // Blanks between the brackets are legal JSON, so the length of the line is all that can be
    // refused.
    std::ofstream(longLine) << "[" << std::string(InputScript::kMaxLineBytes + 1, ' ') << "]\n";
    const std::filesystem::path big = dir.Path() / "big.json";
    int cutLine = 0;
    {
        std::ofstream out(big);
        out << "[\n";
        // Each line is 1029 bytes, far below the limit for a line, so the limit for the file is
        // the one that is met.
        const std::string line = std::string(1000, ' ') + "{\"time\": 1, \"key\": \"Space\"},\n";
        for (uint64_t n = 0; n * line.size() <= InputScript::kMaxFileBytes; ++n) out << line;
        // The line holding the first byte past the limit, after "[" on line 1.
        cutLine = 2 + static_cast<int>((InputScript::kMaxFileBytes - 2) / line.size());
        out << "{\"time\": 1, \"key\": \"Space\"}]\n";
    }
    // The limits stand as plain numbers in the expected texts, so changing either constant means
    // changing them here.
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {fifo, "InputScript: '" + fifo.string() + "' is a FIFO, not a file"},
        {"/dev/zero", "InputScript: '/dev/zero' is a device, not a file"},
        {dir.Path(), "InputScript: '" + dir.Path().string() + "' is a folder, not a file"},
        {longLine, "InputScript: " + longLine.string() + ": line 1 is longer than 65536 bytes"},
        {big, "InputScript: " + big.string() + ": longer than the 1048576 bytes allowed (at line " +
                  std::to_string(cutLine) + ")"},
    };
    for (const auto& [file, error] : cases) {
        LogCapture log;
        EXPECT_EQ(InputScript::LoadFile(file.string()), nullptr) << file;
        // The whole list is compared, so a second message about the same file would fail too.
        EXPECT_EQ(log.Errors(), (std::vector<std::string>{error}));
    }
}

}  // namespace
}  // namespace Engine
