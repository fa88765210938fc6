#include "game/formatter/TextFormatter.h"

#include <algorithm>
#include <limits>
#include <string>

#include "game/formatter/Digits.h"
#include "game/formatter/FormatErrors.h"

namespace Extend::Formatter {

namespace {

// The throws live out of line so that the formatting loop keeps its registers and stays small.
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void ThrowStartBeforeBuffer(int destIdx) {
    throw FormatRangeError("Write position " + std::to_string(destIdx) + " is before the buffer");
}

[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void ThrowUnescapedClose() {
    throw FormatError("You must escape curly braces");
}

[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void ThrowMissingClose() {
    throw FormatError("Invalid format. Missing '}'?");
}

// An index outside the slots, or a slot without a converter (unfilled ones included).
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void ThrowBadArgument(int index) {
    if (index < 0 || index >= TextFormatter::kMaxArgs) throw FormatIndexError(std::to_string(index));
    throw FormatCastError("Argument " + std::to_string(index) + " has no converter for its type");
}

bool IsDigit(char16_t unit) { return static_cast<unsigned>(unit) - u'0' < 10u; }

// An optional '-' and then decimal digits, saturating beyond 32 bits; no digits give 0.
int ReadNumAt(const char16_t*& p, const char16_t* e) {
    bool negative = false;
    if (p != e && *p == u'-') {
        negative = true;
        ++p;
    }
    int64_t value = 0;
    constexpr int64_t kMax = std::numeric_limits<int>::max();
    for (; p != e && IsDigit(*p); ++p) value = std::min(value * 10 + (*p - u'0'), kMax);
    return static_cast<int>(negative ? -value : value);
}

int CountCharAt(const char16_t*& p, const char16_t* e, char16_t ch) {
    const char16_t* const start = p;
    while (p != e && *p == ch) ++p;
    return static_cast<int>(std::min<int64_t>(p - start, std::numeric_limits<int>::max()));
}

// Reads "index[,argWidth][:spec]" and anything up to the closing '}' from `p` (just past '{');
// returns the position past the '}'.
const char16_t* ReadPlaceholder(const char16_t* p, const char16_t* e, int& index, FormatSpec& spec) {
    if (e - p >= 2 && IsDigit(p[0]) && !IsDigit(p[1])) {
        index = p[0] - u'0';
        ++p;
    } else {
        index = ReadNumAt(p, e);
    }
    if (p != e && *p == u',') {
        ++p;
        spec.argWidth = ReadNumAt(p, e);
    }
    if (p != e && *p == u':') {
        ++p;
        if (p != e) {
            const char16_t c = *p;
            spec.integerWidth = CountCharAt(p, e, c);
            spec.leadingZero = c == u'0';
            if (p != e && *p == u'.') {
                ++p;
                spec.fractWidth = CountCharAt(p, e, c);
            }
        }
    }
    while (p != e && *p != u'}') ++p;
    if (p == e) ThrowMissingClose();
    return p + 1;
}

}  // namespace

int TextFormatter::ReadNum(std::u16string_view format, size_t& p) {
    const char16_t* at = format.data() + p;
    const int value = ReadNumAt(at, format.data() + format.size());
    p = static_cast<size_t>(at - format.data());
    return value;
}

int TextFormatter::CountChar(std::u16string_view format, size_t& p, char16_t ch) {
    const char16_t* at = format.data() + p;
    const int count = CountCharAt(at, format.data() + format.size(), ch);
    p = static_cast<size_t>(at - format.data());
    return count;
}

int TextFormatter::Write(std::span<char16_t> dst, int destIdx, std::u16string_view format) {
    return WriteArgs(dst, destIdx, format, nullptr, 0);
}

int TextFormatter::WriteArgs(std::span<char16_t> dst, int destIdx, std::u16string_view format,
                             const ArgRef* args, int count) {
    if (destIdx < 0) ThrowStartBeforeBuffer(destIdx);
    const int end = static_cast<int>(std::min<size_t>(dst.size(), std::numeric_limits<int>::max()));
    // Writing stops once the buffer is full, whatever the rest of the format holds.
    if (destIdx >= end) return destIdx;
    char16_t* const buffer = dst.data();
    char16_t* out = buffer + destIdx;
    char16_t* const outEnd = buffer + end;
    const char16_t* p = format.data();
    const char16_t* const e = p + format.size();
    // Most formats are literal text and "{d}" placeholders of ints and texts: this loop needs
    // nothing else. Anything more goes on in WriteFields from where this loop stopped.
    while (Digits::CopyLiteral(p, e, out, outEnd)) {
        if (*p != u'{' || e - p < 3 || p[2] != u'}') break;
        const auto index = static_cast<unsigned>(p[1]) - u'0';
        if (index >= static_cast<unsigned>(count)) break;
        const ArgRef& arg = args[index];
        if (arg.Kind == ArgRef::EKind::Int) {
            if (Digits::WritePlainInt(out, outEnd, arg.Int) != 0) break;
        } else if (arg.Kind == ArgRef::EKind::Text) {
            Digits::CopyText(out, outEnd, arg.Text.Data, arg.Text.Size);
        } else {
            break;
        }
        p += 3;
    }
    if (p == e || out == outEnd) return static_cast<int>(out - buffer);
    return WriteFields(buffer, out, outEnd, p, e, args, count);
}

int TextFormatter::WriteFields(char16_t* buffer, char16_t* out, char16_t* outEnd, const char16_t* p,
                               const char16_t* e, const ArgRef* args, int count) {
    int64_t need = 0;
    while (Digits::CopyLiteral(p, e, out, outEnd)) {
        int index = 0;
        FormatSpec spec;
        if (*p == u'{' && e - p >= 3 && p[2] == u'}' && IsDigit(p[1])) {
            // "{d}", by far the most common placeholder; with an int or a text it needs nothing else.
            index = p[1] - u'0';
            p += 3;
            if (static_cast<unsigned>(index) >= static_cast<unsigned>(count)) ThrowBadArgument(index);
            const ArgRef& arg = args[index];
            if (arg.Kind == ArgRef::EKind::Int) {
                need = Digits::WritePlainInt(out, outEnd, arg.Int);
                if (need != 0) return Digits::Saturate((out - buffer) + need);
                continue;
            }
            if (arg.Kind == ArgRef::EKind::Text) {
                Digits::CopyText(out, outEnd, arg.Text.Data, arg.Text.Size);
                continue;
            }
        } else {
            const char16_t brace = *p++;
            if (p != e && *p == brace) {
                *out++ = brace;
                ++p;
                continue;
            }
            if (brace == u'}') ThrowUnescapedClose();
            p = ReadPlaceholder(p, e, index, spec);
            // The slots a call fills are the first `count`; any other index, negative ones
            // included, has no argument.
            if (static_cast<unsigned>(index) >= static_cast<unsigned>(count)) ThrowBadArgument(index);
        }

        const ArgRef& arg = args[index];
        // Tested in the order the game uses them.
        if (arg.Kind == ArgRef::EKind::Int) {
            need = Digits::WriteInt(out, outEnd, arg.Int, spec.argWidth, spec.integerWidth, spec.leadingZero);
        } else if (arg.Kind == ArgRef::EKind::Float) {
            need = Digits::WriteFloat(out, outEnd, arg.Float, spec.argWidth, spec.integerWidth,
                                      spec.fractWidth, spec.leadingZero);
        } else if (arg.Kind == ArgRef::EKind::Text) {
            Digits::WriteText(out, outEnd, arg.Text.Data, arg.Text.Size, spec.argWidth);
        } else if (arg.Kind == ArgRef::EKind::Byte) {
            need =
                Digits::WriteByte(out, outEnd, arg.Byte, spec.argWidth, spec.integerWidth, spec.leadingZero);
        } else {
            ThrowBadArgument(index);
        }
        // A number that did not fit ends the write with a result beyond the buffer.
        if (need != 0) return Digits::Saturate((out - buffer) + need);
    }
    return static_cast<int>(out - buffer);
}

}  // namespace Extend::Formatter
