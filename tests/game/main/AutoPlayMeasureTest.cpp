#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/main/AutoPlayMeasure.h"

namespace {

using GameLogic::AutoPlayMeasure;

// A level as the bot sees it: stretches of frames with the same edible count in view.
struct Stretch {
    uint32_t Frames;
    uint32_t Edible;
};

struct EmptySeaCase {
    std::string Name;
    std::vector<Stretch> Level;
    double Opening;
    double Lowest;
};

class AutoPlayMeasureEmptySea : public ::testing::TestWithParam<EmptySeaCase> {};

TEST_P(AutoPlayMeasureEmptySea, LowestStretchAfterTheOpening) {
    const EmptySeaCase& c = GetParam();
    AutoPlayMeasure m;
    for (const Stretch& s : c.Level)
        for (uint32_t i = 0; i < s.Frames; ++i) m.Frame({s.Edible + 1, s.Edible, 1, 3});
    EXPECT_DOUBLE_EQ(m.OpeningEdible(), c.Opening);
    EXPECT_DOUBLE_EQ(m.LowestEdible(), c.Lowest);
}

constexpr uint32_t kOpen = AutoPlayMeasure::OpeningFrames;
constexpr uint32_t kWin = AutoPlayMeasure::WindowFrames;

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoPlayMeasureEmptySea,
    ::testing::Values(
        EmptySeaCase{"SteadySeaKeepsItsOpening", {{kOpen + 3 * kWin, 6}}, 6.0, 6.0},
        EmptySeaCase{"ThinStretchNearTheGoalIsTheLowest", {{kOpen, 9}, {2 * kWin, 6}, {kWin, 2}}, 9.0, 2.0},
        // Half a stretch empty, half full: the stretch's average, not its worst frame.
        EmptySeaCase{"AStretchIsAveraged", {{kOpen, 8}, {kWin / 2, 0}, {kWin / 2, 4}}, 8.0, 2.0},
        // The frames after the last full stretch do not count: the win cut it short.
        EmptySeaCase{"ACutShortStretchIsLeftOut", {{kOpen, 5}, {kWin, 4}, {kWin - 1, 0}}, 5.0, 4.0},
        EmptySeaCase{"ALevelWonWithinItsOpeningHasOnlyTheOpening", {{kOpen / 2, 7}}, 7.0, 7.0}),
    [](const auto& info) { return info.param.Name; });

TEST(AutoPlayMeasure, SharesAndBitesOverTheLevelAndBeginStartsAfresh) {
    AutoPlayMeasure m;
    m.Frame({10, 6, 2, 8});  // two biters, attack 4 each
    m.Frame({10, 8, 0, 0});
    m.Bite(5);
    m.Bite(-3);  // a bite that found the fish at its floor takes nothing
    EXPECT_DOUBLE_EQ(m.MeanInView(), 10.0);
    EXPECT_DOUBLE_EQ(m.MeanEdible(), 7.0);
    EXPECT_DOUBLE_EQ(m.BiterShare(), 0.1);
    EXPECT_DOUBLE_EQ(m.MeanAttack(), 4.0);
    EXPECT_EQ(m.Bites(), 2u);
    EXPECT_EQ(m.WeightLost(), 5);
    EXPECT_NE(m.Summary().find("biters 10.0% of those in view with attack 4.0, bitten 2 times (-5)"),
              std::string::npos)
        << m.Summary();

    m.Begin();
    EXPECT_EQ(m.Frames(), 0u);
    EXPECT_EQ(m.Bites(), 0u);
    EXPECT_DOUBLE_EQ(m.MeanAttack(), 0.0);  // no biter seen: no attack, not a division by zero
}

}  // namespace
