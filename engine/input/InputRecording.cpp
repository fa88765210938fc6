/*
 * Writes a session's input to a text file, one JSON line per frame after a header line, and plays
 * such a file back. The recorder registers itself as Input's observer, so events land in a line
 * only while it is open: its BeginFrame has to come before Input::BeginFrame, and EndFrame after
 * it. On the way back, Parse checks the whole text up front and stores the events in one flat list
 * with a range per frame. Play then feeds a frame's range into Input, which applies it at its next
 * BeginFrame.
 */
#include "engine/input/InputRecording.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

// Used for both writing and reading, with the position as the enum value, so the order must follow
// EPointerEvent and, below, EPointerButton.
constexpr std::string_view kPointerNames[] = {"down", "move", "up"};
constexpr std::string_view kButtonNames[] = {"Left", "Right", "Middle"};
// Far more than one frame of a person's input; a line beyond it is not a recording's.
constexpr size_t kMaxEventsPerFrame = 4096;
// Just enough for the deepest value in use: the line's object, its "events" array, an event object
// and that event's "pos" array make four levels.
constexpr int kMaxLineDepth = 4;

// The nesting a frame line needs is shallow; anything deeper is refused before parsing.
bool ShallowEnough(std::string_view line) { return JsonDepth::Within(line, kMaxLineDepth); }

// Checks the value as a double before narrowing it. The limit of 1e9 lies far inside the range of
// a float, so the cast cannot overflow. `out` is untouched on failure.
bool ReadFinite(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return false;
    out = static_cast<float>(v);
    return true;
}

// Exactly two numbers are required. If the second is bad, out.x has already been written, so
// callers must discard the target on failure.
bool ReadVec2(const nlohmann::json& j, glm::vec2& out) {
    return j.is_array() && j.size() == 2 && ReadFinite(j[0], out.x) && ReadFinite(j[1], out.y);
}

