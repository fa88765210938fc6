/*
 * Writes a run's applied input as text, one JSON object per line after a header, and plays such a
 * text back. On the recording side BeginFrame opens a line, the observer call and NoteFocus append
 * events to it, EndFrame writes it, and Close moves the finished file to its real name. The replay
 * walks the whole text once in Check to count the usable frames, then opens it again and reads on
 * demand through Advance, which FrameDt, FrameEvents and Play share.
 */
#include "engine/input/InputRecording.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/BuildInfo.h"
#include "engine/core/FloatText.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

// Indexed by the value of EPointerEvent when writing and turned back into it by ReadName, so the
// order must follow the enum. A changed spelling would make existing recordings unreadable.
constexpr std::string_view kPointerNames[] = {"down", "move", "up"};
// In the order of EPointerButton, under the same rule.
constexpr std::string_view kButtonNames[] = {"Left", "Right", "Middle"};
using Limits = RecordingLimits;

// The nesting a frame line needs is shallow; anything deeper is refused before parsing.
bool ShallowEnough(std::string_view line) { return JsonDepth::Within(line, Limits::kMaxLineDepth); }

bool ReadFinite(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    // The bound keeps the value well inside float's range, so the cast below cannot overflow. On
    // refusal `out` keeps its old value.
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return false;
    out = static_cast<float>(v);
    return true;
}

bool ReadVec2(const nlohmann::json& j, glm::vec2& out) {
    // Exactly two numbers are required. If the second is refused, out.x has already been written,
    // so a caller must drop the result on false.
    return j.is_array() && j.size() == 2 && ReadFinite(j[0], out.x) && ReadFinite(j[1], out.y);
}

// The position of the matching name becomes the enum value, so "move" gives 1. The match is exact,
// unlike Input::KeyFromName, which ignores case.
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

// The first of these fields found, in the order tested, decides the kind, and fields of other
// kinds are ignored. `e` must arrive with its defaults, since optional fields are left alone. Each
// `return error = ..., false` sets the message and then returns false through the comma operator.
bool ReadEvent(const nlohmann::json& j, InputReplay::Event& e, std::string& error) {
    using EKind = InputReplay::Event::EKind;
    if (!j.is_object()) return error = "an event must be an object", false;
    if (j.contains("key")) {
        e.Kind = EKind::Key;
        // Anything that is not a string becomes None, so it fails the same test as an unknown
        // name.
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
        // The button may be missing, and then the event keeps its default one.
        if (j.contains("button") && !ReadName(j["button"], kButtonNames, e.Button))
            return error = "unknown button", false;
        return true;
    }
    if (j.contains("finger")) {
        e.Kind = EKind::Finger;
        // The type is tested before the value is read, because get throws on a text. The range
        // fits an int and keeps recorded fingers apart from the negative ids of the mouse and the
        // virtual touch.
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
        // Focus has no field of its own: Down carries it, true meaning focused.
        e.Down = j["focus"].get<bool>();
        return true;
    }
    return error = "an event needs one of \"key\", \"pointer\", \"finger\", \"scroll\", \"stick\", \"focus\"",
           false;
}

}  // namespace

// ---- recording ----

InputRecorder::InputRecorder(std::FILE* file, std::string name, std::string temp, uint64_t seed)
    : _file(file), _name(std::move(name)), _temp(std::move(temp)), _seed(seed) {
    // Room for the longest line a replay takes, so appending events does not normally reallocate.
    _line.reserve(Limits::kMaxLineBytes);
    // From here Input calls back through this object's address, so the recorder must not move, and
    // the observer has to be cleared before it dies.
    Input::SetAppliedObserver(&InputRecorder::OnApplied, this);
}

// Close releases the stream and closes it itself to see the result, so this is left for cases such
// as a constructor that throws.
void InputRecorder::CloseFile::operator()(std::FILE* f) const {
    std::fclose(f);  // NOLINT(cppcoreguidelines-owning-memory): the one owner of the stream
}

