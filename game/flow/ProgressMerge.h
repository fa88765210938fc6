#pragma once
// How two copies of the game on one data folder combine what they stored: one row per stored key
// that needs more than "the copy that changed it wins" (the rule for every key not listed, which
// is what the switches want). The settings store applies a key's rule when another copy wrote the
// file since this one last did. A new progress key joins with one row in kProgressMergeRules.

#include <span>
#include <string>
#include <string_view>

#include "engine/platform/Settings.h"

namespace GameLogic {

struct ProgressMergeRule {
    std::string_view Key;
    Engine::Settings::IntMergeRule Int = nullptr;
    Engine::Settings::TextMergeRule Text = nullptr;
};

namespace ProgressMerge {
// The larger of both (a level reached, a best score).
int Higher(int onDisk, int ours);
// "1,2," and "2,3," give "1,2,3,": every entry of the file's list in its order, then this copy's
// entries the file lacks. Blank entries go; anything else is kept as it is for its reader to judge.
std::string Union(std::string_view onDisk, std::string_view ours);
// Per-level values "id:value," ("1:3,2:2,"): every id of both, with the larger or the smaller
// value where both have one; an entry that is not "id:number" is kept as it is, once.
std::string HigherPerLevel(std::string_view onDisk, std::string_view ours);
std::string LowerPerLevel(std::string_view onDisk, std::string_view ours);
}  // namespace ProgressMerge

// Every stored progress key and how it merges.
std::span<const ProgressMergeRule> ProgressMergeRules();
// Hands the table to the settings store; called once at start-up.
void RegisterProgressMergeRules();

}  // namespace GameLogic
