#pragma once
// The field writers behind Converter and TextFormatter, inline so that a Write call formats its
// arguments without a call per argument. Digits are written backwards from the end of their field,
// two at a time, straight into the caller's buffer.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace Extend::Formatter::Digits {

// Fraction digits beyond this many are written as zeros: a float carries fewer significant
// digits, and 10^9 is the largest power of ten whose product with any float stays exact in a
// double.
inline constexpr int kMaxExactFractDigits = 9;

inline constexpr uint64_t kPow10[20] = {1ull,
                                        10ull,
                                        100ull,
                                        1000ull,
                                        10000ull,
                                        100000ull,
                                        1000000ull,
                                        10000000ull,
                                        100000000ull,
                                        1000000000ull,
                                        10000000000ull,
                                        100000000000ull,
                                        1000000000000ull,
                                        10000000000000ull,
                                        100000000000000ull,
                                        1000000000000000ull,
                                        10000000000000000ull,
                                        100000000000000000ull,
                                        1000000000000000000ull,
                                        10000000000000000000ull};

// "00" to "99", two units per entry.
struct PairTable {
    char16_t Units[200];
    constexpr PairTable() : Units() {
        for (size_t i = 0; i < 100; ++i) {
            Units[2 * i] = static_cast<char16_t>(u'0' + i / 10);
            Units[2 * i + 1] = static_cast<char16_t>(u'0' + i % 10);
        }
    }
};
inline constexpr PairTable kPairs{};

// Moves the write position by a field width without ever wrapping past the largest int, so an
// overflowing field always leaves the result beyond the caller's buffer.
inline void Advance(int& dst, int64_t width) {
    dst = static_cast<int>(std::min<int64_t>(int64_t{dst} + width, std::numeric_limits<int>::max()));
}

// Decimal digits of `v` (1 for 0): the bit length gives the count to within one.
inline int CountDigits(uint64_t v) {
    // floor(log10(2^bits)); `v | 1` makes 0 count as one digit and leaves every other count alone.
    const int guess = (std::bit_width(v | 1u) * 1233) >> 12;
    return guess + ((v | 1u) >= kPow10[guess] ? 1 : 0);
}

// Writes the digits of `v` so that the last one lands just before `end`.
inline void WriteDigitsBackwards(char16_t* end, uint64_t v) {
    while (v >= 100) {
        const auto pair = static_cast<unsigned>(v % 100) * 2;
        v /= 100;
        *--end = kPairs.Units[pair + 1];
        *--end = kPairs.Units[pair];
    }
    if (v >= 10) {
        const auto pair = static_cast<unsigned>(v) * 2;
        *--end = kPairs.Units[pair + 1];
        *--end = kPairs.Units[pair];
    } else {
        *--end = static_cast<char16_t>(u'0' + v);
    }
}

// The same for values below 2^32: 32-bit divisions are cheaper.
inline void WriteDigitsBackwards(char16_t* end, uint32_t v) {
    while (v >= 100) {
        const unsigned pair = (v % 100) * 2;
        v /= 100;
        *--end = kPairs.Units[pair + 1];
        *--end = kPairs.Units[pair];
    }
    if (v >= 10) {
        const unsigned pair = v * 2;
        *--end = kPairs.Units[pair + 1];
        *--end = kPairs.Units[pair];
    } else {
        *--end = static_cast<char16_t>(u'0' + v);
    }
}

// Writes `pad` spaces, '-' when negative, `integerWidth - d` fill characters and the d digits of
// `magnitude`, right-aligned in `argWidth`, or only advances `dst` when the whole field does not fit
// before `end`.
inline void WriteInteger(char16_t* buffer, int& dst, int end, uint64_t magnitude, bool negative,
                         int64_t argWidth, int64_t integerWidth, char16_t fill) {
    const int64_t d = CountDigits(magnitude);
    const int64_t digits = std::max(d, integerWidth);
    const int64_t sign = negative ? 1 : 0;
    const int64_t pad = std::max<int64_t>(argWidth - digits - sign, 0);
    const int64_t width = pad + sign + digits;
    if (width > int64_t{end} - dst) {
        Advance(dst, width);
        return;
    }
    char16_t* const fieldEnd = buffer + dst + width;
    if (magnitude <= std::numeric_limits<uint32_t>::max())
        WriteDigitsBackwards(fieldEnd, static_cast<uint32_t>(magnitude));
    else
        WriteDigitsBackwards(fieldEnd, magnitude);
    char16_t* p = fieldEnd - d;
    for (int64_t i = d; i < digits; ++i) *--p = fill;
    if (negative) *--p = u'-';
    for (int64_t i = 0; i < pad; ++i) *--p = u' ';
    dst += static_cast<int>(width);
}

