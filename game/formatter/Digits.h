#pragma once
// The field writers behind Converter and TextFormatter, inline so that a Write call formats its
// arguments without a call per argument. Each writer works on a cursor into the caller's buffer and
// its end: digits are counted first and written backwards from the end of their field, two at a
// time, straight into the buffer.
//
// An integer whose field does not fit is not written at all; its writer leaves the cursor alone and
// returns how many characters the field needed, so the caller can report a result beyond its buffer.
// A float does the same for its integer part and for its fraction, each on its own (WriteFloat).
// Texts and fill spaces are cut at the end instead.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Per bit length of a 32-bit value: its digit count in the high half, plus, when the values of that
// bit length cross a power of ten p, 2^32 - p in the low half, so that adding the value carries into
// the count exactly when it reaches p.
struct DigitCountTable {
    uint64_t Entries[32];
    constexpr DigitCountTable() : Entries() {
        for (int i = 0; i < 32; ++i) {
            const uint64_t lowest = uint64_t{1} << i;
            const uint64_t highest = (uint64_t{2} << i) - 1;
            uint64_t digits = 1;
            uint64_t power = 10;
            while (power <= lowest) {
                ++digits;
                power *= 10;
            }
            Entries[i] = (digits << 32) + (power <= highest ? (uint64_t{1} << 32) - power : 0);
        }
    }
};
inline constexpr DigitCountTable kDigitCounts{};

// Moves a result position by a field width without ever wrapping past the largest int, so an
// overflowing field always leaves the result beyond the caller's buffer.
inline int Saturate(int64_t position) {
    return static_cast<int>(std::min<int64_t>(position, std::numeric_limits<int>::max()));
}

// Decimal digits of `v` (1 for 0).
inline int CountDigits(uint32_t v) {
    return static_cast<int>((v + kDigitCounts.Entries[std::bit_width(v | 1u) - 1]) >> 32);
}

// The same for 64-bit values: the bit length gives the count to within one.
inline int CountDigits(uint64_t v) {
    // floor(log10(2^bits)); `v | 1` makes 0 count as one digit and leaves every other count alone.
    const int guess = (std::bit_width(v | 1u) * 1233) >> 12;
    return guess + ((v | 1u) >= kPow10[guess] ? 1 : 0);
}

inline void StorePair(char16_t* at, unsigned pair) {
    std::memcpy(at, &kPairs.Units[size_t{2} * pair], 2 * sizeof(char16_t));
}

// Writes the digits of `v` so that the last one lands just before `end`.
inline void WriteDigitsBackwards(char16_t* end, uint32_t v) {
    while (v >= 100) {
        const unsigned pair = v % 100;
        v /= 100;
        end -= 2;
        StorePair(end, pair);
    }
    if (v >= 10)
        StorePair(end - 2, v);
    else
        end[-1] = static_cast<char16_t>(u'0' + v);
}

// The same for 64-bit values: 32-bit divisions are cheaper, so they take over once the rest fits.
inline void WriteDigitsBackwards(char16_t* end, uint64_t v) {
    while (v > std::numeric_limits<uint32_t>::max()) {
        const auto pair = static_cast<unsigned>(v % 100);
        v /= 100;
        end -= 2;
        StorePair(end, pair);
    }
    WriteDigitsBackwards(end, static_cast<uint32_t>(v));
}

// Writes exactly `count` digits of `v` (< 10^count) ending just before `end`, zero-padded in front.
inline void WriteFixedDigitsBackwards(char16_t* end, uint32_t v, int count) {
    for (; count >= 2; count -= 2) {
        const unsigned pair = v % 100;
        v /= 100;
        end -= 2;
        StorePair(end, pair);
    }
    if (count != 0) end[-1] = static_cast<char16_t>(u'0' + v);
}

inline void Fill(char16_t* at, int64_t count, char16_t unit) {
    for (int64_t i = 0; i < count; ++i) at[i] = unit;
}

// Copies `count` units, where `count` is at least one word of units and below two: the first and
// the last word's worth, overlapping in the middle.
template <typename Word>
inline void CopyHeadAndTail(char16_t* to, const char16_t* from, size_t count) {
    constexpr size_t kUnits = sizeof(Word) / sizeof(char16_t);
    Word head = 0;
    Word tail = 0;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + count - kUnits, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + count - kUnits, &tail, sizeof tail);
}

