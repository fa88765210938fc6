#pragma once
// A session written down as it is played (--record FILE) and played back exactly (--replay FILE,
// or --input-script of a recording).
//
// The file is JSON lines: a header, then one line per frame, each written and flushed when its
// frame's input has been applied, so a run that is killed keeps every frame up to its last one:
//   {"recording": 2, "seed": 42, "screen": [1280, 720], "build": "gobble 0.1, gcc 12.2.0, ..."}
//   {"frame": 1, "dt": 0.016667, "events": []}
//   {"frame": 2, "dt": 0.016667, "events": [{"key": "Left", "down": true}]}
//   {"frame": 3, "dt": 0.016667, "events": [{"pointer": "down", "pos": [640, 360], "button": "Left"},
//                                          {"finger": 1, "touch": "move", "pos": [10.5, 20]},
//                                          {"scroll": -1}, {"stick": [0.5, -1]}, {"focus": false}]}
// "recording" is the format's version (1 had no "build"; others are refused); "seed" seeds the
// game's random numbers; "screen" is the drawable size in pixels the positions belong to; "build"
// names the build that recorded it (a replay is exact only on that build: another says so once);
// "dt" is the frame's duration in seconds, written so that it reads back as the same number. Each
// event is one thing that reached the game that frame, in the order it was applied: a key going
// down or up (gamepad buttons are keys), the mouse's pointer (down, move or up, with its button),
// a touch screen's finger, a wheel step, the held stick, the window losing or getting back focus.
// Scripted clicks and the bot's pointer are recorded as the pointer events they made.
//
// Recordings travel with bug reports, so a replay trusts nothing in them: the file is read as a
// stream within RecordingLimits (the recorder keeps to the same ones and stops, reporting it, rather
// than write a frame its replay would refuse), so memory stays small whatever the file holds.
// Played back, every frame gets its recorded duration and exactly its recorded input, and the run
// ends after the last recorded frame. A line that cannot be read ends the replay before it: a last
// line cut short (the run was killed while writing it) with a warning, any other with an error. A
// recording without one usable frame does not load.

#include <cstdint>
#include <cstdio>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SafeFile.h"
#include "engine/input/Input.h"

namespace Engine {

// What a recording may hold, for the recorder and the replay alike.
struct RecordingLimits {
    static constexpr int kFormatVersion = 2;
    // Far more than one frame of a person's input; a frame with more is not a recording's.
    static constexpr size_t kMaxEventsPerFrame = 512;
    static constexpr size_t kMaxLineBytes = size_t{64} << 10;
    // Far above an hour's recording (about 25 MB).
    static constexpr uint64_t kMaxFileBytes = uint64_t{256} << 20;
    static constexpr int kMaxLineDepth = 4;
    // Frame durations, checked as the float they are played as.
    static constexpr float kMinDt = 1e-6f;
    static constexpr float kMaxDt = 3600.0f;
    static LineReader::Limits Lines() { return {kMaxLineBytes, kMaxFileBytes}; }
};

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
    // Writes the frame's line and flushes it to the file. A frame beyond the limits ends the
    // recording before it, with one line.
    void EndFrame();
    // Closes the file; false (with one line, once) when any of it could not be written or a frame
    // was beyond the limits. Also called on destruction.
    bool Close();
    bool Failed() const { return _failed; }

private:
    InputRecorder(std::FILE* file, std::string name, std::string temp, uint64_t seed);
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
    std::string _temp;  // written here, renamed to _name once closed
    std::string _line;  // reused for every frame
    size_t _events = 0;
    uint64_t _frame = 0;
    uint64_t _seed = 0;
    bool _headerWritten = false;
    bool _open = false;
    bool _anyEvent = false;
    bool _failed = false;
    bool _closed = false;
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
    // A file whose first line is a recording's header (an input script is an array instead; a
    // broken one is not taken for a recording).
    static bool IsRecording(const std::string& file);
    // Checks the whole file once (in fixed memory) and opens it for playing. nullptr with `error`
    // set (one line naming the file and line) when it cannot be read, has no header, is of an
    // unknown version, or has no usable frame. A bad line after usable frames is logged and the
    // replay ends before it.
    static std::unique_ptr<InputReplay> LoadFile(const std::string& file, std::string& error);
    // The same for a recording in memory; `text` must outlive the replay.
    static std::unique_ptr<InputReplay> Parse(std::string_view text, std::string name, std::string& error);

    uint64_t Seed() const { return _seed; }
    glm::vec2 Screen() const { return _screen; }
    int Version() const { return _version; }
    // The recording build's identity; empty for a version 1 recording.
    const std::string& Build() const { return _build; }
    size_t FrameCount() const { return _frameCount; }

    // The recorded duration of frame `frame` (the first is 1), or nothing past the last. Frames
    // are read in order as they are asked for; one before the current one cannot be read again.
    std::optional<float> FrameDt(uint64_t frame);
    // The events of frame `frame` (read in order as FrameDt does); empty past the last.
    const std::vector<Event>& FrameEvents(uint64_t frame);
    // Queues frame `frame`'s recorded input into Input (focus changes apply at once); the input
    // system calls it each frame before Input::BeginFrame. On the last recorded frame the
    // application is asked to quit once the frame is done.
    void Play(uint64_t frame);
    bool Finished(uint64_t frame) const { return frame >= _frameCount; }

private:
    InputReplay() = default;
    // Reads the header and checks every frame line; the frame count is what can be played.
    bool Check(LineReader& lines, std::string& error);
    bool ReadHeader(LineReader& lines, std::string& error);
    bool Advance(uint64_t frame);

    std::string _path;       // the file, reopened to play; empty for Parse
    std::string_view _text;  // Parse's text
    LineReader _lines;       // the playing pass
    uint64_t _seed = 0;
    glm::vec2 _screen{0.0f};
    int _version = 0;
    std::string _build;
    size_t _frameCount = 0;
    uint64_t _current = 0;  // the frame in _events
    float _dt = 0.0f;
    std::vector<Event> _events;
    std::string _name;
};

}  // namespace Engine
