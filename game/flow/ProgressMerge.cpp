/*
 * Combines two stored versions of the player's progress, the one on disk and this copy's, into one
 * value per settings key. A constant table pairs each key with a merge function, and registration
 * hands those functions to the settings store. The list merges split comma-separated text into
 * views of the arguments, gather them in a vector with the disk's entries first, and build the
 * result string before returning, so no view outlives its text.
 */
#include "game/flow/ProgressMerge.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "game/core/Const.h"

namespace GameLogic {
namespace {

using Engine::Settings;

// Each row fills one of the two function slots, the int or the text one, and leaves the other
// null.
constexpr ProgressMergeRule kProgressMergeRules[] = {
    {Const::SettingsKey::CurLv_Nor, &ProgressMerge::Higher, nullptr},
    {Const::SettingsKey::PassLv_Nor, nullptr, &ProgressMerge::Union},
    {Const::SettingsKey::LvStars_Nor, nullptr, &ProgressMerge::HigherPerLevel},
    {Const::SettingsKey::LvBest_Nor, nullptr, &ProgressMerge::LowerPerLevel},
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

template <class Fn>
void ForEachEntry(std::string_view list, Fn&& fn) {
    // A trailing comma leaves start at the list's size and a last entry without one leaves it one
    // past, so both end the loop.
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        const std::string_view entry = Trim(list.substr(start, end - start));
        if (!entry.empty()) fn(entry);
        start = end + 1;
    }
}

struct LevelValue {
    std::string_view Entry;  // as written
    std::string_view Id;     // empty when the entry is not "id:number"
    int64_t Value = 0;
};

LevelValue ParseLevelValue(std::string_view entry) {
    LevelValue v{entry, {}, 0};
    const size_t colon = entry.find(':');
    if (colon == std::string_view::npos) return v;
    const std::string_view number = Trim(entry.substr(colon + 1));
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v.Value);
    // The whole number must parse: "4:3x" stops early and "1:2:3" leaves ":3" over, so Id stays
    // empty and Value must not be used.
    if (ec == std::errc() && end == number.data() + number.size() && colon > 0)
        v.Id = Trim(entry.substr(0, colon));
    return v;
}

std::string MergePerLevel(std::string_view onDisk, std::string_view ours, bool higher) {
    std::vector<LevelValue> merged;
    ForEachEntry(onDisk, [&](std::string_view e) { merged.push_back(ParseLevelValue(e)); });
    ForEachEntry(ours, [&](std::string_view e) {
        const LevelValue mine = ParseLevelValue(e);
        auto same = std::find_if(merged.begin(), merged.end(), [&](const LevelValue& d) {
            // Unreadable entries match by their full text, readable ones by id alone, so "2: 3"
            // meets "2:2".
            return mine.Id.empty() ? d.Entry == mine.Entry : d.Id == mine.Id;
        });
        if (same == merged.end()) {
            merged.push_back(mine);
            return;
        }
        if (mine.Id.empty() || same->Id.empty()) return;
        // The winner takes the disk entry's place, and a tie keeps the disk's text. With higher
        // set, "1:3,2:2" and "2:3,4:1" give "1:3,2:3,4:1,".
        if (higher ? mine.Value > same->Value : mine.Value < same->Value) *same = mine;
    });
    std::string out;
    for (const LevelValue& v : merged) {
        out += v.Entry;
        out += ',';
    }
    return out;
}

}  // namespace

int ProgressMerge::Higher(int onDisk, int ours) { return std::max(onDisk, ours); }

std::string ProgressMerge::Union(std::string_view onDisk, std::string_view ours) {
    std::vector<std::string_view> entries;
    auto add = [&](std::string_view e) {
        // Entries compare as text, not numbers: "1" and "01" both stay.
        if (std::find(entries.begin(), entries.end(), e) == entries.end()) entries.push_back(e);
    };
    ForEachEntry(onDisk, add);
    ForEachEntry(ours, add);
    std::string out;
    for (const std::string_view e : entries) {
        out += e;
        out += ',';
    }
    return out;
}

std::string ProgressMerge::HigherPerLevel(std::string_view onDisk, std::string_view ours) {
    return MergePerLevel(onDisk, ours, true);
}

std::string ProgressMerge::LowerPerLevel(std::string_view onDisk, std::string_view ours) {
    return MergePerLevel(onDisk, ours, false);
}

std::span<const ProgressMergeRule> ProgressMergeRules() { return kProgressMergeRules; }

void RegisterProgressMergeRules() {
    for (const ProgressMergeRule& rule : kProgressMergeRules) {
        if (rule.Int) Settings::SetMergeRule(rule.Key, rule.Int);
        if (rule.Text) Settings::SetMergeRule(rule.Key, rule.Text);
    }
}

}  // namespace GameLogic
