#pragma once
// Composite formatting into a caller's 16-bit character buffer, allocation-free.
//
//   {index[,argWidth][:spec]}   index 0 to 5; "{{" and "}}" write '{' and '}'.
//   spec: a run of one character c, optionally '.' and a second run of c, e.g. "000", "##.###",
//   "0.00". The first run's length is the minimum integer digit count ('0' fills with zeros,
//   anything else with spaces); the second's is the float's fraction digit count (2 when absent).
//
// Arguments are 32-bit ints, bytes (uint8_t or std::byte), 32-bit floats and texts
// (std::u16string, std::u16string_view, char16_t strings; a null pointer is an empty text). Any
// other type may be passed but fails with FormatCastError once a placeholder refers to it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/formatter/Converter.h"
#include "game/formatter/FormatSpec.h"

namespace Extend::Formatter {

namespace Detail {

// Maps an argument type to the value type a converter takes; types without one are unsupported.
template <typename T>
struct ArgTraits {
    static constexpr bool kSupported = false;
};

template <typename T, typename V>
struct SameArg {
    static constexpr bool kSupported = true;
    using Value = V;
    static V Get(const T& value) { return static_cast<V>(value); }
};

template <>
struct ArgTraits<int32_t> : SameArg<int32_t, int32_t> {};
template <>
struct ArgTraits<uint8_t> : SameArg<uint8_t, uint8_t> {};
template <>
struct ArgTraits<std::byte> : SameArg<std::byte, uint8_t> {};
template <>
struct ArgTraits<float> : SameArg<float, float> {};
template <>
struct ArgTraits<std::u16string_view> : SameArg<std::u16string_view, std::u16string_view> {};
template <>
struct ArgTraits<std::u16string> : SameArg<std::u16string, std::u16string_view> {};

template <>
struct ArgTraits<const char16_t*> {
    static constexpr bool kSupported = true;
    using Value = std::u16string_view;
    static Value Get(const char16_t* value) { return value ? Value(value) : Value(); }
};
template <>
struct ArgTraits<char16_t*> : ArgTraits<const char16_t*> {};

// A character array ends at its first NUL or at its last element, whichever comes first.
template <size_t N>
struct ArgTraits<char16_t[N]> {
    static constexpr bool kSupported = true;
    using Value = std::u16string_view;
    static Value Get(const char16_t (&value)[N]) {
        const Value whole(value, N);
        return whole.substr(0, whole.find(u'\0'));
    }
};

}  // namespace Detail

class TextFormatter {
public:
    // The type of an argument slot a call does not fill; a placeholder that refers to it fails.
    struct NoArg {};

    static constexpr int kMaxArgs = 6;

    // Formats `format` into `dst` from `destIdx` and returns the index just past the last character
    // written. Literal text and texts are cut at the end of `dst`; a number that does not fit is not
    // written and makes the result exceed `dst.size()`, so callers compare the result with it.
    // Throws FormatError, FormatIndexError, FormatCastError, and FormatRangeError for a negative
    // `destIdx`. Allocates nothing unless it throws.
    static int Write(std::span<char16_t> dst, int destIdx, std::u16string_view format);

    template <typename... Args>
    requires(sizeof...(Args) >= 1 &&
             sizeof...(Args) <= kMaxArgs) static int Write(std::span<char16_t> dst, int destIdx,
                                                           std::u16string_view format, const Args&... args) {
        // Only the filled slots are passed; an index past them behaves as NoArg.
        const ArgRef refs[sizeof...(Args)] = {MakeRef(args)...};
        return WriteArgs(dst, destIdx, format, refs, static_cast<int>(sizeof...(Args)));
    }

    // Internal, exposed for tests. Reads an optional '-' and then decimal digits at `p`, advancing
    // `p` past them; no digits give 0. Values beyond 32 bits saturate.
    static int ReadNum(std::u16string_view format, size_t& p);
    // Internal, exposed for tests. Counts how many times `ch` occurs consecutively at `p`, advancing
    // `p` past them.
    static int CountChar(std::u16string_view format, size_t& p, char16_t ch);

private:
    // One argument by value, tagged with its kind; None has no converter.
    struct ArgRef {
        enum class EKind : uint8_t { None, Int, Byte, Float, Text };
        struct TextRef {
            const char16_t* Data;
            size_t Size;
        };
        EKind Kind = EKind::None;
        union {
            int32_t Int;
            uint8_t Byte;
            float Float;
            TextRef Text;
        };
    };

    template <typename T>
    static ArgRef MakeRef(const T& value) {
        using Traits = Detail::ArgTraits<T>;
        ArgRef ref;
        if constexpr (!Traits::kSupported) {
            ref.Int = 0;
        } else {
            using V = typename Traits::Value;
            const V v = Traits::Get(value);
            if constexpr (std::is_same_v<V, int32_t>) {
                ref.Kind = ArgRef::EKind::Int;
                ref.Int = v;
            } else if constexpr (std::is_same_v<V, uint8_t>) {
                ref.Kind = ArgRef::EKind::Byte;
                ref.Byte = v;
            } else if constexpr (std::is_same_v<V, float>) {
                ref.Kind = ArgRef::EKind::Float;
                ref.Float = v;
            } else {
                static_assert(std::is_same_v<V, std::u16string_view>);
                ref.Kind = ArgRef::EKind::Text;
                ref.Text = {v.data(), v.size()};
            }
        }
        return ref;
    }

    static int WriteArgs(std::span<char16_t> dst, int destIdx, std::u16string_view format, const ArgRef* args,
                         int count);
    // Every placeholder form, from `p` in the format and `out` in the buffer on; returns the result
    // index as WriteArgs does.
    [[gnu::noinline]] static int WriteFields(char16_t* buffer, char16_t* out, char16_t* outEnd,
                                             const char16_t* p, const char16_t* e, const ArgRef* args,
                                             int count);
};

}  // namespace Extend::Formatter
