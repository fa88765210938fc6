/*
 * Converts text between UTF-8 and UTF-16 without failing on bad input: what cannot be decoded
 * comes out as U+FFFD. FromUtf8 walks the bytes and writes one or two 16-bit units per character;
 * ToUtf8 joins surrogate pairs back into one code point and hands each code point to Append, which
 * writes its bytes. Nothing is kept between calls.
 */
#include "game/ui/Utf16.h"

#include <cstdint>

namespace GameLogic::Utf16 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    // Enough room for the whole result, since no sequence yields more units than it has bytes.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<uint8_t>(text[i]);
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80)
            c = b;
        else if ((b & 0xE0) == 0xC0)
            extra = 1, c = b & 0x1F;
        else if ((b & 0xF0) == 0xE0)
            extra = 2, c = b & 0x0F;
        else if ((b & 0xF8) == 0xF0)
            extra = 3, c = b & 0x07;
        else
            extra = -1;
        size_t next = i + 1;
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // the last byte.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
        for (int k = 0; ok && k < extra; ++k, ++next) {
            const auto cb = static_cast<uint8_t>(text[next]);
            if ((cb & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (cb & 0x3F);
        }
        if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
        // U+1F600 becomes 0xF600 after the subtraction, which splits into 0xD83D and 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        // After a malformed sequence only its first byte is skipped, so a valid character right
        // behind it is still read.
        i = ok ? next : i + 1;
    }
    return out;
}

void ToUtf8(std::u16string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Half a pair, or two halves in the wrong order, stands for no character.
            c = kReplacement;
        }
        Append(out, c);
    }
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    ToUtf8(text, out);
    return out;
}

}  // namespace GameLogic::Utf16
