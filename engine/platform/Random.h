#pragma once
// One seedable generator for all game randomness (--seed makes runs repeatable), and the
// operating system's entropy source for seeds that must not repeat.

#include <cstddef>
#include <cstdint>

namespace Engine {

class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float Value();
    static uint32_t NextU32();

    // Fills `out` from the OS entropy source (getrandom / /dev/urandom).
    static void EntropyBytes(void* out, size_t size);
    // Bytes for seeding other generators: OS entropy normally, but drawn from the seeded
    // generator once SetReproducible(true) was called (a --seed run), so such runs repeat exactly.
    static void SeedBytes(void* out, size_t size);
    static void SetReproducible(bool on);
    static bool IsReproducible();
};

}  // namespace Engine
