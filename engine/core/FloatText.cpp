#include "engine/core/FloatText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace Engine::FloatText {
namespace Portable {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Matches(const char* p, const char* last, const char* word) {
    for (; *word != '\0'; ++p, ++word)
        if (p == last || Lower(*p) != *word) return false;
    return true;
}

struct Scanned {
    size_t Length = 0;     // 0: no number at the start
    bool Special = false;  // infinity or not-a-number
    bool NonZero = false;  // a mantissa digit other than 0
};

// The longest prefix that from_chars reads in the general format: an optional '-', then
// "inf", "infinity", "nan" or "nan(chars)" in any case, or decimal digits with an optional point
// and an exponent that counts only when digits follow it.
Scanned Scan(const char* first, const char* last) {
    Scanned s;
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p != last && (Lower(*p) == 'i' || Lower(*p) == 'n')) {
        s.Special = true;
        if (Matches(p, last, "infinity")) {
            p += 8;
        } else if (Matches(p, last, "inf")) {
            p += 3;
        } else if (Matches(p, last, "nan")) {
            p += 3;
            if (p != last && *p == '(') {
                const char* q = p + 1;
                while (q != last && (IsDigit(*q) || (Lower(*q) >= 'a' && Lower(*q) <= 'z') || *q == '_')) ++q;
                if (q != last && *q == ')') p = q + 1;
            }
        } else {
            return {};
        }
        s.Length = static_cast<size_t>(p - first);
        return s;
    }
    size_t digits = 0;
    for (; p != last && IsDigit(*p); ++p, ++digits) s.NonZero |= *p != '0';
    if (p != last && *p == '.')
        for (++p; p != last && IsDigit(*p); ++p, ++digits) s.NonZero |= *p != '0';
    if (digits == 0) return {};
    if (p != last && Lower(*p) == 'e') {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q)) ++q;
            p = q;
        }
    }
    s.Length = static_cast<size_t>(p - first);
    return s;
}

template <class F>
F ReadC(const char* text) {
    if constexpr (std::is_same_v<F, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

template <class F>
std::from_chars_result ParseAs(const char* first, const char* last, F& value) {
    const Scanned s = Scan(first, last);
    if (s.Length == 0) return {first, std::errc::invalid_argument};
    // The C library reads the same text, correctly rounded; it needs it terminated.
    const std::string text(first, s.Length);
    const F v = ReadC<F>(text.c_str());
    const char* end = first + s.Length;
    if (!s.Special && (std::isinf(v) || (v == 0 && s.NonZero))) return {end, std::errc::result_out_of_range};
    value = v;
    return {end, std::errc()};
}

// The shortest decimal digits that read back as `v` (finite, > 0), with the decimal exponent of
// the first digit. Of equally short candidates the nearest to `v` wins, as in the standard form.
template <class F>
int ShortestDigits(F v, char (&digits)[24], int& exp10) {
    constexpr int kMaxDigits = std::is_same_v<F, float> ? 9 : 17;
    char text[48];
    for (int n = 1; n <= kMaxDigits; ++n) {
        // The nearest n-digit decimal, correctly rounded by the C library.
        std::snprintf(text, sizeof text, "%.*e", n - 1, static_cast<double>(v));
        uint64_t mantissa = 0;
        const char* p = text;
        for (; *p != 'e'; ++p)
            if (IsDigit(*p)) mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
        const int exponent = std::atoi(p + 1);
        const F near = ReadC<F>(text);
        uint64_t found = 0;
        if (near == v) {
            found = mantissa;
        } else {
            // Just above a power of two the values below lie twice as close together as those
            // above, so the nearest candidate may miss while the one on the other side reads back.
            const uint64_t other = near < v ? mantissa + 1 : mantissa - 1;
            std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(other),
                          exponent - n + 1);
            if (ReadC<F>(text) == v) found = other;
        }
        if (found == 0) continue;
        const int count =
            std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(found));
        exp10 = exponent - n + count;
        int kept = count;
        while (kept > 1 && digits[kept - 1] == '0') --kept;
        digits[kept] = '\0';
        return kept;
    }
    // Not reached: kMaxDigits always read back.
    const int count = std::snprintf(digits, sizeof digits, "%.*e", kMaxDigits - 1, static_cast<double>(v));
    exp10 = 0;
    return count;
}