// Copies `count` units; sizes below 8 take two overlapping moves instead of a loop.
inline void CopyUnits(char16_t* to, const char16_t* from, size_t count) {
    if (count < 2) {
        if (count != 0) *to = *from;
    } else if (count < 4) {
        CopyHeadAndTail<uint32_t>(to, from, count);
    } else if (count < 8) {
        CopyHeadAndTail<uint64_t>(to, from, count);
    } else {
#if defined(__SSE2__)
        size_t i = 0;
        for (; i + 8 <= count; i += 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
        }
        if (i != count) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + count - 8),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + count - 8)));
        }
#else
        std::memcpy(to, from, count * sizeof(char16_t));
#endif
    }
}

inline bool IsBrace(char16_t unit) {
    // '{' is 0x7B and '}' is 0x7D: the two values the difference from '{' is 0 or 2 for.
    return ((static_cast<unsigned>(unit) - u'{') & ~2u) == 0;
}

// Copies literal text from `p` to `out` up to the first brace, the end of the format `e` or the end
// of the buffer `outEnd`, whichever comes first. True when it stopped at a brace, with room left.
inline bool CopyLiteral(const char16_t*& p, const char16_t* e, char16_t*& out, char16_t* outEnd) {
    if (p == e || out == outEnd) return false;
    // Placeholders often start the format or follow one another: no copy at all. Between two of
    // them there is often a single separator.
    if (IsBrace(p[0])) return true;
    if (e - p >= 2 && outEnd - out >= 2 && IsBrace(p[1])) {
        *out++ = *p++;
        return true;
    }
#if defined(__SSE2__)
    const __m128i open = _mm_set1_epi16(static_cast<short>(u'{'));
    const __m128i close = _mm_set1_epi16(static_cast<short>(u'}'));
    while (e - p >= 8 && outEnd - out >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto braces = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(units, open), _mm_cmpeq_epi16(units, close))));
        if (braces != 0) {
            const size_t k = static_cast<size_t>(std::countr_zero(braces)) / 2;
            CopyUnits(out, p, k);
            out += k;
            p += k;
            return true;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), units);
        p += 8;
        out += 8;
    }
#endif
    const size_t room = std::min(static_cast<size_t>(e - p), static_cast<size_t>(outEnd - out));
    const char16_t* const stop = p + room;
    for (; p != stop; ++p) {
        const char16_t unit = *p;
        if (IsBrace(unit)) return true;
        *out++ = unit;
    }
    return false;
}

// Writes `pad` spaces, '-' when negative, `integerWidth - d` fill characters and the d digits of
// `magnitude`, right-aligned in `argWidth`. Returns 0, or the field's width when it does not fit.
template <typename U>
inline int64_t WriteInteger(char16_t*& out, char16_t* outEnd, U magnitude, bool negative, int64_t argWidth,
                            int64_t integerWidth, char16_t fill) {
    const int64_t d = CountDigits(magnitude);
    const int64_t digits = std::max(d, integerWidth);
    const int64_t sign = negative ? 1 : 0;
    const int64_t pad = std::max<int64_t>(argWidth - digits - sign, 0);
    const int64_t width = pad + sign + digits;
    if (width > outEnd - out) return width;
    char16_t* const fieldEnd = out + width;
    WriteDigitsBackwards(fieldEnd, magnitude);
    if (pad != 0) Fill(out, pad, u' ');
    if (negative) out[pad] = u'-';
    if (digits != d) Fill(out + pad + sign, digits - d, fill);
    out = fieldEnd;
    return 0;
}

// The common placeholder with no width and no spec: a 32-bit int as its digits.
inline int64_t WritePlainInt(char16_t*& out, char16_t* outEnd, int32_t value) {
    const bool negative = value < 0;
    const uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    const int width = CountDigits(magnitude) + (negative ? 1 : 0);
    if (width > outEnd - out) return width;
    WriteDigitsBackwards(out + width, magnitude);
    if (negative) *out = u'-';
    out += width;
    return 0;
}

inline int64_t WriteInt(char16_t*& out, char16_t* outEnd, int32_t value, int32_t argWidth,
                        int32_t integerWidth, bool leadingZero) {
    if (argWidth <= 0 && integerWidth == 0) return WritePlainInt(out, outEnd, value);
    const bool negative = value < 0;
    const uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    return WriteInteger(out, outEnd, magnitude, negative, argWidth, integerWidth, leadingZero ? u'0' : u' ');
}

