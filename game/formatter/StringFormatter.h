#pragma once
// Formats into one shared buffer of 1024 characters and returns a copy of the result: the only
// allocation is the returned string. Main thread only; the buffer is reused by the next call.
// A result longer than the buffer is either cut (texts, literal text) or, when a number did not
// fit, a FormatRangeError.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "game/formatter/TextFormatter.h"

class StringFormatter {
public:
    static constexpr int kBufferLength = 1024;

    // A format without arguments: escapes only.
    static std::u16string Write(std::u16string_view format) {
        return Finish(Extend::Formatter::TextFormatter::Write(Buf(), 0, format));
    }

    template <typename T0>
    static std::u16string Format(std::u16string_view format, const T0& arg0) {
        return Finish(Extend::Formatter::TextFormatter::Write(Buf(), 0, format, arg0));
    }
    template <typename T0, typename T1>
    static std::u16string Format(std::u16string_view format, const T0& arg0, const T1& arg1) {
        return Finish(Extend::Formatter::TextFormatter::Write(Buf(), 0, format, arg0, arg1));
    }
    template <typename T0, typename T1, typename T2>
    static std::u16string Format(std::u16string_view format, const T0& arg0, const T1& arg1, const T2& arg2) {
        return Finish(Extend::Formatter::TextFormatter::Write(Buf(), 0, format, arg0, arg1, arg2));
    }
    template <typename T0, typename T1, typename T2, typename T3>
    static std::u16string Format(std::u16string_view format, const T0& arg0, const T1& arg1, const T2& arg2,
                                 const T3& arg3) {
        return Finish(Extend::Formatter::TextFormatter::Write(Buf(), 0, format, arg0, arg1, arg2, arg3));
    }

    // The five- and six-argument forms take a buffer and a start index for symmetry with
    // TextFormatter, but format into the shared buffer from index 0 like the others; `dst` and
    // `destIdx` are not used.
    template <typename T0, typename T1, typename T2, typename T3, typename T4>
    static std::u16string Format([[maybe_unused]] std::span<char16_t> dst, [[maybe_unused]] int destIdx,
                                 std::u16string_view format, const T0& arg0, const T1& arg1, const T2& arg2,
                                 const T3& arg3, const T4& arg4) {
        return Finish(
            Extend::Formatter::TextFormatter::Write(Buf(), 0, format, arg0, arg1, arg2, arg3, arg4));
    }
    template <typename T0, typename T1, typename T2, typename T3, typename T4, typename T5>
    static std::u16string Format([[maybe_unused]] std::span<char16_t> dst, [[maybe_unused]] int destIdx,
                                 std::u16string_view format, const T0& arg0, const T1& arg1, const T2& arg2,
                                 const T3& arg3, const T4& arg4, const T5& arg5) {
        return Finish(
            Extend::Formatter::TextFormatter::Write(Buf(), 0, format, arg0, arg1, arg2, arg3, arg4, arg5));
    }

    // A new string of the first `length` characters of `buf`; FormatRangeError when `length` is
    // negative or beyond `buf`.
    static std::u16string _write(std::span<const char16_t> buf, int length);

private:
    // The shared buffer, created on first use.
    static std::span<char16_t> Buf();
    static std::u16string Finish(int length) { return _write(Buf(), length); }
};
