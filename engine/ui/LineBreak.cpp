#include "engine/ui/LineBreak.h"

namespace Engine {

namespace {

// Ideographs, kana, Hangul and the full-width forms: scripts written without spaces.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, CJK punctuation, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||  // vertical forms
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width and half-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // the supplementary ideograph planes
}

// Never at the start of a line.
bool IsClosing(char32_t c) {
    switch (c) {
        case U'，':
        case U'。':
        case U'、':
        case U'！':
        case U'？':
        case U'：':
        case U'；':
        case U'）':
        case U'」':
        case U'』':
        case U'》':
        case U'〉':
        case U'】':
        case U'〕':
        case U'”':
        case U'’':
        case U'…':
        case U'—':
        case U'～':
        case U'・':
        case U'％':
        case U'!':
        case U'?':
        case U',':
        case U'.':
        case U':':
        case U';':
        case U')':
        case U']':
            return true;
        default:
            return false;
    }
}

// Never at the end of a line.
bool IsOpening(char32_t c) {
    switch (c) {
        case U'（':
        case U'「':
        case U'『':
        case U'《':
        case U'〈':
        case U'【':
        case U'〔':
        case U'“':
        case U'‘':
        case U'(':
        case U'[':
            return true;
        default:
            return false;
    }
}

}  // namespace

char32_t DecodeUtf8(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    int extra = 0;
    char32_t c = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<size_t>(extra) >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return c;
}

void FindLineBreaks(std::string_view line, std::vector<LineBreak>& out) {
    out.clear();
    char32_t prev = 0;
    size_t i = 0;
    while (i < line.size()) {
        const size_t at = i;
        const char32_t c = DecodeUtf8(line, i);
        if (c == U' ') {
            // A run of spaces ends the line before it; the next line starts after it.
            size_t next = i;
            while (next < line.size() && line[next] == ' ') ++next;
            if (at > 0 && next < line.size()) out.push_back({at, next});
            i = next;
            prev = U' ';
            continue;
        }
        if (at > 0 && prev != U' ' && (IsCjk(c) || IsCjk(prev)) && !IsClosing(c) && !IsOpening(prev))
            out.push_back({at, at});
        prev = c;
    }
}

}  // namespace Engine
