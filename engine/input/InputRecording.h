#pragma once
// A session written down as it is played (--record FILE) and played back exactly (--replay FILE,
// or --input-script of a recording).
//
// The file is JSON lines: a header, then one line per frame, each written and flushed when its
// frame's input has been applied, so a run that is killed keeps every frame up to its last one:
//   {"recording": 1, "seed": 42, "screen": [1280, 720]}
//   {"frame": 1, "dt": 0.016667, "events": []}
//   {"frame": 2, "dt": 0.016667, "events": [{"key": "Left", "down": true}]}
//   {"frame": 3, "dt": 0.016667, "events": [{"pointer": "down", "pos": [640, 360], "button": "Left"},
//                                          {"finger": 1, "touch": "move", "pos": [10.5, 20]},
//                                          {"scroll": -1}, {"stick": [0.5, -1]}, {"focus": false}]}
// "seed" seeds the game's random numbers; "screen" is the drawable size in pixels the positions
// belong to; "dt" is the frame's duration in seconds, written so that it reads back as the same
// number. Each event is one thing that reached the game that frame, in the order it was applied:
// a key going down or up (gamepad buttons are keys), the mouse's pointer (down, move or up, with
// its button), a touch screen's finger, a wheel step, the held stick, the window losing or getting
// back focus. Scripted clicks and the bot's pointer are recorded as the pointer events they made.
//
// Played back, every frame gets its recorded duration and exactly its recorded input, and the run
// ends after the last recorded frame. A line that cannot be read ends the replay before it: a last
// line cut short (the run was killed while writing it) with a warning, any other with an error.

#include <cstdint>
#include <cstdio>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace Engine {

class InputRecorder {
public:
    // nullptr, with an error line, when the file cannot be created.
    static std::unique_ptr<InputRecorder> Create(const std::string& file, uint64_t seed);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Opens the frame's line; from here until EndFrame every input Input applies is noted. The
    // first frame writes the header first, with `screen`, the drawable size in pixels.
    void BeginFrame(uint64_t frame, float dt, glm::vec2 screen);
    // The window lost (false) or got back (true) focus since the last frame.
    void NoteFocus(bool focused);
    // Writes the frame's line and flushes it to the file.
    void EndFrame();

private:
    InputRecorder(std::FILE* file, std::string name, uint64_t seed);
    bool Write();
    static void OnApplied(void* self, const AppliedInput& input);
    void Append(const AppliedInput& input);
    void AppendFloat(float v);
    void AppendEventSeparator();

    struct CloseFile {
        void operator()(std::FILE* f) const;
    };
    std::unique_ptr<std::FILE, CloseFile> _file;
    std::string _name;
    std::string _line;  // reused for every frame
    uint64_t _seed = 0;
    bool _headerWritten = false;
    bool _open = false;
    bool _anyEvent = false;
    bool _failed = false;
};

class InputReplay {
public:
    struct Event {
        enum class EKind : uint8_t { Pointer, Finger, Key, Scroll, Stick, Focus };
        EKind Kind = EKind::Key;
        EPointerEvent Pointer = EPointerEvent::Move;
        EPointerButton Button = EPointerButton::Left;
        int Finger = 0;
        EKey Key = EKey::None;
        bool Down = false;  // Key: pressed; Focus: focused
        glm::vec2 Pos{0.0f};
        float Scroll = 0.0f;
    };
    struct Frame {
        float Dt = 0.0f;
        uint32_t First = 0;  // into the event list
        uint32_t Count = 0;
    };

    // A file whose first line is a recording's header (an input script is an array instead; a
    // broken one is not taken for a recording).
    static bool IsRecording(const std::string& file);
    // nullptr, with an error line, when the file cannot be read or has no header.
    static std::unique_ptr<InputReplay> LoadFile(const std::string& file);
    static std::unique_ptr<InputReplay> Parse(std::string_view text, std::string name);

    uint64_t Seed() const { return _seed; }
    glm::vec2 Screen() const { return _screen; }
    size_t FrameCount() const { return _frames.size(); }
    const std::vector<Frame>& Frames() const { return _frames; }
    const std::vector<Event>& Events() const { return _events; }

    // The recorded duration of frame `frame` (the first is 1), or nothing past the last.
    std::optional<float> FrameDt(uint64_t frame) const;
    // Queues frame `frame`'s recorded input into Input (focus changes apply at once); the input
    // system calls it each frame before Input::BeginFrame. On the last recorded frame the
    // application is asked to quit once the frame is done.
    void Play(uint64_t frame);
    bool Finished(uint64_t frame) const { return frame >= _frames.size(); }

private:
    InputReplay() = default;

    uint64_t _seed = 0;
    glm::vec2 _screen{0.0f};
    std::vector<Frame> _frames;
    std::vector<Event> _events;
    std::string _name;
};

}  // namespace Engine