// Close does nothing the second time, so a caller can close first to learn the result; a failure
// that surfaces only here is just logged.
InputRecorder::~InputRecorder() {
    Input::SetAppliedObserver(nullptr, nullptr);
    Close();
}

std::unique_ptr<InputRecorder> InputRecorder::Create(const std::string& file, uint64_t seed) {
    // The check returns the reason for a refusal, and an empty text means the target can be
    // written.
    if (std::string why = SafeFile::CheckOutput(file); !why.empty()) {
        Log::Error("InputRecorder: cannot record to " + why);
        return nullptr;
    }
    // Written beside the target and renamed over it when the run ends, so an existing file is
    // replaced only by a whole recording; a run killed midway leaves its frames in the temporary
    // file, named in the log.
    const std::string temp = file + ".recording-" + std::to_string(::getpid());
    // Held by the recorder's closing pointer from here on.
    std::FILE* f = std::fopen(temp.c_str(), "wbx");  // NOLINT(cppcoreguidelines-owning-memory)
    // The "x" in the mode makes fopen fail if the temporary file already exists, so an earlier
    // run's frames are not overwritten. The process id in the name keeps two running programs
    // apart.
    if (!f) {
        Log::Error("InputRecorder: cannot create '" + temp + "': " + std::strerror(errno));
        return nullptr;
    }
    Log::Info("InputRecorder: recording into '" + temp + "', renamed to '" + file + "' when the run ends");
    return std::unique_ptr<InputRecorder>(new InputRecorder(f, file, temp, seed));
}

bool InputRecorder::Write() {
    if (_failed) return false;
    // Flushed every time: a run that is killed keeps the file up to its last whole line.
    if (std::fwrite(_line.data(), 1, _line.size(), _file.get()) != _line.size() ||
        std::fflush(_file.get()) != 0) {
        Log::Error("InputRecorder: cannot write '" + _temp + "': " + std::strerror(errno) +
                   "; the recording stops here");
        // Failure is final: later writes are refused, BeginFrame opens no more lines, and Close
        // leaves the temporary file under its own name.
        _failed = true;
    }
    return !_failed;
}

bool InputRecorder::Close() {
    // A repeated call gives the result of the first.
    if (_closed) return !_failed;
    _closed = true;
    Input::SetAppliedObserver(nullptr, nullptr);
    // Ownership ends here, or the closing pointer would close the stream a second time.
    std::FILE* f = _file.release();
    bool ok = !_failed;
    // fflush hands the buffered bytes to the system and fsync asks it to store them. Both come
    // before the rename, so the final name is given only to data that has been written out.
    if (f && (std::fflush(f) != 0 || ::fsync(::fileno(f)) != 0)) ok = false;
    // Closed even when a step before failed, so the descriptor is not leaked.
    if (f && std::fclose(f) != 0) ok = false;  // NOLINT(cppcoreguidelines-owning-memory)
    if (!ok) {
        // An earlier failure has already logged its own reason, so this message is for one that
        // first shows while closing.
        if (!_failed) Log::Error("InputRecorder: cannot write '" + _temp + "': " + std::strerror(errno));
        _failed = true;
        Log::Error("InputRecorder: '" + _name + "' was not written; what was recorded is in '" + _temp + "'");
        return false;
    }
    std::error_code ec;
    // The temporary name is the target plus a suffix, so both lie in one directory and the rename
    // replaces an existing target in a single step.
    std::filesystem::rename(_temp, _name, ec);
    if (ec) {
        _failed = true;
        Log::Error("InputRecorder: cannot move the recording to '" + _name + "': " + ec.message() +
                   "; it is in '" + _temp + "'");
        return false;
    }
    return true;
}