// The array's size is deduced from the argument, and the index of the match becomes the enum
// value: "move" is at index 1 and gives EPointerEvent::Move. Unlike key names, these must match in
// case.
template <size_t N, class E>
bool ReadName(const nlohmann::json& j, const std::string_view (&names)[N], E& out) {
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    for (size_t i = 0; i < N; ++i)
        if (s == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

// The first known member decides the kind of event, in the order tested here; additional members
// are ignored. The returns use the comma operator: they store the message in `error` and then
// yield false. On failure `e` may be half filled.
bool ReadEvent(const nlohmann::json& j, InputReplay::Event& e, std::string& error) {
    using EKind = InputReplay::Event::EKind;
    if (!j.is_object()) return error = "an event must be an object", false;
    if (j.contains("key")) {
        e.Kind = EKind::Key;
        // A value that is not a string takes the same path as an unknown name, so both end in one
        // error.
        e.Key = j["key"].is_string() ? Input::KeyFromName(j["key"].get<std::string>()) : EKey::None;
        if (e.Key == EKey::None) return error = "unknown key", false;
        if (!j.contains("down") || !j["down"].is_boolean()) return error = "a key needs \"down\"", false;
        e.Down = j["down"].get<bool>();
        return true;
    }
    if (j.contains("pointer")) {
        e.Kind = EKind::Pointer;
        if (!ReadName(j["pointer"], kPointerNames, e.Pointer))
            return error = "\"pointer\" must be \"down\", \"move\" or \"up\"", false;
        if (!j.contains("pos") || !ReadVec2(j["pos"], e.Pos))
            return error = "a pointer needs \"pos\": [x, y] in pixels", false;
        // The button is optional; without it the event keeps its initial Button. If present, it
        // has to be a valid name.
        if (j.contains("button") && !ReadName(j["button"], kButtonNames, e.Button))
            return error = "unknown button", false;
        return true;
    }
    if (j.contains("finger")) {
        e.Kind = EKind::Finger;
        // Negative ids are refused because Input uses -1 for the mouse and -2 for the virtual
        // touch; a file must not be able to pose as either. The upper bound keeps the later
        // conversion to int in range.
        if (!j["finger"].is_number_integer() || j["finger"].get<int64_t>() < 0 ||
            j["finger"].get<int64_t>() > 0x3fffffff)
            return error = "\"finger\" must be a number >= 0", false;
        e.Finger = j["finger"].get<int>();
        if (!j.contains("touch") || !ReadName(j["touch"], kPointerNames, e.Pointer))
            return error = "a finger needs \"touch\": \"down\", \"move\" or \"up\"", false;
        if (!j.contains("pos") || !ReadVec2(j["pos"], e.Pos))
            return error = "a finger needs \"pos\": [x, y] in pixels", false;
        return true;
    }
    if (j.contains("scroll")) {
        e.Kind = EKind::Scroll;
        if (!ReadFinite(j["scroll"], e.Scroll)) return error = "\"scroll\" must be a number", false;
        return true;
    }
    if (j.contains("stick")) {
        e.Kind = EKind::Stick;
        if (!ReadVec2(j["stick"], e.Pos)) return error = "\"stick\" must be [x, y]", false;
        return true;
    }
    if (j.contains("focus")) {
        e.Kind = EKind::Focus;
        if (!j["focus"].is_boolean()) return error = "\"focus\" must be true or false", false;
        // Focus reuses the Down field, which Play reads back for this kind.
        e.Down = j["focus"].get<bool>();
        return true;
    }
    return error = "an event needs one of \"key\", \"pointer\", \"finger\", \"scroll\", \"stick\", \"focus\"",
           false;
}

}  // namespace

// ---- recording ----

InputRecorder::InputRecorder(std::FILE* file, std::string name, uint64_t seed)
    : _file(file), _name(std::move(name)), _seed(seed) {
    _line.reserve(4096);
    // Input keeps the bare `this` pointer, so the recorder must stay at one address for as long as
    // it is registered. Input has one observer slot, so a second recorder would take over from the
    // first.
    Input::SetAppliedObserver(&InputRecorder::OnApplied, this);
}

void InputRecorder::CloseFile::operator()(std::FILE* f) const {
    std::fclose(f);  // NOLINT(cppcoreguidelines-owning-memory): the one owner of the stream
}

// Unregisters before the members are destroyed, so Input cannot call into a recorder whose file is
// already closed.
InputRecorder::~InputRecorder() { Input::SetAppliedObserver(nullptr, nullptr); }

// Opening with "wb" empties an existing file, and binary mode keeps line ends as a single newline
// on every platform. Returns null, after logging, if the file cannot be created.
std::unique_ptr<InputRecorder> InputRecorder::Create(const std::string& file, uint64_t seed) {
    // Held by the recorder's closing pointer from here on.
    std::FILE* f = std::fopen(file.c_str(), "wb");  // NOLINT(cppcoreguidelines-owning-memory)
    if (!f) {
        Log::Error("InputRecorder: cannot create '" + file + "'");
        return nullptr;
    }
    return std::unique_ptr<InputRecorder>(new InputRecorder(f, file, seed));
}

// Sends the current line to the file. After the first failure nothing more is written, so the
// error is logged once and no later lines follow a gap.
bool InputRecorder::Write() {
    if (_failed) return false;
    // Flushed every time: a run that is killed keeps the file up to its last whole line.
    if (std::fwrite(_line.data(), 1, _line.size(), _file.get()) != _line.size() ||
        std::fflush(_file.get()) != 0) {
        Log::Error("InputRecorder: cannot write '" + _name + "'; the recording stops here");
        _failed = true;
    }
    return !_failed;
}

void InputRecorder::AppendFloat(float v) {
    char buf[32];
    // The shortest text that reads back as the same float.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), v);
    // If the conversion failed, the range is empty and nothing is added.
    _line.append(buf, ec == std::errc() ? end : buf);
}

// Puts a comma before every event but the first. It must be called exactly once per event, before
// the event's text, or the line stops being valid JSON.
void InputRecorder::AppendEventSeparator() {
    if (_anyEvent) _line += ", ";
    _anyEvent = true;
}

// Opens a frame's line and leaves its events array unfinished for Append and NoteFocus; EndFrame
// closes it. Replay accepts only frames numbered 1, 2, 3 and so on, so the caller must count that
// way.
void InputRecorder::BeginFrame(uint64_t frame, float dt, glm::vec2 screen) {
    // The header waits for the first frame because the screen size arrives with it. For seed 42 it
    // reads {"recording": 1, "seed": 42, "screen": [1280, 720]}.
    if (!_headerWritten) {
        _headerWritten = true;
        _line = "{\"recording\": 1, \"seed\": " + std::to_string(_seed) + ", \"screen\": [";
        AppendFloat(screen.x);
        _line += ", ";
        AppendFloat(screen.y);
        _line += "]}\n";
        Write();
    }
    // Clearing keeps the string's capacity, so ordinary frames reuse the same memory.
    _line.clear();
    _line += "{\"frame\": ";
    // The largest 64-bit number has 20 digits, so 24 characters are enough.
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), frame);
    _line.append(buf, ec == std::errc() ? end : buf);
    _line += ", \"dt\": ";
    AppendFloat(dt);
    _line += ", \"events\": [";
    _open = true;
    _anyEvent = false;
}

