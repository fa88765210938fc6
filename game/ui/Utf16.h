#pragma once
// UTF-8 ↔ UTF-16 for texts that pass through the game's 16-bit text formatter. Malformed input
// becomes U+FFFD instead of failing.

#include <string>
#include <string_view>

namespace GameLogic::Utf16 {

std::u16string FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view text);
// The same into `out`, replacing what it held and keeping its room: a text no longer than the one
// before costs no heap call.
void ToUtf8(std::u16string_view text, std::string& out);

}  // namespace GameLogic::Utf16
