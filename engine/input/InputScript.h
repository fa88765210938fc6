#pragma once
// A timeline of input played into the game as if a player made it (--input-script FILE).
//
// The file is a JSON array of events, played in file order once due:
//   [
//     {"time": 0.5, "touch": "down", "pos": [640, 360]},     pixels, origin bottom-left, y up
//     {"time": 0.6, "touch": "move", "norm": [0.75, 0.5]},   normalised screen position
//     {"frame": 40, "touch": "up"},                          no position: where the pointer is
//     {"time": 1.0, "key": "Space"},                         pressed, released the next frame
//     {"time": 1.2, "key": "W", "hold": 0.5},                held for 0.5 s of game time
//     {"time": 2.0, "click": "/UIRoot/MiddleCanvas/MenuUI/Btn_Start"},
//     {"time": 2.5, "click": [100, 200]},                    a click at pixels
//     {"time": 2.6, "click": {"norm": [0.5, 0.1]}},          a click at a normalised position
//     {"time": 3.0, "touch": "down", "pos": [10, 10], "finger": 1},
//     {"time": 4.0, "focus": false},                         the window loses focus (or is minimised)
//     {"time": 5.0, "focus": true}                           and gets it back
//   ]
// "time" is game seconds, "frame" the frame count (the first frame is 1); an event with neither is
// due at once. Touches go through the mouse's path (the left button) unless a "finger" is given,
// which goes through the touch screen's path. A click presses where it is and releases there on
// the next frame. A focus change pauses or resumes the application as the window's own would.
// A UI node named by path is found through the node locator the UI registers.
// A line that cannot be read, or a node that cannot be found when its click is due, is logged with
// the file and line number, and the rest of the script plays on.
//
// Gamepad buttons are keys too: "PadSouth", "PadEast", "PadWest", "PadNorth", the d-pad's "PadUp",
// "PadDown", "PadLeft", "PadRight", and "PadLeftShoulder", "PadRightShoulder".
//
// A recorded session (--record FILE) is the other kind of input file: JSON lines, one per frame,
// with each frame's duration and exactly the input that reached the game. --input-script takes it
// too and plays it as --replay does; its format is described in InputRecording.h.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace Engine {

class InputScript {
public:
    // Finds a UI node's screen position (pixels, origin bottom-left) by its path, or nothing.
    using NodeLocator = std::function<std::optional<glm::vec2>(std::string_view path)>;
    static void SetNodeLocator(NodeLocator locator);
    static const NodeLocator& GetNodeLocator();

    // nullptr, with an error line, when the file cannot be read or is not a JSON array. A FIFO, a
    // device or a folder is refused without waiting on it, and so is a line of more than
    // kMaxLineBytes or a file of more than kMaxFileBytes (the line named).
    static std::unique_ptr<InputScript> LoadFile(const std::string& file);
    // The same, with the reason for a file that cannot be read in `error` instead of the log (what is
    // wrong inside a file that was read is logged by Parse, `error` left empty).
    static std::unique_ptr<InputScript> LoadFile(const std::string& file, std::string& error);
    // A script is a hand-made or generated timeline parsed whole: these keep its memory small.
    static constexpr size_t kMaxLineBytes = size_t{64} << 10;
    static constexpr uint64_t kMaxFileBytes = uint64_t{1} << 20;
    // `name` is used in log lines (usually the file name).
    static std::unique_ptr<InputScript> Parse(std::string_view text, std::string name);

    // Queues into Input whatever is due at this game time and frame; the input system calls it
    // each frame before Input::BeginFrame.
    void Update(float gameTime, uint64_t frame, glm::vec2 screenSize);
    // Every event played and every release done.
    bool Finished() const;
    size_t EventCount() const { return _events.size(); }

    enum class EKind : uint8_t { TouchDown, TouchMove, TouchUp, Key, Click, Focus };
    struct Event {
        int Line = 0;
        EKind Kind = EKind::Click;
        std::optional<float> Time;
        std::optional<uint64_t> Frame;
        bool HasPos = false;
        bool Normalized = false;
        glm::vec2 Pos{0.0f};
        std::string Path;  // for clicks on UI nodes
        EKey Key = EKey::None;
        float Hold = 0.0f;
        std::optional<int> Finger;
        bool Focused = true;  // for focus events
    };

    InputScript(std::vector<Event> events, std::string name);

private:
    struct Release {
        bool IsKey = false;
        EKey Key = EKey::None;
        glm::vec2 Pos{0.0f};
        uint64_t NotBeforeFrame = 0;
        float NotBeforeTime = 0.0f;
    };
    void Play(const Event& e, float gameTime, uint64_t frame, glm::vec2 screenSize);
    std::optional<glm::vec2> Position(const Event& e, glm::vec2 screenSize) const;

    std::vector<Event> _events;
    std::string _name;
    size_t _next = 0;
    std::vector<Release> _releases;
    size_t _pointerReleases = 0;  // clicks in _releases: the pointer waits for them
    glm::vec2 _lastPos{0.0f};
};

}  // namespace Engine
