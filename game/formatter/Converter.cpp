#include "game/formatter/Converter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Extend::Formatter {
namespace {

// Fraction digits beyond this many are written as zeros: a float carries fewer significant
// digits, and 10^9 is the largest power of ten whose product with any float stays exact in a
// double.
constexpr int kMaxExactFractDigits = 9;

constexpr int64_t kPow10[kMaxExactFractDigits + 1] = {1,      10,      100,      1000,      10000,
                                                      100000, 1000000, 10000000, 100000000, 1000000000};

// Moves the write position by a field width without ever wrapping past the largest int, so an
// overflowing field always leaves the result beyond the caller's buffer.
void Advance(int& dst, int64_t width) {
    dst = static_cast<int>(std::min<int64_t>(int64_t{dst} + width, std::numeric_limits<int>::max()));
}

int CountDigits(uint64_t magnitude) {
    int d = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++d;
    }
    return d;
}

// Writes `pad` spaces, '-' when negative, `integerWidth - d` fill characters and the d digits of
// `magnitude`, or only advances `dst` when the whole field does not fit before `end`.
void WriteInteger(char16_t* buffer, int& dst, int end, uint64_t magnitude, bool negative, int64_t argWidth,
                  int64_t integerWidth, char16_t fill) {
    const int64_t d = CountDigits(magnitude);
    const int64_t digits = std::max(d, integerWidth);
    const int64_t sign = negative ? 1 : 0;
    const int64_t pad = std::max<int64_t>(argWidth - digits - sign, 0);
    const int64_t width = pad + sign + digits;
    if (width > int64_t{end} - dst) {
        Advance(dst, width);
        return;
    }
    char16_t* p = buffer + dst + width;
    for (int64_t i = 0; i < d; ++i) {
        *--p = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    }
    for (int64_t i = d; i < digits; ++i) *--p = fill;
    if (negative) *--p = u'-';
    for (int64_t i = 0; i < pad; ++i) *--p = u' ';
    dst += static_cast<int>(width);
}

// floor(x) as an unsigned magnitude. Out-of-range values saturate and NaN gives 0: such digits are
// meaningless, but converting them must not be undefined.
uint64_t FloorToMagnitude(double x) {
    if (!(x >= 0.0)) return 0;
    if (x >= 18446744073709551615.0) return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(x);
}

// Exactly `f` characters: the first min(f, 9) fraction digits of `m`, zero-filled, then zeros.
void WriteFraction(char16_t* buffer, int& dst, int end, double m, int64_t f) {
    if (f > int64_t{end} - dst) {
        Advance(dst, f);
        return;
    }
    const int exact = static_cast<int>(std::min<int64_t>(f, kMaxExactFractDigits));
    const double scale = static_cast<double>(kPow10[exact]);
    const double scaled = std::floor(m * scale);
    // fmod is exact but slow; below 2^63 the integer remainder gives the same digits.
    uint64_t fract = scaled < 9.2e18 ? FloorToMagnitude(scaled) % static_cast<uint64_t>(kPow10[exact])
                                     : FloorToMagnitude(std::fmod(scaled, scale));
    char16_t* p = buffer + dst + exact;
    for (int i = 0; i < exact; ++i) {
        *--p = static_cast<char16_t>(u'0' + fract % 10);
        fract /= 10;
    }
    std::fill_n(buffer + dst + exact, f - exact, u'0');
    dst += static_cast<int>(f);
}

void FillSpaces(char16_t* buffer, int& dst, int end, int64_t count) {
    if (count <= 0 || dst >= end) return;
    const int n = static_cast<int>(std::min<int64_t>(count, int64_t{end} - dst));
    std::fill_n(buffer + dst, n, u' ');
    dst += n;
}

void CopyText(char16_t* buffer, int& dst, int end, std::u16string_view text) {
    if (dst >= end) return;
    const size_t n = std::min<size_t>(text.size(), static_cast<size_t>(end - dst));
    std::copy_n(text.data(), n, buffer + dst);
    dst += static_cast<int>(n);
}

}  // namespace

Converter& Converter::instance() {
    static Converter converter;
    return converter;
}

void Converter::Convert(char16_t* buffer, int& dst, int end, int32_t value, const FormatSpec& formatSpec) {
    const uint64_t magnitude =
        value < 0 ? static_cast<uint64_t>(-int64_t{value}) : static_cast<uint64_t>(value);
    WriteInteger(buffer, dst, end, magnitude, value < 0, formatSpec.argWidth, formatSpec.integerWidth,
                 formatSpec.leadingZero ? u'0' : u' ');
}

void Converter::Convert(char16_t* buffer, int& dst, int end, uint8_t value, const FormatSpec& formatSpec) {
    WriteInteger(buffer, dst, end, value, false, formatSpec.argWidth, formatSpec.integerWidth,
                 formatSpec.leadingZero ? u'0' : u' ');
}

void Converter::Convert(char16_t* buffer, int& dst, int end, float value, const FormatSpec& formatSpec) {
    const int64_t f = formatSpec.fractWidth > 0 ? formatSpec.fractWidth : 2;
    // A double holds |value| * 10^9 exactly, so truncation sees the float's true digits:
    // 1.005f is 1.00499999..., which gives 1.00.
    const double m = std::fabs(static_cast<double>(value));
    // The sign is the value's own, so -0.5 keeps its '-' before the 0.
    WriteInteger(buffer, dst, end, FloorToMagnitude(std::floor(m)), value < 0.0f,
                 int64_t{formatSpec.argWidth} - f - 1, formatSpec.integerWidth,
                 formatSpec.leadingZero ? u'0' : u' ');
    if (dst < end) buffer[dst++] = u'.';
    WriteFraction(buffer, dst, end, m, f);
}

void Converter::Convert(char16_t* buffer, int& dst, int end, std::u16string_view value,
                        const FormatSpec& formatSpec) {
    const int64_t length = static_cast<int64_t>(value.size());
    if (formatSpec.argWidth >= 0) {
        FillSpaces(buffer, dst, end, formatSpec.argWidth - length);
        CopyText(buffer, dst, end, value);
    } else {
        CopyText(buffer, dst, end, value);
        FillSpaces(buffer, dst, end, -int64_t{formatSpec.argWidth} - length);
    }
}

}  // namespace Extend::Formatter
