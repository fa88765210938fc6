// TextFormatter.Write against fmt::format_to_n and snprintf on equivalent formats. TextFormatter writes
// 16-bit units and truncates floats; the others write bytes and round: the comparison is of the cost of
// producing the same field layout into a reused buffer. Before any timing, main checks that both sides
// write the same text for the values the loops use (floats to within their last digit).
//
// The game's formats are texts it already holds, so TextFormatter gets views; fmt's format strings are
// checked and sized at compile time. Neither side measures its format on each call.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "game/formatter/TextFormatter.h"

namespace {

using Extend::Formatter::TextFormatter;

constexpr size_t kBufferLength = 128;

constexpr std::u16string_view kIntsFormat = u"{0,6} {1:000} {2,4}";
constexpr std::u16string_view kFloatsFormat = u"{0:0.00} {1,8:0.00}";
constexpr std::u16string_view kTextsFormat = u"{0,-12}|{1,8}|{2}";
constexpr std::u16string_view kLevelFormat = u"Level {0}";

// Values change every iteration so nothing is folded away; kept non-negative so that "{1:000}" and
// "{:03}" agree on the field.
int32_t IntArg(int64_t i, int32_t scale) { return static_cast<int32_t>((i * scale) % 1000000); }
float FloatArg(int64_t i) { return static_cast<float>(i % 100000) * 0.37f; }

void BM_Ints_TextFormatter(benchmark::State& state) {
    std::array<char16_t, kBufferLength> buf{};
    int64_t i = 0;
    for (auto _ : state) {
        const int end = TextFormatter::Write(buf, 0, kIntsFormat, IntArg(i, 7), IntArg(i, 3) % 1000,
                                             IntArg(i, 13) % 10000);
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
        const int end = TextFormatter::Write(buf, 0, kFloatsFormat, FloatArg(i), -FloatArg(i + 7));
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
        const int end = TextFormatter::Write(buf, 0, kTextsFormat, kName16, kZone16, kName16);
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
        const int end = TextFormatter::Write(buf, 0, kLevelFormat, LevelArg(i));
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

// The same text, both sides. Floats: TextFormatter truncates and fmt rounds, so each number may differ
// by one in its last digit; the fields must still line up.
bool SameOutput() {
    std::array<char16_t, kBufferLength> ours{};
    std::array<char, kBufferLength> peer{};
    const auto same = [&](const char* name, int64_t i, int oursEnd, size_t peerSize, bool numbers) {
        std::string narrowed;
        for (int k = 0; k < oursEnd; ++k) narrowed += static_cast<char>(ours[k]);
        const std::string expected(peer.data(), peerSize);
        bool ok = narrowed == expected;
        if (!ok && numbers) {
            // Same layout wherever the rounding did not carry into the integer part.
            char* a = narrowed.data();
            const char* b = expected.data();
            ok = true;
            for (int field = 0; field < 2 && ok; ++field) {
                char* aEnd = nullptr;
                char* bEnd = nullptr;
                ok = std::fabs(std::strtod(a, &aEnd) - std::strtod(b, &bEnd)) <= 0.0100001 && aEnd != a;
                a = aEnd;
                b = bEnd;
            }
        }
        if (!ok)
            std::fprintf(stderr, "%s, value %lld: \"%s\" against \"%s\"\n", name, static_cast<long long>(i),
                         narrowed.c_str(), expected.c_str());
        return ok;
    };
    for (int64_t i = 0; i < 5000; ++i) {
        int end = TextFormatter::Write(ours, 0, kIntsFormat, IntArg(i, 7), IntArg(i, 3) % 1000,
                                       IntArg(i, 13) % 10000);
        auto r = fmt::format_to_n(peer.data(), peer.size(), "{:6} {:03} {:4}", IntArg(i, 7),
                                  IntArg(i, 3) % 1000, IntArg(i, 13) % 10000);
        if (!same("ints", i, end, r.size, false)) return false;

        end = TextFormatter::Write(ours, 0, kFloatsFormat, FloatArg(i), -FloatArg(i + 7));
        r = fmt::format_to_n(peer.data(), peer.size(), "{:.2f} {:8.2f}", FloatArg(i), -FloatArg(i + 7));
        if (!same("floats", i, end, r.size, true)) return false;

        end = TextFormatter::Write(ours, 0, kLevelFormat, LevelArg(i));
        r = fmt::format_to_n(peer.data(), peer.size(), "Level {}", LevelArg(i));
        if (!same("level", i, end, r.size, false)) return false;
    }
    const int end = TextFormatter::Write(ours, 0, kTextsFormat, kName16, kZone16, kName16);
    const auto r = fmt::format_to_n(peer.data(), peer.size(), "{:<12}|{:>8}|{}", std::string_view(kName8),
                                    std::string_view(kZone8), std::string_view(kName8));
    return same("texts", 0, end, r.size, false);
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

int main(int argc, char** argv) {
    try {
        if (!SameOutput()) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "formatting failed: %s\n", e.what());
        return 1;
    }
    // Every case is timed in many short repetitions run in random order, so that ours and the peers see
    // the same machine load; a run of each case in one block measures whatever else the machine was
    // doing at that moment as much as the formatters. Flags given on the command line come later and
    // win.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string repetitions = "--benchmark_repetitions=12";
    std::string minTime = "--benchmark_min_time=0.04";
    args.insert(args.begin() + 1, {interleave.data(), repetitions.data(), minTime.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
