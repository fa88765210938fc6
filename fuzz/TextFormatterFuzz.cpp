// Fuzzes the text formatter: the input's head picks the buffer size, the start index and the
// argument values; its tail is the format (one byte per character, 0xFF followed by two bytes for
// any 16-bit character). Each format is written with no arguments, with six arguments of every
// supported type plus one unsupported, and with texts in every supported form.
//
// Promises checked: nothing crashes; nothing is written before the start index or past the
// buffer; only the four documented errors are raised; the result never falls short of the start
// index, and a result within the buffer is exactly where writing stopped; a format of literal
// text and doubled braces writes exactly its unescaped text, cut at the buffer's end.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/formatter/FormatErrors.h"
#include "game/formatter/TextFormatter.h"

namespace {

using Extend::Formatter::TextFormatter;
constexpr char16_t kCanary = u'\xFEFE';
constexpr size_t kGuard = 16;

std::u16string ReadFormat(std::string_view bytes) {
    std::u16string format;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 0xFF && i + 2 < bytes.size()) {
            format += static_cast<char16_t>(static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                            static_cast<unsigned char>(bytes[i + 2]));
            i += 2;
        } else {
            format += static_cast<char16_t>(c);
        }
    }
    return format;
}

// The text of a format with no placeholders (every brace doubled); false when it has any.
bool LiteralText(const std::u16string& format, std::u16string& out) {
    for (size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        if (c == u'{' || c == u'}') {
            if (i + 1 >= format.size() || format[i + 1] != c) return false;
            ++i;
        }
        out += c;
    }
    return true;
}

// A guarded buffer: `size` usable characters after `kGuard` canaries, then `kGuard` more.
struct Buffer {
    explicit Buffer(size_t size) : Size(size), Chars(size + 2 * kGuard, kCanary) {}
    std::span<char16_t> Span() { return {Chars.data() + kGuard, Size}; }
    size_t Size;
    std::vector<char16_t> Chars;
};

template <class Fn>
void WriteOnce(size_t size, int destIdx, Fn&& write, const std::u16string* literal) {
    Buffer buf(size);
    int result = 0;
    bool threw = false;
    try {
        result = write(buf.Span(), destIdx);
    } catch (const Extend::Formatter::FormatError&) {
        threw = true;
    } catch (const Extend::Formatter::FormatIndexError&) {
        threw = true;
    } catch (const Extend::Formatter::FormatCastError&) {
        threw = true;
    } catch (const Extend::Formatter::FormatRangeError&) {
        threw = true;
    }
    // Untouched outside [destIdx, size): the guards, and the buffer before the start index.
    const size_t start = destIdx < 0 ? 0 : std::min<size_t>(static_cast<size_t>(destIdx), size);
    for (size_t i = 0; i < kGuard + start; ++i)
        GOBBLE_FUZZ_CHECK(buf.Chars[i] == kCanary, "wrote before the start");
    for (size_t i = kGuard + size; i < buf.Chars.size(); ++i)
        GOBBLE_FUZZ_CHECK(buf.Chars[i] == kCanary, "wrote past the buffer");
    if (threw) return;
    GOBBLE_FUZZ_CHECK(destIdx >= 0, "a negative start index was accepted");
    GOBBLE_FUZZ_CHECK(result >= destIdx, "the result falls short of the start index");
    if (literal && static_cast<size_t>(destIdx) <= size) {
        const size_t room = size - static_cast<size_t>(destIdx);
        const size_t expected = std::min(room, literal->size());
        GOBBLE_FUZZ_CHECK(static_cast<size_t>(result) == static_cast<size_t>(destIdx) + expected,
                          "literal length");
        GOBBLE_FUZZ_CHECK(
            std::memcmp(buf.Span().data() + destIdx, literal->data(), expected * sizeof(char16_t)) == 0,
            "literal text");
    }
    if (static_cast<size_t>(result) <= size) {
        // Characters after the result were never written.
        for (size_t i = static_cast<size_t>(result); i < size; ++i)
            GOBBLE_FUZZ_CHECK(buf.Span()[i] == kCanary, "wrote past the result");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Gobble::Fuzz::Init();
    Gobble::Fuzz::Bytes in(data, size);
    const size_t bufferSize = in.Byte() % 72;
    const int destIdx = static_cast<int8_t>(in.Byte()) % 80;
    const int32_t i32 = in.I32();
    const uint8_t u8 = in.Byte();
    const auto byte = static_cast<std::byte>(in.Byte());
    const float f32 = in.Float();
    const std::string_view textBytes = in.Text(40);
    const std::u16string text = ReadFormat(textBytes);
    const std::u16string format = ReadFormat(in.Rest());

    std::u16string literal;
    const bool isLiteral = LiteralText(format, literal);
    const std::u16string* oracle = isLiteral ? &literal : nullptr;

    WriteOnce(
        bufferSize, destIdx,
        [&](std::span<char16_t> dst, int idx) { return TextFormatter::Write(dst, idx, format); }, oracle);
    WriteOnce(
        bufferSize, destIdx,
        [&](std::span<char16_t> dst, int idx) {
            const double unsupported = 1.0;
            return TextFormatter::Write(dst, idx, format, i32, f32, text, u8, byte, unsupported);
        },
        oracle);
    WriteOnce(
        bufferSize, destIdx,
        [&](std::span<char16_t> dst, int idx) {
            const char16_t* nullText = nullptr;
            char16_t fixed[4] = {u'a', u'b', 0, u'd'};
            const std::u16string_view view = text;
            return TextFormatter::Write(dst, idx, format, view, text.c_str(), nullText, fixed,
                                        TextFormatter::NoArg{}, ~i32);
        },
        oracle);
    WriteOnce(
        bufferSize, destIdx,
        [&](std::span<char16_t> dst, int idx) { return TextFormatter::Write(dst, idx, format, f32); },
        oracle);
    return 0;
}