// The common placeholder with no width and no spec: a 32-bit int as its digits.
inline void WritePlainInt(char16_t* buffer, int& dst, int end, int32_t value) {
    const bool negative = value < 0;
    const uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    const int width = CountDigits(magnitude) + (negative ? 1 : 0);
    if (width > end - dst) {
        Advance(dst, width);
        return;
    }
    WriteDigitsBackwards(buffer + dst + width, magnitude);
    if (negative) buffer[dst] = u'-';
    dst += width;
}

inline void WriteInt(char16_t* buffer, int& dst, int end, int32_t value, int32_t argWidth,
                     int32_t integerWidth, bool leadingZero) {
    if (argWidth <= 0 && integerWidth == 0) return WritePlainInt(buffer, dst, end, value);
    const uint64_t magnitude =
        value < 0 ? static_cast<uint64_t>(-int64_t{value}) : static_cast<uint64_t>(value);
    WriteInteger(buffer, dst, end, magnitude, value < 0, argWidth, integerWidth, leadingZero ? u'0' : u' ');
}

// floor(x) as an unsigned magnitude. Out-of-range values saturate and NaN gives 0: such digits are
// meaningless, but converting them must not be undefined.
inline uint64_t FloorToMagnitude(double x) {
    if (!(x >= 0.0)) return 0;
    if (x >= 18446744073709551615.0) return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(x);
}

// The integer part as an integer in `argWidth` - f - 1, '.', then exactly f fraction digits,
// truncated, where f is `fractWidth` or 2 when that is 0. The first nine fraction digits are the
// float's own; any further ones are zeros.
inline void WriteFloat(char16_t* buffer, int& dst, int end, float value, int32_t argWidth,
                       int32_t integerWidth, int32_t fractWidth, bool leadingZero) {
    const int64_t f = fractWidth > 0 ? fractWidth : 2;
    const int exact = static_cast<int>(std::min<int64_t>(f, kMaxExactFractDigits));
    // A double holds |value| * 10^9 exactly, so truncation sees the float's true digits:
    // 1.005f is 1.00499999..., which gives 1.00.
    const double m = std::fabs(static_cast<double>(value));
    const double scaled = m * static_cast<double>(kPow10[exact]);
    uint64_t integer = 0;
    uint64_t fract = 0;
    if (scaled < 1.8e19) {
        // One exact integer holds both parts (the conversion of a non-negative value is its floor):
        // peeling `exact` digits off leaves floor(m).
        const auto q = static_cast<uint64_t>(scaled);
        if (exact == 2) {
            fract = q % 100;
            integer = q / 100;
        } else {
            integer = q / kPow10[exact];
            fract = q - integer * kPow10[exact];
        }
    } else {
        // Past 2^64 (or NaN, or infinite): the parts come apart; fmod is exact.
        integer = FloorToMagnitude(std::floor(m));
        fract = FloorToMagnitude(std::fmod(std::floor(scaled), static_cast<double>(kPow10[exact])));
    }
    // The sign is the value's own, so -0.5 keeps its '-' before the 0.
    WriteInteger(buffer, dst, end, integer, value < 0.0f, int64_t{argWidth} - f - 1, integerWidth,
                 leadingZero ? u'0' : u' ');
    if (dst < end) buffer[dst++] = u'.';
    if (f > int64_t{end} - dst) {
        Advance(dst, f);
        return;
    }
    char16_t* const digitsEnd = buffer + dst + exact;
    char16_t* p = digitsEnd;
    for (int i = 0; i < exact; ++i) {
        *--p = static_cast<char16_t>(u'0' + fract % 10);
        fract /= 10;
    }
    for (int64_t i = exact; i < f; ++i) buffer[dst + i] = u'0';
    dst += static_cast<int>(f);
}

inline void FillSpaces(char16_t* buffer, int& dst, int end, int64_t count) {
    if (count <= 0 || dst >= end) return;
    const int n = static_cast<int>(std::min<int64_t>(count, int64_t{end} - dst));
    for (int i = 0; i < n; ++i) buffer[dst + i] = u' ';
    dst += n;
}

inline void CopyText(char16_t* buffer, int& dst, int end, const char16_t* text, size_t size) {
    if (dst >= end) return;
    const size_t n = std::min<size_t>(size, static_cast<size_t>(end - dst));
    for (size_t i = 0; i < n; ++i) buffer[dst + static_cast<int>(i)] = text[i];
    dst += static_cast<int>(n);
}

// Texts: right-aligned in `argWidth`, or left-aligned in -`argWidth`; cut at `end`.
inline void WriteText(char16_t* buffer, int& dst, int end, const char16_t* text, size_t size,
                      int32_t argWidth) {
    const auto length = static_cast<int64_t>(size);
    if (argWidth >= 0) {
        FillSpaces(buffer, dst, end, argWidth - length);
        CopyText(buffer, dst, end, text, size);
    } else {
        CopyText(buffer, dst, end, text, size);
        FillSpaces(buffer, dst, end, -int64_t{argWidth} - length);
    }
}

}  // namespace Extend::Formatter::Digits