void InputRecorder::AppendFloat(float v) {
    char buf[32];
    // The shortest text that reads back as the same float.
    const auto [end, ec] = FloatText::Format(buf, buf + sizeof(buf), v);
    // If formatting fails, the range from `buf` to `buf` is empty and nothing is appended.
    _line.append(buf, ec == std::errc() ? end : buf);
}

// Puts a comma before every event but the first; BeginFrame resets the flag for each line.
void InputRecorder::AppendEventSeparator() {
    if (_anyEvent) _line += ", ";
    _anyEvent = true;
}

// Has to run before Input::BeginFrame, whose observer calls are recorded only while a line is
// open. The header waits for the first frame because the screen size arrives with it.
void InputRecorder::BeginFrame(uint64_t frame, float dt, glm::vec2 screen) {
    if (!_headerWritten) {
        _headerWritten = true;
        _line = "{\"recording\": " + std::to_string(Limits::kFormatVersion) +
                ", \"seed\": " + std::to_string(_seed) + ", \"screen\": [";
        AppendFloat(screen.x);
        _line += ", ";
        AppendFloat(screen.y);
        // The build text goes in without escaping, so it must hold no quote or backslash.
        _line += "], \"build\": \"" + BuildInfo::Identity() + "\"}\n";
        // The result is not needed here: a failure sets _failed, which keeps the line below from
        // opening.
        Write();
    }
    _line.clear();
    _frame = frame;
    _line += "{\"frame\": ";
    // The largest 64-bit number has 20 digits, so 24 characters are enough.
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), frame);
    _line.append(buf, ec == std::errc() ? end : buf);
    _line += ", \"dt\": ";
    AppendFloat(dt);
    _line += ", \"events\": [";
    // After a failure no line opens, which turns NoteFocus, Append and EndFrame into no-ops for
    // the rest of the run.
    _open = !_failed;
    _anyEvent = false;
    _events = 0;
}

// Focus is not among the events Input reports, so it is fed in separately. A change noted outside
// BeginFrame and EndFrame is dropped.
void InputRecorder::NoteFocus(bool focused) {
    if (!_open) return;
    AppendEventSeparator();
    _line += focused ? "{\"focus\": true}" : "{\"focus\": false}";
}

// The observer is a plain function pointer, so the object travels as the context given in the
// constructor.
void InputRecorder::OnApplied(void* self, const AppliedInput& input) {
    static_cast<InputRecorder*>(self)->Append(input);
}

