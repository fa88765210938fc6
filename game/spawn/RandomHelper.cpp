/*
 * Builds a generator seed from four platform bytes and shuffles a list by sorting its indices on
 * random keys.
 */
#include "game/spawn/RandomHelper.h"

#include "engine/platform/Random.h"

namespace Extend::RandomTool {

int32_t RandomHelper::GetRandomSeed() {
    unsigned char b[4] = {0, 0, 0, 0};
    Engine::Random::SeedBytes(b, sizeof(b));
    // Shifting each byte into place makes the result independent of the host's byte order: bytes
    // 1, 2, 0, 0 give 513.
    const uint32_t u = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                       (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return static_cast<int32_t>(u);
}

std::vector<int> RandomHelper::GetRandomList(const std::vector<int>& list) {
    if (list.empty()) return list;
    std::mt19937 gen(static_cast<uint32_t>(GetRandomSeed()));
    const int64_t n = static_cast<int64_t>(list.size());
    std::vector<std::pair<size_t, int64_t>> keys;
    keys.reserve(list.size());
    // Keys lie in 2 to 2n + 1, so 2 to 7 for three items; two items may draw the same key, and
    // std::sort then leaves their order unspecified.
    for (size_t i = 0; i < list.size(); ++i)
        keys.emplace_back(i, std::uniform_int_distribution<int64_t>(0, 2 * n - 1)(gen) + 2);
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<int> out;
    out.reserve(list.size());
    for (const auto& k : keys) out.push_back(list[k.first]);
    return out;
}

}  // namespace Extend::RandomTool