std::to_chars_result Put(char* first, char* last, const char* text, size_t length) {
    if (static_cast<size_t>(last - first) < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

// Digits d1 d2 ... dn with the first at 10^exp10, written without an exponent.
size_t WriteFixed(char* out, const char* digits, int n, int exp10) {
    size_t k = 0;
    if (exp10 < 0) {
        out[k++] = '0';
        out[k++] = '.';
        for (int i = 0; i < -exp10 - 1; ++i) out[k++] = '0';
        for (int i = 0; i < n; ++i) out[k++] = digits[i];
        return k;
    }
    for (int i = 0; i < n; ++i) {
        out[k++] = digits[i];
        if (i == exp10 && i != n - 1) out[k++] = '.';
    }
    return k;
}

template <class F>
std::to_chars_result FormatAs(char* first, char* last, F v, bool fixedOnly) {
    char out[400];
    size_t k = 0;
    if (std::signbit(v)) out[k++] = '-';
    if (std::isnan(v) || std::isinf(v)) {
        std::copy_n(std::isnan(v) ? "nan" : "inf", 3, out + k);
        return Put(first, last, out, k + 3);
    }
    if (v == 0) {
        out[k++] = '0';
        return Put(first, last, out, k);
    }
    char digits[24];
    int exp10 = 0;
    const int n = ShortestDigits(std::fabs(v), digits, exp10);
    const int expDigits = std::abs(exp10) >= 100 ? 3 : 2;
    const int sciLength = n + (n > 1 ? 1 : 0) + 2 + expDigits;
    const int fixedLength = exp10 < 0 ? n + 1 - exp10 : (exp10 >= n - 1 ? exp10 + 1 : n + 1);
    if (fixedOnly || fixedLength <= sciLength) {
        if (exp10 >= n - 1) {
            // A whole number: written with every digit of its exact value.
            const int count =
                std::snprintf(out + k, sizeof out - k, "%.0f", static_cast<double>(std::fabs(v)));
            return Put(first, last, out, k + static_cast<size_t>(count));
        }
        k += WriteFixed(out + k, digits, n, exp10);
        return Put(first, last, out, k);
    }
    out[k++] = digits[0];
    if (n > 1) {
        out[k++] = '.';
        for (int i = 1; i < n; ++i) out[k++] = digits[i];
    }
    k += static_cast<size_t>(
        std::snprintf(out + k, sizeof out - k, "e%c%0*d", exp10 < 0 ? '-' : '+', expDigits, std::abs(exp10)));
    return Put(first, last, out, k);
}

}  // namespace

std::from_chars_result Parse(const char* first, const char* last, float& value) {
    return ParseAs(first, last, value);
}
std::from_chars_result Parse(const char* first, const char* last, double& value) {
    return ParseAs(first, last, value);
}
std::to_chars_result Format(char* first, char* last, float value) {
    return FormatAs(first, last, value, false);
}
std::to_chars_result Format(char* first, char* last, double value) {
    return FormatAs(first, last, value, false);
}
std::to_chars_result FormatFixed(char* first, char* last, float value) {
    return FormatAs(first, last, value, true);
}

}  // namespace Portable

#if GOBBLE_WEB
namespace Chosen = Portable;
#else
// The standard library's forms, under the portable forms' names.
namespace Chosen {
template <class F>
std::from_chars_result Parse(const char* first, const char* last, F& value) {
    return std::from_chars(first, last, value);
}
template <class F>
std::to_chars_result Format(char* first, char* last, F value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result FormatFixed(char* first, char* last, float value) {
    return std::to_chars(first, last, value, std::chars_format::fixed);
}
}  // namespace Chosen
#endif

std::from_chars_result Parse(const char* first, const char* last, float& value) {
    return Chosen::Parse(first, last, value);
}
std::from_chars_result Parse(const char* first, const char* last, double& value) {
    return Chosen::Parse(first, last, value);
}
std::to_chars_result Format(char* first, char* last, float value) {
    return Chosen::Format(first, last, value);
}
std::to_chars_result Format(char* first, char* last, double value) {
    return Chosen::Format(first, last, value);
}
std::to_chars_result FormatFixed(char* first, char* last, float value) {
    return Chosen::FormatFixed(first, last, value);
}

}  // namespace Engine::FloatText
