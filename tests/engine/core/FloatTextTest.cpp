// The portable number text (what the browser build uses) against the standard library's, byte for
// byte: many random bit patterns, every power of two with its neighbours, decimal fractions, whole
// numbers, and the texts at the edges of what reads as a number.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>

#include "engine/core/FloatText.h"

namespace {

using namespace Engine::FloatText;

// The reference text. Without a format, std::to_chars gives the shortest text that reads back to
// the same value; fixed rules out an exponent.
template <class F>
std::string Standard(F v, bool fixed) {
    char buf[512];
    const auto r = fixed ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                         : std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the length comes from the returned pointer.
    return std::string(buf, r.ptr);
}

// Only float has a fixed form here. For a double the flag is ignored, and Mismatches never sets it
// for one.
template <class F>
std::string Ours(F v, bool fixed) {
    char buf[512];
    std::to_chars_result r;
    if constexpr (std::is_same_v<F, float>)
        r = fixed ? Portable::FormatFixed(buf, buf + sizeof buf, v)
                  : Portable::Format(buf, buf + sizeof buf, v);
    else
        r = Portable::Format(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

template <class F>
bool SameBits(F a, F b) {
    using Bits = std::conditional_t<sizeof(F) == sizeof(uint32_t), uint32_t, uint64_t>;
    // Comparing bits tells -0 from 0, which == would not. NaNs count as equal whatever their sign
    // or payload.
    return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b) || (std::isnan(a) && std::isnan(b));
}

// Both readings of `text`: the same verdict, the same length read and the same value.
template <class F>
::testing::AssertionResult ReadsAlike(const std::string& text) {
    // Both start from the same odd value because std::from_chars leaves its output alone when the
    // text is no number. A portable parser that wrote something there would be caught by the
    // comparison.
    F theirs = 7, ours = 7;
    const auto a = std::from_chars(text.data(), text.data() + text.size(), theirs);
    const auto b = Portable::Parse(text.data(), text.data() + text.size(), ours);
    if (a.ec == b.ec && a.ptr == b.ptr && SameBits(theirs, ours)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "'" << text << "': standard ec " << static_cast<int>(a.ec) << " read " << (a.ptr - text.data())
           << " value " << theirs << ", portable ec " << static_cast<int>(b.ec) << " read "
           << (b.ptr - text.data()) << " value " << ours;
}

// Writes `v` both ways and reads the text back both ways.
template <class F>
int Mismatches(F v) {
    // Counts failed checks for one value, at most three for a float and two for a double, so
    // callers can stop early.
    int bad = 0;
    const std::string text = Standard(v, false);
    if (Ours(v, false) != text) {
        ADD_FAILURE() << "shortest: standard '" << text << "', portable '" << Ours(v, false) << "'";
        ++bad;
    }
    if constexpr (std::is_same_v<F, float>) {
        if (Ours(v, true) != Standard(v, true)) {
            ADD_FAILURE() << "fixed: standard '" << Standard(v, true) << "', portable '" << Ours(v, true)
                          << "'";
            ++bad;
        }
    }
    // Only the shortest text is read back. This compares the two readers with each other, not with
    // v.
    if (!ReadsAlike<F>(text)) {
        ADD_FAILURE() << ReadsAlike<F>(text).message();
        ++bad;
    }
    return bad;
}

// Bits must be as wide as F, since sizeof v bytes are copied; the float caller narrows its random
// number first.
template <class F, class Bits>
F FromBits(Bits bits) {
    F v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

TEST(FloatText, RandomBitPatternsWriteAndReadAsTheStandardDoes) {
    // A fixed seed gives the same values on every run, so a mismatch can be repeated.
    std::mt19937_64 random(20250104);
    int bad = 0;
    // Random bits spread over all exponents and also hit subnormals, infinities and NaNs. The
    // limit keeps a broken formatter from flooding the log, and as the count is shared, ten float
    // mismatches also skip the doubles.
    for (int i = 0; i < 300000 && bad < 10; ++i)
        bad += Mismatches(FromBits<float>(static_cast<uint32_t>(random())));
    for (int i = 0; i < 100000 && bad < 10; ++i) bad += Mismatches(FromBits<double>(random()));
    EXPECT_EQ(bad, 0);
}

TEST(FloatText, PowersOfTwoAndTheirNeighboursMatch) {
    // Just above a power of two the nearest short decimal may not read back while the one on the
    // other side does.
    int bad = 0;
    // From the smallest subnormal float, 2^-149, to the largest power of two a float holds, 2^127.
    // The lower neighbour of the first is zero.
    for (int e = -149; e < 128; ++e) {
        const float f = std::ldexp(1.0f, e);
        bad += Mismatches(f) + Mismatches(std::nextafter(f, 0.0f)) +
               Mismatches(std::nextafter(f, std::numeric_limits<float>::infinity()));
    }
    // The same span for double, 2^-1074 to 2^1023.
    for (int e = -1074; e < 1024; ++e) {
        const double d = std::ldexp(1.0, e);
        bad += Mismatches(d) + Mismatches(std::nextafter(d, 0.0)) +
               Mismatches(std::nextafter(d, std::numeric_limits<double>::infinity()));
    }
    EXPECT_EQ(bad, 0);
}

TEST(FloatText, DecimalsWholeNumbersAndSpecialValuesMatch) {
    int bad = 0;
    for (int i = -20000; i <= 20000 && bad < 10; ++i) {
        // Hundredths and thousandths cover short decimals. The products go beyond 2^24 (20000 *
        // 1000 is 20 million), where a float can no longer hold every whole number.
        bad += Mismatches(static_cast<float>(i) / 100.0f) + Mismatches(i / 1000.0) +
               Mismatches(static_cast<float>(i) * 1000.0f) + Mismatches(static_cast<float>(i) * 4097.0f);
    }
    // The ends matter: 1e-45 rounds to the smallest subnormal float, and 1e38 is the last power of
    // ten below the float maximum.
    for (int p = -45; p <= 38; ++p) bad += Mismatches(static_cast<float>(std::pow(10.0, p)));
    for (int p = -320; p <= 308; ++p) bad += Mismatches(std::pow(10.0, p));
    using FL = std::numeric_limits<float>;
    using DL = std::numeric_limits<double>;
    for (float f :
         {0.0f, -0.0f, FL::infinity(), -FL::infinity(), FL::quiet_NaN(), -FL::quiet_NaN(), FL::max(),
          FL::min(), FL::denorm_min(), FL::lowest(), FL::epsilon(), 16777216.0f, 123456792.0f})
        bad += Mismatches(f);
    // 1e22 is the largest power of ten a double holds exactly; 1e23 has to be rounded.
    for (double d :
         {0.0, -0.0, DL::infinity(), DL::quiet_NaN(), DL::max(), DL::min(), DL::denorm_min(), 1e22, 1e23})
        bad += Mismatches(d);
    EXPECT_EQ(bad, 0);
}

TEST(FloatText, TextsAtTheEdgesReadAsTheStandardReadsThem) {
    // No expected results are listed, as std::from_chars decides each one. It refuses the leading
    // plus of "+1", reads only the "1" of "1e+" and stops at the x of "0x10".
    for (const char* text : {"",
                             "-",
                             "+1",
                             " 1",
                             ".",
                             "-.",
                             "e5",
                             "1e",
                             "1e+",
                             "1.",
                             "-.5e+3",
                             "5e-0",
                             "0x10",
                             "00012.500e-0003",
                             "1e400",
                             "1e-400",
                             "4e-320",
                             "1e-45",
                             "7e-46",
                             "1e39",
                             "3.4028236e38",
                             "3.4028235e38",
                             "-0",
                             "1e-38",
                             "1.17549e-38",
                             "123456789012345678901234567890",
                             "0.000000000000000000000000000001e30",
                             "9999999999999999999e-500",
                             "nan",
                             "NaN",
                             "-nan",
                             "nan(abc)",
                             "nan(a-b)",
                             "nan(",
                             "nan()",
                             "nan(_)",
                             "inf",
                             "-INF",
                             "in",
                             "infx",
                             "infinity",
                             "infinityx",
                             "Infinit"}) {
        // The limits differ by type: "1e39" is too large for a float but an ordinary double.
        EXPECT_TRUE(ReadsAlike<float>(text));
        EXPECT_TRUE(ReadsAlike<double>(text));
    }
    std::mt19937_64 random(7);
    const char alphabet[] = "0123456789.e-+";
    int bad = 0;
    for (int i = 0; i < 100000 && bad < 10; ++i) {
        std::string text;
        // Builds 1 to 12 characters. The modulus of 14 matches the characters in alphabet and
        // leaves out its terminating zero.
        for (int n = 1 + static_cast<int>(random() % 12); n > 0; --n) text += alphabet[random() % 14];
        if (!ReadsAlike<float>(text) || !ReadsAlike<double>(text)) {
            ADD_FAILURE() << ReadsAlike<float>(text).message() << "; " << ReadsAlike<double>(text).message();
            // The failure is already recorded above; this count only ends the loop early.
            ++bad;
        }
    }
}

// "0.125" needs five characters and the buffer has four. The portable writer must report the same
// error and, like the standard, return the end of the buffer.
TEST(FloatText, AShortBufferIsRefusedAsTheStandardRefusesIt) {
    char buf[4];
    const auto theirs = std::to_chars(buf, buf + sizeof buf, 0.125f);
    const auto ours = Portable::Format(buf, buf + sizeof buf, 0.125f);
    EXPECT_EQ(theirs.ec, std::errc::value_too_large);
    EXPECT_EQ(ours.ec, std::errc::value_too_large);
    EXPECT_EQ(ours.ptr, buf + sizeof buf);
}

}  // namespace
