/*
 * Checks how two copies of the saved progress, the one on disk and our own, become one. The first
 * test runs pairs of texts through the list rules and compares the whole result, order included;
 * the second walks the table from ProgressMergeRules and checks which rule four of the settings
 * keys are tied to.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/core/Const.h"
#include "game/flow/ProgressMerge.h"

using namespace GameLogic;

TEST(ProgressMergeTest, TextRulesKeepEveryEntryOfBothCopies) {
    struct Case {
        std::string (*Rule)(std::string_view, std::string_view);
        std::string_view OnDisk, Ours, Expected;
    };
    // Entries of the disk copy come first, then what ours adds: " 1 ,,2" with "2,1,4," loses its
    // blanks and the empty entry, and 4 is appended. Per level one value wins in place: 95 against
    // 80 for level 2 leaves 2:80.
    const Case cases[] = {
        {&ProgressMerge::Union, "1,2,", "2,3,", "1,2,3,"},
        {&ProgressMerge::Union, "", "1,", "1,"},
        {&ProgressMerge::Union, "3,1,", "", "3,1,"},
        {&ProgressMerge::Union, " 1 ,,2", "2,1,4,", "1,2,4,"},
        {&ProgressMerge::Union, "1,x,", "x,", "1,x,"},  // foreign entries stay for the loader to judge
        {&ProgressMerge::HigherPerLevel, "1:3,2:2,", "2:3,3:1,", "1:3,2:3,3:1,"},
        {&ProgressMerge::HigherPerLevel, "1:3,", "1:1,", "1:3,"},
        {&ProgressMerge::HigherPerLevel, "1:bad,", "1:2,", "1:bad,1:2,"},  // the reader drops the bad one
        {&ProgressMerge::LowerPerLevel, "1:74,2:95,", "2:80,3:120,", "1:74,2:80,3:120,"},
        {&ProgressMerge::LowerPerLevel, "", "1:74,", "1:74,"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Rule(c.OnDisk, c.Ours), c.Expected) << "'" << c.OnDisk << "' with '" << c.Ours << "'";
}

TEST(ProgressMergeTest, EveryProgressKeyHasARule) {
    EXPECT_EQ(ProgressMerge::Higher(2, 5), 5);
    EXPECT_EQ(ProgressMerge::Higher(7, 5), 7);
    bool curLv = false;
    bool passLv = false;
    bool stars = false;
    bool best = false;
    for (const ProgressMergeRule& rule : ProgressMergeRules()) {
        // The two null checks differ when exactly one pointer is set, so a rule with both or
        // neither fails.
        EXPECT_NE(rule.Int == nullptr, rule.Text == nullptr) << rule.Key << ": one rule of one kind";
        // Gathered with |= because the keys may come in any order; a key with another rule leaves
        // its flag false.
        curLv |= rule.Key == Const::SettingsKey::CurLv_Nor && rule.Int == &ProgressMerge::Higher;
        passLv |= rule.Key == Const::SettingsKey::PassLv_Nor && rule.Text == &ProgressMerge::Union;
        stars |= rule.Key == Const::SettingsKey::LvStars_Nor && rule.Text == &ProgressMerge::HigherPerLevel;
        best |= rule.Key == Const::SettingsKey::LvBest_Nor && rule.Text == &ProgressMerge::LowerPerLevel;
    }
    EXPECT_TRUE(curLv);
    EXPECT_TRUE(passLv);
    EXPECT_TRUE(stars) << "the most stars of either copy";
    EXPECT_TRUE(best) << "the shorter best time of either copy";
}
