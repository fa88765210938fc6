#pragma once
// Places where something in the sea (a squid's ink) hides the creatures behind it from the
// player's sight for a while: the danger marks and the bot leave a creature inside one alone, as
// a player cannot see it. A fixed table of circles, written by whatever draws the cover, read by
// what looks at the creatures; nothing is allocated. More than Capacity covers at once: the extra
// ones still draw but hide nothing from the marks.

#include <glm/glm.hpp>

namespace GameLogic::Units {

class SightCover {
public:
    static constexpr int Capacity = 32;

    // A new cover; its slot, or -1 when the table is full.
    static int Open(glm::vec2 centre, float radius);
    // Moves or resizes an open cover; a slot that is not open is ignored.
    static void Move(int slot, glm::vec2 centre, float radius);
    // Closes the cover and sets `slot` to -1; -1 is ignored.
    static void Close(int& slot);
    // True when `point` lies inside an open cover.
    static bool Hides(glm::vec2 point);
    static int OpenCount();
    // Every cover gone (a level torn down, a test's start).
    static void CloseAll();
};

}  // namespace GameLogic::Units
