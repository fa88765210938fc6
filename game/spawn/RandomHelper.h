#pragma once
// Weighted choice of distinct items and a shuffle, each from a generator seeded anew from the
// platform's seed source (OS entropy, or the run's seed in reproducible runs).

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "game/spawn/IRandomObject.h"

namespace Extend::RandomTool {

class RandomHelper {
public:
    // 4 seed bytes read as a little-endian signed 32-bit integer.
    static int32_t GetRandomSeed();

    // `count` distinct items, heavier ones tending to come first. With count <= 0 or count >= the
    // list's length the list comes back as it is. T is a pointer (raw or smart) to an IRandomObject.
    template <class T>
    static std::vector<T> GetRandomList(const std::vector<T>& list, int count) {
        if (count <= 0 || static_cast<size_t>(count) >= list.size()) return list;
        int64_t sum = 0;
        for (const T& item : list) sum += static_cast<int64_t>(item->Weight()) + 1;
        std::mt19937 gen(static_cast<uint32_t>(GetRandomSeed()));
        std::vector<std::pair<size_t, int64_t>> keys;
        keys.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            const int64_t r = sum > 0 ? std::uniform_int_distribution<int64_t>(0, sum - 1)(gen) : 0;
            keys.emplace_back(i, static_cast<int64_t>(list[i]->Weight()) + r + 1);
        }
        std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        std::vector<T> out;
        out.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) out.push_back(list[keys[static_cast<size_t>(i)].first]);
        return out;
    }

    // A shuffled copy.
    static std::vector<int> GetRandomList(const std::vector<int>& list);
};

}  // namespace Extend::RandomTool
