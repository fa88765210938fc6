#include "game/formatter/TextFormatter.h"

#include <algorithm>
#include <limits>
#include <string>

#include "game/formatter/Digits.h"
#include "game/formatter/FormatErrors.h"

namespace Extend::Formatter {

int TextFormatter::ReadNum(std::u16string_view format, size_t& p) {
    bool negative = false;
    if (p < format.size() && format[p] == u'-') {
        negative = true;
        ++p;
    }
    int64_t value = 0;
    constexpr int64_t kMax = std::numeric_limits<int>::max();
    while (p < format.size() && format[p] >= u'0' && format[p] <= u'9') {
        value = std::min(value * 10 + (format[p] - u'0'), kMax);
        ++p;
    }
    return static_cast<int>(negative ? -value : value);
}

int TextFormatter::CountChar(std::u16string_view format, size_t& p, char16_t ch) {
    const size_t start = p;
    while (p < format.size() && format[p] == ch) ++p;
    return static_cast<int>(std::min<size_t>(p - start, std::numeric_limits<int>::max()));
}

int TextFormatter::Write(std::span<char16_t> dst, int destIdx, std::u16string_view format) {
    return WriteArgs(dst, destIdx, format, nullptr, 0);
}

int TextFormatter::WriteArgs(std::span<char16_t> dst, int destIdx, std::u16string_view format,
                             const ArgRef* args, int count) {
    if (destIdx < 0)
        throw FormatRangeError("Write position " + std::to_string(destIdx) + " is before the buffer");
    char16_t* const buffer = dst.data();
    const int end = static_cast<int>(std::min<size_t>(dst.size(), std::numeric_limits<int>::max()));
    const char16_t* const text = format.data();
    const size_t n = format.size();
    int pos = destIdx;
    size_t i = 0;
    while (i < n && pos < end) {
        const char16_t ch = text[i];
        if (ch != u'{' && ch != u'}') {
            // Literal text, cut at the buffer's end.
            buffer[pos++] = ch;
            ++i;
            continue;
        }
        if (i + 1 < n && text[i + 1] == ch) {
            buffer[pos++] = ch;
            i += 2;
            continue;
        }
        if (ch == u'}') throw FormatError("You must escape curly braces");

        ++i;
        int index = 0;
        FormatSpec spec;
        if (i + 1 < n && text[i] >= u'0' && text[i] <= u'9' && text[i + 1] == u'}') {
            // "{d}", by far the most common placeholder.
            index = text[i] - u'0';
            i += 2;
        } else {
            index = ReadNum(format, i);
            if (i < n && text[i] == u',') {
                ++i;
                spec.argWidth = ReadNum(format, i);
            }
            if (i < n && text[i] == u':') {
                ++i;
                if (i < n) {
                    const char16_t c = text[i];
                    spec.integerWidth = CountChar(format, i, c);
                    spec.leadingZero = c == u'0';
                    if (i < n && text[i] == u'.') {
                        ++i;
                        spec.fractWidth = CountChar(format, i, c);
                    }
                }
            }
            while (i < n && text[i] != u'}') ++i;
            if (i >= n) throw FormatError("Invalid format. Missing '}'?");
            ++i;
        }

        if (index < 0 || index >= kMaxArgs) throw FormatIndexError(std::to_string(index));
        if (index >= count || args[index].Kind == ArgRef::EKind::None) {
            throw FormatCastError("Argument " + std::to_string(index) + " has no converter for its type");
        }
        const ArgRef& arg = args[index];
        switch (arg.Kind) {
            case ArgRef::EKind::Int:
                Digits::WriteInt(buffer, pos, end, arg.Int, spec.argWidth, spec.integerWidth,
                                 spec.leadingZero);
                break;
            case ArgRef::EKind::Byte:
                Digits::WriteInteger(buffer, pos, end, arg.Byte, false, spec.argWidth, spec.integerWidth,
                                     spec.leadingZero ? u'0' : u' ');
                break;
            case ArgRef::EKind::Float:
                Digits::WriteFloat(buffer, pos, end, arg.Float, spec.argWidth, spec.integerWidth,
                                   spec.fractWidth, spec.leadingZero);
                break;
            case ArgRef::EKind::Text:
                Digits::WriteText(buffer, pos, end, arg.Text.Data, arg.Text.Size, spec.argWidth);
                break;
            case ArgRef::EKind::None:
                break;
        }
    }
    return pos;
}

}  // namespace Extend::Formatter
