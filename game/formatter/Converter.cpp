#include "game/formatter/Converter.h"

#include "game/formatter/Digits.h"

namespace Extend::Formatter {

Converter& Converter::instance() {
    static Converter converter;
    return converter;
}

void Converter::Convert(char16_t* buffer, int& dst, int end, int32_t value, const FormatSpec& formatSpec) {
    Digits::WriteInt(buffer, dst, end, value, formatSpec.argWidth, formatSpec.integerWidth,
                     formatSpec.leadingZero);
}

void Converter::Convert(char16_t* buffer, int& dst, int end, uint8_t value, const FormatSpec& formatSpec) {
    Digits::WriteInteger(buffer, dst, end, value, false, formatSpec.argWidth, formatSpec.integerWidth,
                         formatSpec.leadingZero ? u'0' : u' ');
}

void Converter::Convert(char16_t* buffer, int& dst, int end, float value, const FormatSpec& formatSpec) {
    Digits::WriteFloat(buffer, dst, end, value, formatSpec.argWidth, formatSpec.integerWidth,
                       formatSpec.fractWidth, formatSpec.leadingZero);
}

void Converter::Convert(char16_t* buffer, int& dst, int end, std::u16string_view value,
                        const FormatSpec& formatSpec) {
    Digits::WriteText(buffer, dst, end, value.data(), value.size(), formatSpec.argWidth);
}

}  // namespace Extend::Formatter