// Focus does not pass through Input's observer, so it has to be noted by a direct call. Outside an
// open frame it is dropped.
void InputRecorder::NoteFocus(bool focused) {
    if (!_open) return;
    AppendEventSeparator();
    _line += focused ? "{\"focus\": true}" : "{\"focus\": false}";
}

// A plain function pointer cannot carry an object, so the recorder comes back through the context
// given at registration.
void InputRecorder::OnApplied(void* self, const AppliedInput& input) {
    static_cast<InputRecorder*>(self)->Append(input);
}

// Writes one event in the form that ReadEvent accepts; a change to either has to be made in both.
// Virtual touches do not appear here because Input derives them again from the replayed keys and
// stick.
void InputRecorder::Append(const AppliedInput& a) {
    if (!_open) return;
    AppendEventSeparator();
    switch (a.Kind) {
        case AppliedInput::EKind::Key:
            _line += "{\"key\": \"";
            // Key names consist of letters and digits only, so they need no JSON escaping.
            _line += Input::KeyName(a.Key);
            _line += a.Down ? "\", \"down\": true}" : "\", \"down\": false}";
            return;
        case AppliedInput::EKind::Pointer:
        case AppliedInput::EKind::Finger:
            if (a.Kind == AppliedInput::EKind::Pointer) {
                _line += "{\"pointer\": \"";
                _line += kPointerNames[static_cast<size_t>(a.Pointer)];
                _line += "\", \"button\": \"";
                _line += kButtonNames[static_cast<size_t>(a.Button)];
                _line += "\"";
            } else {
                _line += "{\"finger\": ";
                _line += std::to_string(a.Finger);
                _line += ", \"touch\": \"";
                _line += kPointerNames[static_cast<size_t>(a.Pointer)];
                _line += "\"";
            }
            _line += ", \"pos\": [";
            AppendFloat(a.Pos.x);
            _line += ", ";
            AppendFloat(a.Pos.y);
            _line += "]}";
            return;
        case AppliedInput::EKind::Scroll:
            _line += "{\"scroll\": ";
            AppendFloat(a.Scroll);
            _line += "}";
            return;
        case AppliedInput::EKind::Stick:
            _line += "{\"stick\": [";
            AppendFloat(a.Pos.x);
            _line += ", ";
            AppendFloat(a.Pos.y);
            _line += "]}";
            return;
    }
}

// A frame without events still gets its line, which keeps the numbering free of gaps and preserves
// its dt. A second call without a new BeginFrame does nothing.
void InputRecorder::EndFrame() {
    if (!_open) return;
    _open = false;
    _line += "]}\n";
    Write();
}

// ---- replay ----

bool InputReplay::IsRecording(const std::string& file) {
    // A recording's first line is its header; anything else (an input script, broken or not) is not.
    std::ifstream in(file, std::ios::binary);
    std::string line;
    // Blank lines are skipped and the first line with content decides. A file that cannot be
    // opened yields no lines and so counts as no recording.
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (line.size() > 4096 || !ShallowEnough(line)) return false;
        // With exceptions turned off, broken text gives a discarded value, which is not an object,
        // so the result is false. Only "recording" is looked for; a header damaged elsewhere is
        // reported by Parse.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        return j.is_object() && j.contains("recording");
    }
    return false;
}

std::unique_ptr<InputReplay> InputReplay::LoadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("InputReplay: cannot read '" + file + "'");
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), file);
}

