// TextFormatter.Write against fmt::format_to_n and snprintf on equivalent formats. TextFormatter writes
// 16-bit units and truncates floats; the others write bytes and round: the comparison is of the cost of
// producing the same field layout into a reused buffer.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "game/formatter/TextFormatter.h"

namespace {

using Extend::Formatter::TextFormatter;

constexpr size_t kBufferLength = 128;

// Values change every iteration so nothing is folded away; kept non-negative so that "{1:000}" and
// "{:03}" agree on the field.
int32_t IntArg(int64_t i, int32_t scale) { return static_cast<int32_t>((i * scale) % 1000000); }
float FloatArg(int64_t i) { return static_cast<float>(i % 100000) * 0.37f; }

void BM_Ints_TextFormatter(benchmark::State& state) {
    std::array<char16_t, kBufferLength> buf{};
    int64_t i = 0;
    for (auto _ : state) {
        const int end = TextFormatter::Write(buf, 0, u"{0,6} {1:000} {2,4}", IntArg(i, 7),
                                             IntArg(i, 3) % 1000, IntArg(i, 13) % 10000);
        benchmark::DoNotOptimize(end);
        benchmark::DoNotOptimize(buf.data());
        ++i;
    }
}

void BM_Ints_Fmt(benchmark::State& state) {
    std::array<char, kBufferLength> buf{};
    int64_t i = 0;
    for (auto _ : state) {
        const auto r = fmt::format_to_n(buf.data(), buf.size(), "{:6} {:03} {:4}", IntArg(i, 7),
                                        IntArg(i, 3) % 1000, IntArg(i, 13) % 10000);
        benchmark::DoNotOptimize(r.size);
        benchmark::DoNotOptimize(buf.data());
        ++i;
    }
}

void BM_Ints_Snprintf(benchmark::State& state) {
    std::array<char, kBufferLength> buf{};
    int64_t i = 0;
    for (auto _ : state) {
        const int n = std::snprintf(buf.data(), buf.size(), "%6d %03d %4d", IntArg(i, 7), IntArg(i, 3) % 1000,
                                    IntArg(i, 13) % 10000);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buf.data());
        ++i;
    }
}

void BM_Floats_TextFormatter(benchmark::State& state) {
    std::array<char16_t, kBufferLength> buf{};
    int64_t i = 0;
    for (auto _ : state) {
        const int end = TextFormatter::Write(buf, 0, u"{0:0.00} {1,8:0.00}", FloatArg(i), -FloatArg(i + 7));
        benchmark::DoNotOptimize(end);
        benchmark::DoNotOptimize(buf.data());
        ++i;
    }
}

void BM_Floats_Fmt(benchmark::State& state) {
    std::array<char, kBufferLength> buf{};
    int64_t i = 0;
    for (auto _ : state) {
        const auto r =
            fmt::format_to_n(buf.data(), buf.size(), "{:.2f} {:8.2f}", FloatArg(i), -FloatArg(i + 7));
        benchmark::DoNotOptimize(r.size);
        benchmark::DoNotOptimize(buf.data());
        ++i;
    }
}

void BM_Floats_Snprintf(benchmark::State& state) {
    std::array<char, kBufferLength> buf{};
    int64_t i = 0;
    for (auto _ : state) {
        const int n = std::snprintf(buf.data(), buf.size(), "%.2f %8.2f", static_cast<double>(FloatArg(i)),
                                    static_cast<double>(-FloatArg(i + 7)));
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buf.data());
        ++i;
    }
}

const std::u16string kName16 = u"Pufferfish";
const std::u16string kZone16 = u"Reef";
const std::string kName8 = "Pufferfish";
const std::string kZone8 = "Reef";

void BM_Texts_TextFormatter(benchmark::State& state) {
    std::array<char16_t, kBufferLength> buf{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(kName16.data());
        const int end = TextFormatter::Write(buf, 0, u"{0,-12}|{1,8}|{2}", kName16, kZone16, kName16);
        benchmark::DoNotOptimize(end);
        benchmark::DoNotOptimize(buf.data());
    }
}

void BM_Texts_Fmt(benchmark::State& state) {
    std::array<char, kBufferLength> buf{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(kName8.data());
        const auto r = fmt::format_to_n(buf.data(), buf.size(), "{:<12}|{:>8}|{}", std::string_view(kName8),
                                        std::string_view(kZone8), std::string_view(kName8));
        benchmark::DoNotOptimize(r.size);
        benchmark::DoNotOptimize(buf.data());
    }
}

void BM_Texts_Snprintf(benchmark::State& state) {
    std::array<char, kBufferLength> buf{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(kName8.data());
        const int n = std::snprintf(buf.data(), buf.size(), "%-12s|%8s|%s", kName8.c_str(), kZone8.c_str(),
                                    kName8.c_str());
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buf.data());
    }
}

// The title the game formats most: one small int after a short literal.
int32_t LevelArg(int64_t i) { return static_cast<int32_t>(1 + i % 40); }

void BM_Level_TextFormatter(benchmark::State& state) {
    std::array<char16_t, kBufferLength> buf{};
    int64_t i = 0;
    for (auto _ : state) {
        const int end = TextFormatter::Write(buf, 0, u"Level {0}", LevelArg(i));
        benchmark::DoNotOptimize(end);
        benchmark::DoNotOptimize(buf.data());
        ++i;
    }
}

void BM_Level_Fmt(benchmark::State& state) {
    std::array<char, kBufferLength> buf{};
    int64_t i = 0;
    for (auto _ : state) {
        const auto r = fmt::format_to_n(buf.data(), buf.size(), "Level {}", LevelArg(i));
        benchmark::DoNotOptimize(r.size);
        benchmark::DoNotOptimize(buf.data());
        ++i;
    }
}

void BM_Level_Snprintf(benchmark::State& state) {
    std::array<char, kBufferLength> buf{};
    int64_t i = 0;
    for (auto _ : state) {
        const int n = std::snprintf(buf.data(), buf.size(), "Level %d", LevelArg(i));
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buf.data());
        ++i;
    }
}

}  // namespace

BENCHMARK(BM_Ints_TextFormatter);
BENCHMARK(BM_Ints_Fmt);
BENCHMARK(BM_Ints_Snprintf);
BENCHMARK(BM_Floats_TextFormatter);
BENCHMARK(BM_Floats_Fmt);
BENCHMARK(BM_Floats_Snprintf);
BENCHMARK(BM_Texts_TextFormatter);
BENCHMARK(BM_Texts_Fmt);
BENCHMARK(BM_Texts_Snprintf);
BENCHMARK(BM_Level_TextFormatter);
BENCHMARK(BM_Level_Fmt);
BENCHMARK(BM_Level_Snprintf);

BENCHMARK_MAIN();
