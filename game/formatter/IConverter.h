#pragma once
// Writes one value of type T into a character buffer.

#include "game/formatter/FormatSpec.h"

namespace Extend::Formatter {

template <typename T>
class IConverter {
public:
    virtual ~IConverter() = default;

    // Writes `value` at buffer[dst] and advances `dst`; nothing is written at or past `end`.
    // A number that does not fit is not written at all, yet `dst` still advances by its field
    // width, so the caller sees an end index beyond its buffer. `dst` never wraps: it stops at
    // the largest 32-bit int.
    virtual void Convert(char16_t* buffer, int& dst, int end, T value, const FormatSpec& formatSpec) = 0;

protected:
    IConverter() = default;
    IConverter(const IConverter&) = default;
    IConverter& operator=(const IConverter&) = default;
};

}  // namespace Extend::Formatter
