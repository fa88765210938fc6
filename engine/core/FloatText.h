#pragma once
// Floating-point numbers to and from text exactly as std::from_chars and std::to_chars do it:
// correctly rounded reading, and the shortest text that reads back as the same number. Content
// (tree values, localization records) and recordings go through these, so every build reads and
// writes the same bytes.
//
// The browser build's C++ library has no floating-point charconv; it uses the portable forms, built
// on the C library's correctly rounded strtod/snprintf. The desktop uses the standard library, and
// its tests hold the portable forms to the same results, byte for byte.

#include <charconv>

namespace Engine::FloatText {

// As std::from_chars(first, last, value) in the general format: no leading blanks or '+'; on
// failure `value` is left as it was and the result says why.
std::from_chars_result Parse(const char* first, const char* last, float& value);
std::from_chars_result Parse(const char* first, const char* last, double& value);
// As std::to_chars(first, last, value): the shortest round-trip text, fixed or scientific,
// whichever is shorter.
std::to_chars_result Format(char* first, char* last, float value);
std::to_chars_result Format(char* first, char* last, double value);
// As std::to_chars(first, last, value, std::chars_format::fixed): the shortest round-trip text
// without an exponent.
std::to_chars_result FormatFixed(char* first, char* last, float value);

// The implementation of the above that needs no floating-point charconv.
namespace Portable {
std::from_chars_result Parse(const char* first, const char* last, float& value);
std::from_chars_result Parse(const char* first, const char* last, double& value);
std::to_chars_result Format(char* first, char* last, float value);
std::to_chars_result Format(char* first, char* last, double value);
std::to_chars_result FormatFixed(char* first, char* last, float value);
}  // namespace Portable

}  // namespace Engine::FloatText
