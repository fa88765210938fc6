/*
 * Supplies gameplay random numbers from one shared generator and seed bytes from either that
 * generator or the system. Each draw advances the same state, so a run repeats only with the same
 * seed and the same order of calls. Neither the generator nor the reproducible flag is locked, so
 * callers must not use them from several threads at once.
 */
#include "engine/platform/Random.h"

#include <random>

namespace Engine {
namespace {

// xoshiro128** : small state, fast, good enough for gameplay; seeded through splitmix64.
struct Xoshiro128 {
    uint32_t S[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x7F4A7C15u};

    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    uint32_t Next() {
        const uint32_t result = Rotl(S[1] * 5, 7) * 9;
        const uint32_t t = S[1] << 9;
        S[2] ^= S[0];
        S[3] ^= S[1];
        S[1] ^= S[2];
        S[0] ^= S[3];
        S[2] ^= t;
        S[3] = Rotl(S[3], 11);
        return result;
    }

    void Seed(uint64_t seed) {
        for (auto& s : S) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            s = static_cast<uint32_t>(z ^ (z >> 31));
        }
        // An all-zero state would produce zero forever.
        if ((S[0] | S[1] | S[2] | S[3]) == 0) S[0] = 1;
    }
};

// Built on first use with a fixed seed, so a program that never calls Seed gets the same sequence
// each run.
Xoshiro128& Gen() {
    static Xoshiro128 gen = [] {
        Xoshiro128 g;
        g.Seed(0x5EEDu);
        return g;
    }();
    return gen;
}

}  // namespace

void Random::Seed(uint64_t seed) { Gen().Seed(seed); }

uint32_t Random::NextU32() { return Gen().Next(); }

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns without using up a draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the full int range overflows int. For Range(1, 7) the span is 6, and a
    // draw of 0x80000000 gives 3, so the result is 4.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift maps 32 random bits onto the span without modulo bias worth caring about.
    const uint64_t r = (static_cast<uint64_t>(Gen().Next()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

// The top 24 bits fit a float exactly, and dividing by the largest 24-bit value makes both 0 and 1
// reachable.
float Random::Value() { return static_cast<float>(Gen().Next() >> 8) / static_cast<float>(0xFFFFFF); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

void Random::EntropyBytes(void* out, size_t size) {
    std::random_device rd;
    auto* bytes = static_cast<unsigned char*>(out);
    for (size_t i = 0; i < size; i += 4) {
        const unsigned int v = rd();
        // Four bytes per draw, lowest first; a size of 6 takes two draws and uses half of the
        // second.
        for (size_t k = 0; k < 4 && i + k < size; ++k)
            bytes[i + k] = static_cast<unsigned char>(v >> (8 * k));
    }
}

namespace {
bool gReproducible = false;
}

void Random::SetReproducible(bool on) { gReproducible = on; }
bool Random::IsReproducible() { return gReproducible; }

void Random::SeedBytes(void* out, size_t size) {
    if (!gReproducible) {
        EntropyBytes(out, size);
        return;
    }
    auto* bytes = static_cast<unsigned char*>(out);
    for (size_t i = 0; i < size; i += 4) {
        // These draws also move the gameplay sequence on, by one step for each four bytes begun.
        const uint32_t v = Gen().Next();
        for (size_t k = 0; k < 4 && i + k < size; ++k)
            bytes[i + k] = static_cast<unsigned char>(v >> (8 * k));
    }
}

}  // namespace Engine
