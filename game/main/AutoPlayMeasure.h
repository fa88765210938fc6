#pragma once
// What the autoplay bot saw of a level, so that the levels' difficulty can be judged from the
// numbers: how many creatures were in view and how many of them it could eat, how many could bite
// it (heavier than the fish and with an attack) and how hard, how often it was bitten, and whether
// the sea ran empty. The bot feeds it once per frame of play with what it counted in the camera's
// view; the tallies are plain numbers, so a frame of play costs nothing on the heap.
//
// "Running empty" is judged in stretches of WindowFrames frames: the edible creatures in view,
// averaged over each stretch, against their average over the first OpeningFrames frames of the
// level. The lowest stretch after the opening, as a share of the opening, is what a player feels
// when the sea thins out before the goal (an opening with nothing edible in view counts as kept).

#include <cstdint>
#include <string>

namespace GameLogic {

class AutoPlayMeasure {
public:
    static constexpr uint32_t OpeningFrames = 600;  // the first 10 s of play at 60 frames a second
    static constexpr uint32_t WindowFrames = 300;   // 5 s

    struct Seen {
        uint32_t InView = 0;      // live creatures in the camera's view
        uint32_t Edible = 0;      // of those, not heavier than the fish
        uint32_t Biters = 0;      // heavier than the fish and with an attack
        int64_t BiterAttack = 0;  // their attacks summed
    };

    // A level starts: the tallies begin again.
    void Begin();
    void Frame(const Seen& seen);
    // The fish was bitten and lost `lost` weight.
    void Bite(int32_t lost);

    uint64_t Frames() const { return _frames; }
    double MeanInView() const;
    double MeanEdible() const;
    // Biters as a share of the creatures in view, over the whole level (0 to 1).
    double BiterShare() const;
    // The mean attack of the biters in view; 0 when none was seen.
    double MeanAttack() const;
    double OpeningEdible() const;
    // The lowest average of edible creatures in view over a full stretch after the opening; the
    // opening's own average when the level ended before one.
    double LowestEdible() const;
    // The frame of play at which the lowest stretch ended; 0 when there was none.
    uint64_t LowestEdibleEnd() const { return _lowestEnd; }
    uint32_t Bites() const { return _bites; }
    int64_t WeightLost() const { return _lost; }

    // "in view 14.2, edible 9.1 (opening 8.0, lowest 5 s 4.5 = 56% at frame 2400), biters 7.5% of
    // those in view with attack 3.2, bitten 2 times (-9)"
    std::string Summary() const;

private:
    uint64_t _frames = 0;
    uint64_t _inView = 0, _edible = 0, _biters = 0;
    int64_t _attack = 0;
    uint64_t _openingEdible = 0;
    uint64_t _windowEdible = 0;
    uint32_t _windowFrames = 0;
    double _lowest = -1.0;    // below 0 until a stretch after the opening has been seen
    uint64_t _lowestEnd = 0;  // the frame of play that ended the lowest stretch
    uint32_t _bites = 0;
    int64_t _lost = 0;
};

}  // namespace GameLogic
