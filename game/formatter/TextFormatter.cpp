#include "game/formatter/TextFormatter.h"

#include <algorithm>
#include <limits>
#include <string>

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
    const ArgRef none[kMaxArgs] = {};
    return WriteArgs(dst, destIdx, format, none);
}

int TextFormatter::WriteArgs(std::span<char16_t> dst, int destIdx, std::u16string_view format,
                             const ArgRef (&args)[kMaxArgs]) {
    if (destIdx < 0)
        throw FormatRangeError("Write position " + std::to_string(destIdx) + " is before the buffer");
    char16_t* const buffer = dst.data();
    const int end = static_cast<int>(std::min<size_t>(dst.size(), std::numeric_limits<int>::max()));
    const size_t n = format.size();
    int pos = destIdx;
    size_t i = 0;
    while (i < n && pos < end) {
        const char16_t ch = format[i];
        if (ch != u'{' && ch != u'}') {
            // Copy the whole run of literal text at once, cut at the buffer's end.
            size_t run = i + 1;
            while (run < n && format[run] != u'{' && format[run] != u'}') ++run;
            const size_t count = std::min(run - i, static_cast<size_t>(end - pos));
            std::copy_n(format.data() + i, count, buffer + pos);
            pos += static_cast<int>(count);
            i += count;
            continue;
        }
        if (i + 1 < n && format[i + 1] == ch) {
            buffer[pos++] = ch;
            i += 2;
            continue;
        }
        if (ch == u'}') throw FormatError("You must escape curly braces");

        ++i;
        const int index = ReadNum(format, i);
        FormatSpec spec;
        if (i < n && format[i] == u',') {
            ++i;
            spec.argWidth = ReadNum(format, i);
        }
        if (i < n && format[i] == u':') {
            ++i;
            if (i < n) {
                const char16_t c = format[i];
                spec.integerWidth = CountChar(format, i, c);
                spec.leadingZero = c == u'0';
                if (i < n && format[i] == u'.') {
                    ++i;
                    spec.fractWidth = CountChar(format, i, c);
                }
            }
        }
        while (i < n && format[i] != u'}') ++i;
        if (i >= n) throw FormatError("Invalid format. Missing '}'?");
        ++i;

        if (index < 0 || index >= kMaxArgs) throw FormatIndexError(std::to_string(index));
        const ArgRef& arg = args[index];
        if (arg.Convert == nullptr) {
            throw FormatCastError("Argument " + std::to_string(index) + " has no converter for its type");
        }
        arg.Convert(arg.Value, buffer, pos, end, spec);
    }
    return pos;
}

}  // namespace Extend::Formatter