void InputRecorder::Append(const AppliedInput& a) {
    if (!_open) return;
    ++_events;
    AppendEventSeparator();
    switch (a.Kind) {
        case AppliedInput::EKind::Key:
            _line += "{\"key\": \"";
            // The names are plain letters and digits and need no escaping: pressing Space writes
            // {"key": "Space", "down": true}.
            _line += Input::KeyName(a.Key);
            _line += a.Down ? "\", \"down\": true}" : "\", \"down\": false}";
            return;
        case AppliedInput::EKind::Pointer:
        case AppliedInput::EKind::Finger:
            // The two kinds differ in how they start and share the position written after the
            // branch.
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

void InputRecorder::EndFrame() {
    if (!_open) return;
    // Closed before the checks, so whatever is reported from now until the next BeginFrame is
    // ignored.
    _open = false;
    _line += "]}\n";
    // The replay would refuse this frame (and end there): the recording ends before it instead.
    if (_events > Limits::kMaxEventsPerFrame || _line.size() > Limits::kMaxLineBytes) {
        Log::Error("InputRecorder: frame " + std::to_string(_frame) + " holds " + std::to_string(_events) +
                   " events in " + std::to_string(_line.size()) + " bytes, more than a replay takes (" +
                   std::to_string(Limits::kMaxEventsPerFrame) + " events, " +
                   std::to_string(Limits::kMaxLineBytes) + " bytes); the recording ends before it");
        // Marked as failed, so no later frame follows the gap and Close leaves what was recorded
        // in the temporary file.
        _failed = true;
        return;
    }
    Write();
}

// ---- replay ----

namespace {

// Reads one frame line into `events` (cleared first) and its duration; false with `error` set.
bool ReadFrameLine(std::string_view line, uint64_t expected, float& dt,
                   std::vector<InputReplay::Event>& events, std::string& error) {
    events.clear();
    // With `false` as its last argument parse returns a discarded value and does not throw. A line
    // nested too deeply gets the same value without being parsed, so one test below covers both.
    const nlohmann::json j = ShallowEnough(line) ? nlohmann::json::parse(line, nullptr, false)
                                                 : nlohmann::json(nlohmann::json::value_t::discarded);
    if (j.is_discarded() || !j.is_object()) return error = "not a frame line", false;
    static constexpr std::string_view kKeys[] = {"frame", "dt", "events"};
    // Unknown fields are refused, so a misspelled name is reported and not silently ignored. The
    // name is cut to 40 characters to keep the message short.
    for (const auto& item : j.items())
        if (std::find(std::begin(kKeys), std::end(kKeys), item.key()) == std::end(kKeys))
            return error = "unknown field \"" + item.key().substr(0, 40) + "\"", false;
    // Frames must follow one another without a gap: after frame 7 only 8 is accepted, so a
    // missing, repeated or swapped line is noticed.
    if (!j.contains("frame") || !j["frame"].is_number_unsigned() || j["frame"].get<uint64_t>() != expected)
        return error = "expected frame " + std::to_string(expected), false;
    // Checked as the float it is played as: a double just above 0 becomes 0.
    const float seconds = j.contains("dt") && j["dt"].is_number() ? j["dt"].get<float>() : 0.0f;
    // A missing "dt" was read as 0 above, which lies below the smallest duration and is refused
    // here too.
    if (!std::isfinite(seconds) || seconds < Limits::kMinDt || seconds > Limits::kMaxDt)
        return error = "\"dt\" must be seconds from 0.000001 to 3600", false;
    if (!j.contains("events") || !j["events"].is_array())
        return error = "\"events\" must be a list of events", false;
    // Tested before any event is read, so the list never outgrows the room the replay reserves for
    // it.
    if (j["events"].size() > Limits::kMaxEventsPerFrame)
        return error = "more than " + std::to_string(Limits::kMaxEventsPerFrame) + " events in one frame",
               false;
    for (const auto& je : j["events"]) {
        // A fresh event each time, so nothing carries over from the one before.
        InputReplay::Event e;
        if (!ReadEvent(je, e, error)) return false;
        events.push_back(e);
    }
    // Set only once the whole line is accepted. `events` can be partly filled after a failure, so
    // callers clear it then.
    dt = seconds;
    return true;
}

bool Blank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

bool InputReplay::IsRecording(const std::string& file) {
    // A recording's first line is its header; anything else (an input script, broken or not) is not.
    LineReader lines;
    if (!lines.Open(file, {4096, Limits::kMaxFileBytes})) return false;
    std::string_view line;
    while (lines.Next(line) == LineReader::EResult::Line) {
        if (Blank(line)) continue;
        if (!ShallowEnough(line)) return false;
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        // The first line that is not blank decides. A discarded value is not an object, so broken
        // JSON gives false. Version and seed are not judged here; ReadHeader reports those with a
        // reason.
        return j.is_object() && j.contains("recording");
    }
    return false;
}

// Leaves the reader just past the header, so the next line read is frame 1. Check and the playing
// pass both call it, and the second call fills the same fields again.
bool InputReplay::ReadHeader(LineReader& lines, std::string& error) {
    std::string_view line;
    for (;;) {
        const LineReader::EResult r = lines.Next(line);
        if (r == LineReader::EResult::Error) return error = _name + ": " + lines.Error(), false;
        if (r == LineReader::EResult::End) return error = _name + ": not a recording (it is empty)", false;
        if (!Blank(line)) break;
    }
    const std::string where = _name + ":" + std::to_string(lines.LineNumber());
    const nlohmann::json j = ShallowEnough(line) ? nlohmann::json::parse(line, nullptr, false)
                                                 : nlohmann::json(nlohmann::json::value_t::discarded);
    if (j.is_discarded() || !j.is_object() || !j.contains("recording") || !j.contains("seed") ||
        !j["seed"].is_number_unsigned() || !j.contains("screen") || !ReadVec2(j["screen"], _screen))
        return error =
                   where +
                   ": not a recording (the first line must be its header with \"recording\", \"seed\" and "
                   "\"screen\")",
               false;
    const nlohmann::json& version = j["recording"];
    // Compared as a 64-bit number before the cast to int below, so a huge version cannot wrap into
    // a valid one. Its text is cut to 40 characters in the message.
    if (!version.is_number_unsigned() || version.get<uint64_t>() < 1 ||
        version.get<uint64_t>() > static_cast<uint64_t>(Limits::kFormatVersion))
        return error = where + ": recording format " + version.dump().substr(0, 40) +
                       " is not one this build reads (1 to " + std::to_string(Limits::kFormatVersion) + ")",
               false;
    _version = static_cast<int>(version.get<uint64_t>());
    // The build is required from format 2 on; a file of format 1 loads without one.
    if (_version >= 2) {
        if (!j.contains("build") || !j["build"].is_string())
            return error = where + ": the header has no \"build\"", false;
        _build = j["build"].get<std::string>().substr(0, 200);
    }
    _seed = j["seed"].get<uint64_t>();
    return true;
}

// The first pass: validates every line up to the first bad one and leaves the number of good
// frames in _frameCount, which Advance later uses as the end of the run.
bool InputReplay::Check(LineReader& lines, std::string& error) {
    if (!ReadHeader(lines, error)) return false;
    std::string_view line;
    std::string problem;
    float dt = 0.0f;
    for (;;) {
        const LineReader::EResult r = lines.Next(line);
        if (r == LineReader::EResult::End) break;
        if (r == LineReader::EResult::Error) {
            problem = " " + lines.Error();
        } else if (Blank(line)) {
            continue;
        } else if (!ReadFrameLine(line, _frameCount + 1, dt, _events, problem)) {
            problem = std::to_string(lines.LineNumber()) + ": " + problem;
        } else {
            // Counted after the line is accepted, so the first frame expected is 1.
            ++_frameCount;
            continue;
        }
        // A last line cut short is what a killed recording leaves: the frames before it play.
        const bool cut = r == LineReader::EResult::Line && !lines.LineEnded();
        // A last line that reads well counts as a frame even without its line break; only one that
        // was refused gets here, and being cut short then replaces the parser's message.
        if (cut) problem = std::to_string(lines.LineNumber()) + ": the last line is cut short";
        // Without a single good frame, loading fails. With some, damage only shortens the run: if
        // frame 6 is broken, frames 1 to 5 play.
        if (_frameCount == 0)
            return error = _name + ":" + problem + "; the recording has no usable frame", false;
        const std::string text = "InputReplay: " + _name + ":" + problem + "; replaying the " +
                                 std::to_string(_frameCount) + " frames before it";
        // A cut last line is the expected end of a killed run and only warns; damage elsewhere is
        // logged as an error.
        if (cut)
            Log::Warning(text);
        else
            Log::Error(text);
        break;
    }
    // The list still holds the last line read, which must not pass for a frame being played.
    _events.clear();
    // Reached when the text ends after its header with no frame lines at all.
    if (_frameCount == 0) return error = _name + ": the recording has no frame", false;
    return true;
}

std::unique_ptr<InputReplay> InputReplay::LoadFile(const std::string& file, std::string& error) {
    std::unique_ptr<InputReplay> replay(new InputReplay());
    replay->_name = file;
    replay->_path = file;
    LineReader check;
    if (!check.Open(file, Limits::Lines())) {
        error = check.Error();
        return nullptr;
    }
    if (!replay->Check(check, error)) return nullptr;
    // The playing pass reads the file again, one frame at a time.
    std::string header;
    if (!replay->_lines.Open(file, Limits::Lines()) || !replay->ReadHeader(replay->_lines, header)) {
        // A failure of the reader has its text in Error(); a header that was read but refused has
        // its text in `header`.
        error = replay->_lines.Error().empty() ? header : replay->_lines.Error();
        return nullptr;
    }
    // Room for the fullest frame allowed, so the list does not grow while the run plays.
    replay->_events.reserve(Limits::kMaxEventsPerFrame);
    return replay;
}

std::unique_ptr<InputReplay> InputReplay::Parse(std::string_view text, std::string name, std::string& error) {
    std::unique_ptr<InputReplay> replay(new InputReplay());
    replay->_name = std::move(name);
    replay->_text = text;
    LineReader check;
    check.OpenText(text, Limits::Lines());
    if (!replay->Check(check, error)) return nullptr;
    std::string header;
    replay->_lines.OpenText(text, Limits::Lines());
    if (!replay->ReadHeader(replay->_lines, header)) {
        error = header;
        return nullptr;
    }
    replay->_events.reserve(Limits::kMaxEventsPerFrame);
    return replay;
}

bool InputReplay::Advance(uint64_t frame) {
    // Frames count from 1 and there is no going back. Asking again for the current frame skips the
    // loop and succeeds, so FrameDt, FrameEvents and Play can share one frame while its line is
    // read once. A jump from 2 to 5 reads 3 and 4 too, but their events are dropped.
    if (frame == 0 || frame > _frameCount || frame < _current) return false;
    std::string_view line;
    std::string problem;
    while (_current < frame) {
        const LineReader::EResult r = _lines.Next(line);
        if (r == LineReader::EResult::Line && Blank(line)) continue;
        // The file was checked at load; one changed since is played up to where it breaks.
        if (r != LineReader::EResult::Line || !ReadFrameLine(line, _current + 1, _dt, _events, problem)) {
            Log::Error("InputReplay: " + _name + ": frame " + std::to_string(_current + 1) +
                       " cannot be read any more (the file changed while it played); the replay ends here");
            // Ending the run at the last frame read makes later requests fail the range test
            // above, so the error is logged once.
            _frameCount = _current;
            _events.clear();
            Application::Quit();
            return false;
        }
        ++_current;
    }
    return true;
}

// Empty for frame 0, for a frame already passed and for one after the end.
std::optional<float> InputReplay::FrameDt(uint64_t frame) {
    if (!Advance(frame)) return std::nullopt;
    return _dt;
}

const std::vector<InputReplay::Event>& InputReplay::FrameEvents(uint64_t frame) {
    // Static because a reference is returned. The other list is overwritten when a later frame is
    // read, so copy the events to keep them longer.
    static const std::vector<Event> kNone;
    return Advance(frame) ? _events : kNone;
}

// Mostly queues, so it must run before the Input::BeginFrame of the same frame. A second call for
// one frame would queue its events again.
void InputReplay::Play(uint64_t frame) {
    if (!Advance(frame)) return;
    for (const Event& e : _events) {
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
                // The stick stays as set until the next stick event, which is why recording only
                // its changes is enough.
                Input::SetStick(e.Pos);
                break;
            case Event::EKind::Focus:
                // Losing focus is replayed as a pause and regaining it as a resume.
                Application::SetPaused(!e.Down);
                break;
        }
    }
    // Compared with the count of usable frames, so a shortened recording also ends the run after
    // its last good frame.
    if (frame == _frameCount) {
        Log::Info("InputReplay: " + _name + ": the last recorded frame (" + std::to_string(frame) +
                  ") played; the run ends");
        Application::Quit();
    }
}

}  // namespace Engine