inline int64_t WriteByte(char16_t*& out, char16_t* outEnd, uint8_t value, int32_t argWidth,
                         int32_t integerWidth, bool leadingZero) {
    return WriteInteger(out, outEnd, uint32_t{value}, false, argWidth, integerWidth,
                        leadingZero ? u'0' : u' ');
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
// float's own; any further ones are zeros. Returns 0, or what the parts that did not fit needed:
// the integer part's width (then no '.') and the fraction's.
inline int64_t WriteFloat(char16_t*& out, char16_t* outEnd, float value, int32_t argWidth,
                          int32_t integerWidth, int32_t fractWidth, bool leadingZero) {
    const int64_t f = fractWidth > 0 ? fractWidth : 2;
    const int exact = static_cast<int>(std::min<int64_t>(f, kMaxExactFractDigits));
    // A double holds |value| * 10^9 exactly, so truncation sees the float's true digits:
    // 1.005f is 1.00499999..., which gives 1.00.
    const double m = std::fabs(static_cast<double>(value));
    const double scaled = m * static_cast<double>(kPow10[exact]);
    const bool negative = value < 0.0f;  // the value's own sign, so -0.5 keeps its '-' before the 0
    const int64_t integerArgWidth = int64_t{argWidth} - f - 1;
    const char16_t fill = leadingZero ? u'0' : u' ';
    uint32_t fract = 0;
    int64_t need = 0;
    if (scaled < 4294967296.0) {
        // The usual game value: one exact 32-bit integer holds both parts (the conversion of a
        // non-negative value is its floor), and peeling `exact` digits off leaves floor(m).
        const auto q = static_cast<uint32_t>(static_cast<int64_t>(scaled));
        uint32_t integer = 0;
        if (exact == 2) {
            integer = q / 100;
            fract = q % 100;
        } else {
            const auto unit = static_cast<uint32_t>(kPow10[exact]);
            integer = q / unit;
            fract = q - integer * unit;
        }
        need = WriteInteger(out, outEnd, integer, negative, integerArgWidth, integerWidth, fill);
    } else {
        uint64_t integer = 0;
        if (scaled < 1.8e19) {
            const auto q = static_cast<uint64_t>(scaled);
            integer = q / kPow10[exact];
            fract = static_cast<uint32_t>(q - integer * kPow10[exact]);
        } else {
            // Past 2^64 (or NaN, or infinite): the parts come apart; fmod is exact.
            integer = FloorToMagnitude(std::floor(m));
            fract = static_cast<uint32_t>(
                FloorToMagnitude(std::fmod(std::floor(scaled), static_cast<double>(kPow10[exact]))));
        }
        need = WriteInteger(out, outEnd, integer, negative, integerArgWidth, integerWidth, fill);
    }
    if (need != 0) return need + f;
    if (out == outEnd) return f;
    *out++ = u'.';
    if (f > outEnd - out) return f;
    WriteFixedDigitsBackwards(out + exact, fract, exact);
    Fill(out + exact, f - exact, u'0');
    out += f;
    return 0;
}

inline void FillSpaces(char16_t*& out, char16_t* outEnd, int64_t count) {
    if (count <= 0) return;
    const int64_t n = std::min<int64_t>(count, outEnd - out);
    Fill(out, n, u' ');
    out += n;
}

inline void CopyText(char16_t*& out, char16_t* outEnd, const char16_t* text, size_t size) {
    const size_t n = std::min(size, static_cast<size_t>(outEnd - out));
    CopyUnits(out, text, n);
    out += n;
}

// Texts: right-aligned in `argWidth`, or left-aligned in -`argWidth`; cut at `outEnd`.
inline void WriteText(char16_t*& out, char16_t* outEnd, const char16_t* text, size_t size, int32_t argWidth) {
    const auto length = static_cast<int64_t>(size);
    if (argWidth >= 0) {
        FillSpaces(out, outEnd, argWidth - length);
        CopyText(out, outEnd, text, size);
    } else {
        CopyText(out, outEnd, text, size);
        FillSpaces(out, outEnd, -int64_t{argWidth} - length);
    }
}

}  // namespace Extend::Formatter::Digits
