#pragma once
// The conversions of 32-bit ints, bytes, 32-bit floats and texts. Digits are written backwards from
// the end of their field, straight into the caller's buffer: no temporary text, no allocation.

#include <cstdint>
#include <string_view>

#include "game/formatter/IConverter.h"

namespace Extend::Formatter {

class Converter final : public IConverter<int32_t>,
                        public IConverter<float>,
                        public IConverter<std::u16string_view>,
                        public IConverter<uint8_t> {
public:
    // The one shared instance, created on first use.
    static Converter& instance();

    // Integers: at least `integerWidth` digits ('0'-filled when `leadingZero`, else spaces), the
    // '-' before the fill, right-aligned in `argWidth`. A negative width adds nothing.
    void Convert(char16_t* buffer, int& dst, int end, int32_t value, const FormatSpec& formatSpec) override;
    void Convert(char16_t* buffer, int& dst, int end, uint8_t value, const FormatSpec& formatSpec) override;

    // Floats: the integer part as an integer in `argWidth` - f - 1, '.', then exactly f fraction
    // digits, truncated, where f is `fractWidth` or 2 when that is 0.
    void Convert(char16_t* buffer, int& dst, int end, float value, const FormatSpec& formatSpec) override;

    // Texts: right-aligned in `argWidth`, or left-aligned in -`argWidth`. Characters and fill
    // spaces past `end` are cut off silently.
    void Convert(char16_t* buffer, int& dst, int end, std::u16string_view value,
                 const FormatSpec& formatSpec) override;

private:
    Converter() = default;
};

}  // namespace Extend::Formatter
