/*
 * Adapts the digit and text writers, which move a pointer, to the converter interface, which moves
 * an index. Each overload passes its writer to WriteAt, which advances dst by what was written
 * plus what did not fit, so dst beyond end tells the caller the result was too long.
 */
#include "game/formatter/Converter.h"

#include <algorithm>

#include "game/formatter/Digits.h"

namespace Extend::Formatter {

namespace {

// Runs one field writer at buffer[dst]. A start at or past `end` writes nothing, yet the field still
// adds the width it needed, as a number that did not fit does.
template <typename WriteField>
void WriteAt(char16_t* buffer, int& dst, int end, WriteField writeField) {
    // Only the upper side is clamped, so dst must not be negative. With dst 12 and end 10, a
    // three-digit number writes nothing and leaves dst at 15.
    char16_t* const start = buffer + std::min(dst, end);
    char16_t* out = start;
    const int64_t need = writeField(out, buffer + end);
    dst = Digits::Saturate(int64_t{dst} + (out - start) + need);
}

}  // namespace

Converter& Converter::instance() {
    static Converter converter;
    return converter;
}

void Converter::Convert(char16_t* buffer, int& dst, int end, int32_t value, const FormatSpec& formatSpec) {
    WriteAt(buffer, dst, end, [&](char16_t*& out, char16_t* outEnd) {
        return Digits::WriteInt(out, outEnd, value, formatSpec.argWidth, formatSpec.integerWidth,
                                formatSpec.leadingZero);
    });
}

void Converter::Convert(char16_t* buffer, int& dst, int end, uint8_t value, const FormatSpec& formatSpec) {
    WriteAt(buffer, dst, end, [&](char16_t*& out, char16_t* outEnd) {
        return Digits::WriteByte(out, outEnd, value, formatSpec.argWidth, formatSpec.integerWidth,
                                 formatSpec.leadingZero);
    });
}

void Converter::Convert(char16_t* buffer, int& dst, int end, float value, const FormatSpec& formatSpec) {
    // A float can be written in part: 12.34 into four free units writes "12." and reports 2
    // missing, so dst moves by 5.
    WriteAt(buffer, dst, end, [&](char16_t*& out, char16_t* outEnd) {
        return Digits::WriteFloat(out, outEnd, value, formatSpec.argWidth, formatSpec.integerWidth,
                                  formatSpec.fractWidth, formatSpec.leadingZero);
    });
}

void Converter::Convert(char16_t* buffer, int& dst, int end, std::u16string_view value,
                        const FormatSpec& formatSpec) {
    WriteAt(buffer, dst, end, [&](char16_t*& out, char16_t* outEnd) {
        Digits::WriteText(out, outEnd, value.data(), value.size(), formatSpec.argWidth);
        // Cut text reports nothing missing: five characters at dst 8 with end 10 leave dst at 10.
        return int64_t{0};
    });
}

}  // namespace Extend::Formatter
