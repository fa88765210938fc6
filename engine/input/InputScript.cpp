/*
 * Turns a JSON array of timed input events into queued pointer, finger and key input, played back
 * in file order. Parsing reads the array once, skips each malformed element with a logged line and
 * keeps the rest as a list. Update, meant to be called with a game time and frame number that go
 * forward, first sends the releases that are due and then plays events from the front of the list
 * until one has to wait. Playing a key or a click also stores its release, which a later Update
 * sends. The script is finished once both the list and the pending releases are used up.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace Engine {

namespace {

// The locator lives inside a function so that it is constructed on first use, whatever the order
// in which other static objects start up. All scripts share it.
InputScript::NodeLocator& Locator() {
    static InputScript::NodeLocator locator;
    return locator;
}

// The line on which each element of the top-level array starts, in order. The JSON library does
// not report positions, and errors must name the line.
std::vector<int> ElementLines(std::string_view text) {
    std::vector<int> lines;
    int line = 1, depth = 0;
    bool inString = false, escape = false, expectValue = false;
    for (char c : text) {
        if (c == '\n') ++line;
        // Brackets, commas and quotes inside a string must not count. An escaped character is
        // stepped over, so an escaped quote does not end the string.
        if (inString) {
            if (escape)
                escape = false;
            else if (c == '\\')
                escape = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        // This test has to come before the depth changes below: an element that opens with a brace
        // is seen here while the depth is still 1. Clearing the flag records only the first
        // character of each element.
        if (depth == 1 && expectValue && !space && c != ']' && c != ',') {
            lines.push_back(line);
            expectValue = false;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
            if (depth == 1) expectValue = true;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && depth == 1) {
            expectValue = true;
        }
    }
    return lines;
}

bool ReadVec2(const nlohmann::json& j, glm::vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// Reads "pos" (pixels) or "norm" (normalised) from `j`; false with `error` set when malformed.
bool ReadPosition(const nlohmann::json& j, InputScript::Event& e, std::string& error) {
    // When both are given, "pos" wins and "norm" is not looked at. Having neither is no error
    // here; HasPos stays unset and the caller decides whether that is allowed.
    if (j.contains("pos")) {
        if (!ReadVec2(j["pos"], e.Pos)) return error = "\"pos\" must be [x, y] in pixels", false;
        e.HasPos = true;
    } else if (j.contains("norm")) {
        if (!ReadVec2(j["norm"], e.Pos)) return error = "\"norm\" must be [x, y] between 0 and 1", false;
        e.HasPos = true;
        e.Normalized = true;
    }
    return true;
}

bool ReadEvent(const nlohmann::json& j, InputScript::Event& e, std::string& error) {
    if (!j.is_object()) return error = "an event must be an object", false;
    if (j.contains("time")) {
        if (!j["time"].is_number() || j["time"].get<double>() < 0.0)
            return error = "\"time\" must be seconds >= 0", false;
        e.Time = j["time"].get<float>();
    }
    if (j.contains("frame")) {
        // An unsigned number too large for int64_t turns negative in this conversion, so it is
        // refused along with real negatives.
        if (!j["frame"].is_number_integer() || j["frame"].get<int64_t>() < 0)
            return error = "\"frame\" must be a frame number >= 0", false;
        e.Frame = j["frame"].get<uint64_t>();
    }
    if (j.contains("finger")) {
        // The range is checked in 64 bits first, so the conversion to int below cannot cut the
        // value.
        if (!j["finger"].is_number_integer() || j["finger"].get<int64_t>() < 0 ||
            j["finger"].get<int64_t>() > 1000000)
            return error = "\"finger\" must be a small number >= 0", false;
        e.Finger = j["finger"].get<int>();
    }
    // Counting the kinds refuses both an event with none and an ambiguous one with two, so the
    // branches below can test them in any order.
    const int kinds = static_cast<int>(j.contains("touch")) + static_cast<int>(j.contains("key")) +
                      static_cast<int>(j.contains("click")) + static_cast<int>(j.contains("focus"));
    if (kinds != 1)
        return error = "an event needs exactly one of \"touch\", \"key\", \"click\" or \"focus\"", false;
    if (j.contains("focus")) {
        if (!j["focus"].is_boolean()) return error = "\"focus\" must be true or false", false;
        e.Kind = InputScript::EKind::Focus;
        e.Focused = j["focus"].get<bool>();
        return true;
    }
    if (j.contains("touch")) {
        const auto& t = j["touch"];
        const std::string phase = t.is_string() ? t.get<std::string>() : "";
        if (phase == "down")
            e.Kind = InputScript::EKind::TouchDown;
        else if (phase == "move")
            e.Kind = InputScript::EKind::TouchMove;
        else if (phase == "up")
            e.Kind = InputScript::EKind::TouchUp;
        else
            return error = "\"touch\" must be \"down\", \"move\" or \"up\"", false;
        if (!ReadPosition(j, e, error)) return false;
        // Only an up may leave out its position; Position() then supplies the last one played.
        if (!e.HasPos && e.Kind != InputScript::EKind::TouchUp)
            return error = "a touch " + phase + " needs \"pos\" or \"norm\"", false;
        return true;
    }
    if (j.contains("key")) {
        e.Kind = InputScript::EKind::Key;
        if (!j["key"].is_string()) return error = "\"key\" must be a key name", false;
        e.Key = Input::KeyFromName(j["key"].get<std::string>());
        if (e.Key == EKey::None) return error = "unknown key '" + j["key"].get<std::string>() + "'", false;
        if (j.contains("hold")) {
            if (!j["hold"].is_number() || j["hold"].get<double>() < 0.0)
                return error = "\"hold\" must be seconds >= 0", false;
            e.Hold = j["hold"].get<float>();
        }
        return true;
    }
    e.Kind = InputScript::EKind::Click;
    const auto& c = j["click"];
    if (c.is_string()) {
        // The path is only stored here. It is looked up when the click is played, so the node need
        // not exist while the script loads.
        e.Path = c.get<std::string>();
        if (e.Path.empty()) return error = "\"click\" names no UI node", false;
        return true;
    }
    if (c.is_array()) {
        if (!ReadVec2(c, e.Pos))
            return error = "\"click\" must be a UI node path, [x, y] or {\"norm\": [x, y]}", false;
        e.HasPos = true;
        return true;
    }
    if (c.is_object()) {
        if (!ReadPosition(c, e, error)) return false;
        if (!e.HasPos) return error = "\"click\" needs \"pos\" or \"norm\"", false;
        return true;
    }
    return error = "\"click\" must be a UI node path, [x, y] or {\"norm\": [x, y]}", false;
}

}  // namespace

void InputScript::SetNodeLocator(NodeLocator locator) { Locator() = std::move(locator); }
const InputScript::NodeLocator& InputScript::GetNodeLocator() { return Locator(); }

InputScript::InputScript(std::vector<Event> events, std::string name)
    : _events(std::move(events)), _name(std::move(name)) {
    _releases.reserve(8);
}

// An empty error with no script means Parse has already logged the reason, so nothing is logged
// twice.
std::unique_ptr<InputScript> InputScript::LoadFile(const std::string& file) {
    std::string error;
    std::unique_ptr<InputScript> script = LoadFile(file, error);
    if (!script && !error.empty()) Log::Error("InputScript: " + error);
    return script;
}

std::unique_ptr<InputScript> InputScript::LoadFile(const std::string& file, std::string& error) {
    // Read line by line within limits: a script is parsed whole, so its size bounds the memory.
    LineReader lines;
    if (!lines.Open(file, {kMaxLineBytes, kMaxFileBytes})) {
        error = lines.Error();
        return nullptr;
    }
    std::string text;
    std::string_view line;
    LineReader::EResult r;
    while ((r = lines.Next(line)) == LineReader::EResult::Line) {
        text += line;
        // The newline is put back so that the line numbers ElementLines counts match those of the
        // file.
        text += '\n';
    }
    if (r == LineReader::EResult::Error) {
        error = file + ": " + lines.Error();
        return nullptr;
    }
    // What is wrong inside the text (and each broken event skipped) Parse reports in the log itself.
    return Parse(text, file);
}

std::unique_ptr<InputScript> InputScript::Parse(std::string_view text, std::string name) {
    // Nesting is checked on the raw text, before the parser builds anything from it.
    if (!JsonDepth::Within(text, JsonDepth::kMaxContentDepth)) {
        Log::Error("InputScript: " + name + ": not valid JSON: " + JsonDepth::TooDeep());
        return nullptr;
    }
    // The last argument turns exceptions off; broken JSON comes back as a discarded value instead.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        Log::Error("InputScript: " + name + ": not valid JSON");
        return nullptr;
    }
    if (!root.is_array()) {
        Log::Error("InputScript: " + name + ": expected an array of events");
        return nullptr;
    }
    const std::vector<int> lines = ElementLines(text);
    std::vector<Event> events;
    events.reserve(root.size());
    for (size_t i = 0; i < root.size(); ++i) {
        Event e;
        // Elements and their lines are matched by index, so skipped events still take up a place
        // in both.
        e.Line = i < lines.size() ? lines[i] : 0;
        std::string error;
        if (!ReadEvent(root[i], e, error)) {
            Log::Error("InputScript: " + name + ":" + std::to_string(e.Line) + ": " + error +
                       "; event skipped");
            continue;
        }
        events.push_back(std::move(e));
    }
    return std::make_unique<InputScript>(std::move(events), std::move(name));
}

bool InputScript::Finished() const { return _next >= _events.size() && _releases.empty(); }

std::optional<glm::vec2> InputScript::Position(const Event& e, glm::vec2 screenSize) const {
    if (!e.Path.empty()) {
        const NodeLocator& locate = Locator();
        // An empty result makes Play report the click and drop it.
        if (!locate) return std::nullopt;
        return locate(e.Path);
    }
    // Keys and focus changes also end up here, as they carry no position; Play does not use the
    // value for them. A normalised {0.5, 0.25} on a 1280x720 screen becomes {640, 180}.
    if (!e.HasPos) return _lastPos;
    return e.Normalized ? e.Pos * screenSize : e.Pos;
}

void InputScript::Update(float gameTime, uint64_t frame, glm::vec2 screenSize) {
    // Releases first: a press made last frame lets go before anything new happens. One pass that
    // keeps the waiting ones in order, so a frame of many presses costs no more than its count.
    size_t kept = 0;
    for (size_t i = 0; i < _releases.size(); ++i) {
        const Release& r = _releases[i];
        // Both the frame and the time must have been reached. The small tolerance keeps float
        // rounding in the game time from delaying a release by a frame.
        if (frame < r.NotBeforeFrame || gameTime + 1e-6f < r.NotBeforeTime) {
            // Waiting releases slide down over the sent ones: with the first of three sent, the
            // second moves to index 0 and the third to index 1, and the resize drops the leftover.
            // kept never passes i, so no unread entry is overwritten.
            if (kept != i) _releases[kept] = r;
            ++kept;
            continue;
        }
        if (r.IsKey) {
            Input::QueueKey(r.Key, false);
        } else {
            Input::QueuePointer(EPointerEvent::Up, r.Pos);
            --_pointerReleases;
        }
    }
    _releases.resize(kept);
    while (_next < _events.size()) {
        const Event& e = _events[_next];
        // An event with both a time and a frame waits for both; one with neither is due at once.
        const bool due = (!e.Time || gameTime + 1e-6f >= *e.Time) && (!e.Frame || frame >= *e.Frame);
        // Later events wait even if their own time has come. With times 2 and then 1, both play at
        // 2 seconds.
        if (!due) break;
        // A click holds the pointer until it lets go; the next pointer event (and everything after
        // it, to keep file order) waits, so two clicks never merge into one drag.
        const bool usesPointer =
            e.Kind == EKind::Click || (e.Kind != EKind::Key && e.Kind != EKind::Focus && !e.Finger);
        // Touches that name a finger are not held back here, and finger 0 counts as named because
        // the test is whether a number was given.
        if (usesPointer && _pointerReleases > 0) break;
        Play(e, gameTime, frame, screenSize);
        // Advances even when Play could not find the node, so a missing target is tried once and
        // does not stall the script.
        ++_next;
    }
}

void InputScript::Play(const Event& e, float gameTime, uint64_t frame, glm::vec2 screenSize) {
    // Resolved before anything is queued, so a click without a target leaves neither a press nor a
    // pending release behind.
    const std::optional<glm::vec2> pos = Position(e, screenSize);
    if (!pos) {
        Log::Error("InputScript: " + _name + ":" + std::to_string(e.Line) + ": cannot find the UI node '" +
                   e.Path + "'; click skipped");
        return;
    }
    switch (e.Kind) {
        case EKind::TouchDown:
        case EKind::TouchMove:
        case EKind::TouchUp: {
            const EPointerEvent pe = e.Kind == EKind::TouchDown   ? EPointerEvent::Down
                                     : e.Kind == EKind::TouchMove ? EPointerEvent::Move
                                                                  : EPointerEvent::Up;
            if (e.Finger)
                Input::QueueFinger(*e.Finger, pe, *pos);
            else
                Input::QueuePointer(pe, *pos);
            _lastPos = *pos;
            break;
        }
        case EKind::Focus:
            // What the window does when it loses focus or is minimised, and when it comes back.
            Application::SetPaused(!e.Focused);
            break;
        case EKind::Key:
            Input::QueueKey(e.Key, true);
            // Waiting for the next frame keeps even a zero hold down for a frame. Pressed in frame
            // 10 at 1.0 s with a hold of 0.5, the key is let go in the first frame from 11 on
            // whose time has reached 1.5 s.
            _releases.push_back({true, e.Key, {}, frame + 1, gameTime + e.Hold});
            break;
        case EKind::Click:
            // The pointer is moved to the target before the press, so the press does not arrive at
            // a place the pointer has not been moved to.
            Input::QueuePointer(EPointerEvent::Move, *pos);
            Input::QueuePointer(EPointerEvent::Down, *pos);
            _releases.push_back({false, EKey::None, *pos, frame + 1, gameTime});
            // Must go up with each pointer release stored and down with each one sent, because
            // Update holds back pointer events while it is above zero.
            ++_pointerReleases;
            _lastPos = *pos;
            break;
    }
}

}  // namespace Engine
