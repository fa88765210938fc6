/*
 * Owns the shared character storage and checks the end index a format call reports before copying
 * that many characters out.
 */
#include "game/formatter/StringFormatter.h"

#include <string>

#include "game/formatter/FormatErrors.h"

std::span<char16_t> StringFormatter::Buf() {
    static std::array<char16_t, kBufferLength> _buf{};
    return _buf;
}

std::u16string StringFormatter::_write(std::span<const char16_t> buf, int length) {
    // A number that did not fit reports an end beyond the buffer, such as 1030 for 1024, which
    // must not become a read past it.
    if (length < 0 || static_cast<size_t>(length) > buf.size()) {
        throw Extend::Formatter::FormatRangeError("Formatted length " + std::to_string(length) +
                                                  " is outside the buffer of " + std::to_string(buf.size()) +
                                                  " characters");
    }
    return std::u16string(buf.data(), static_cast<size_t>(length));
}
