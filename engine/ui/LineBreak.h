#pragma once
// Where a line of text may end, for the text widget's wrapping. Latin text breaks at spaces (the
// spaces themselves end the line and are not drawn). Chinese and Japanese text has no spaces and
// may break between any two of its characters, except that closing punctuation (，。！？」…)
// never starts a line and opening punctuation (「（《“) never ends one.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

// The code point at `i` of UTF-8 `text`, and `i` moved past it; a malformed byte reads as U+FFFD
// and moves one byte.
char32_t DecodeUtf8(std::string_view text, size_t& i);

struct LineBreak {
    size_t End = 0;   // the line may end here (byte offset, exclusive)
    size_t Next = 0;  // and the next line then begins here (past the spaces of the break)
};

// The places of `line` (no "\n" in it) where it may be broken, in order; its end is not one.
void FindLineBreaks(std::string_view line, std::vector<LineBreak>& out);

}  // namespace Engine