// Returns null only when the header is missing or bad. A bad frame line ends the reading, but the
// frames before it are kept, so a recording from a run that was killed can still be played.
std::unique_ptr<InputReplay> InputReplay::Parse(std::string_view text, std::string name) {
    std::unique_ptr<InputReplay> replay(new InputReplay());
    replay->_name = std::move(name);
    const std::string& file = replay->_name;
    size_t at = 0;
    int lineNo = 0;
    bool header = false;
    while (at < text.size()) {
        const size_t nl = text.find('\n', at);
        const bool complete = nl != std::string_view::npos;
        const std::string_view line = text.substr(at, complete ? nl - at : std::string_view::npos);
        at = complete ? nl + 1 : text.size();
        ++lineNo;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        // True when nothing but white space follows. Together with a missing newline it marks a
        // line whose writing was interrupted, which earns a warning instead of an error.
        const bool last =
            at >= text.size() || text.find_first_not_of(" \t\r\n", at) == std::string_view::npos;
        const std::string where = file + ":" + std::to_string(lineNo);
        // A line nested too deeply becomes a discarded value, the same result as a syntax error,
        // so one check below covers both.
        nlohmann::json j = ShallowEnough(line) ? nlohmann::json::parse(line, nullptr, false)
                                               : nlohmann::json(nlohmann::json::value_t::discarded);
        if (!header) {
            if (j.is_discarded() || !j.is_object() || !j.contains("recording") || !j.contains("seed") ||
                !j["seed"].is_number_unsigned() || !j.contains("screen") ||
                !ReadVec2(j["screen"], replay->_screen)) {
                Log::Error("InputReplay: " + where +
                           ": not a recording (the first line must be its header with \"recording\", "
                           "\"seed\" and \"screen\")");
                return nullptr;
            }
            replay->_seed = j["seed"].get<uint64_t>();
            header = true;
            continue;
        }
        std::string error;
        if (j.is_discarded() || !j.is_object()) {
            error = "not a frame line";
        } else if (!j.contains("frame") || !j["frame"].is_number_unsigned() ||
                   j["frame"].get<uint64_t>() != replay->_frames.size() + 1) {
            // Frames must be numbered from 1 without gaps, since FrameDt and Play use the number
            // as an index. After 5 good frames only 6 is accepted.
            error = "expected frame " + std::to_string(replay->_frames.size() + 1);
        } else if (!j.contains("dt") || !j["dt"].is_number() || !std::isfinite(j["dt"].get<double>()) ||
                   j["dt"].get<double>() <= 0.0 || j["dt"].get<double>() > 3600.0) {
            error = "\"dt\" must be seconds above 0";
        } else if (!j.contains("events") || !j["events"].is_array() ||
                   j["events"].size() > kMaxEventsPerFrame) {
            error = "\"events\" must be a list of events";
        }
        Frame frame;
        // Marks where this frame's events start in the shared list. Frames with 2, 0 and 3 events
        // get First values of 0, 2 and 2.
        frame.First = static_cast<uint32_t>(replay->_events.size());
        if (error.empty()) {
            frame.Dt = j["dt"].get<float>();
            for (const auto& je : j["events"]) {
                Event e;
                if (!ReadEvent(je, e, error)) break;
                replay->_events.push_back(e);
            }
        }
        if (!error.empty()) {
            // Removes events already added from the bad line. If 10 were stored and the third of
            // this line fails, the list goes from 12 back to 10.
            replay->_events.resize(frame.First);
            std::string text = "InputReplay: " + where;
            text += last && !complete ? ": the last line is cut short" : ": " + error;
            text += "; replaying the " + std::to_string(replay->_frames.size()) + " frames before it";
            if (last && !complete)
                Log::Warning(text);
            else
                Log::Error(text);
            break;
        }
        frame.Count = static_cast<uint32_t>(replay->_events.size()) - frame.First;
        // Reached even by a last line without a newline, as long as it parsed completely.
        replay->_frames.push_back(frame);
    }
    if (!header) {
        Log::Error("InputReplay: " + file + ": not a recording (it is empty)");
        return nullptr;
    }
    return replay;
}

// Frame numbers start at 1, so 0 and anything past the end give no value.
std::optional<float> InputReplay::FrameDt(uint64_t frame) const {
    if (frame == 0 || frame > _frames.size()) return std::nullopt;
    return _frames[frame - 1].Dt;
}

// Has to run before Input::BeginFrame of the same frame, as most events are only queued here. The
// stick is set directly and focus changes the pause state at once.
void InputReplay::Play(uint64_t frame) {
    if (frame == 0 || frame > _frames.size()) return;
    const Frame& f = _frames[frame - 1];
    for (uint32_t i = f.First; i < f.First + f.Count; ++i) {
        const Event& e = _events[i];
        switch (e.Kind) {
            case Event::EKind::Key:
                Input::QueueKey(e.Key, e.Down);
                break;
            case Event::EKind::Pointer:
                Input::QueuePointer(e.Pointer, e.Pos, e.Button);
                break;
            case Event::EKind::Finger:
                Input::QueueFinger(e.Finger, e.Pointer, e.Pos);
                break;
            case Event::EKind::Scroll:
                Input::QueueScroll(e.Scroll);
                break;
            case Event::EKind::Stick:
                Input::SetStick(e.Pos);
                break;
            case Event::EKind::Focus:
                Application::SetPaused(!e.Down);
                break;
        }
    }
    // The quit is requested right after the last frame's events have been queued, before Input has
    // applied them.
    if (frame == _frames.size()) {
        Log::Info("InputReplay: " + _name + ": the last recorded frame (" + std::to_string(frame) +
                  ") played; the run ends");
        Application::Quit();
    }
}

}  // namespace Engine
