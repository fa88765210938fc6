#pragma once
// How deep the arrays and objects of a JSON text nest, found without parsing it. Copying,
// comparing, printing and building from a parsed document recurse once per level, so a document
// nested a hundred thousand levels deep (a few hundred kilobytes) overflows the stack after it has
// parsed without complaint. Loaders ask this first and refuse such a text before it is parsed.

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::JsonDepth {

// The deepest nesting content may use; the error line of every loader names it.
inline constexpr int kMaxContentDepth = 512;
// "arrays and objects nest deeper than 512 levels"
inline std::string TooDeep(int maxDepth = kMaxContentDepth) {
    return "arrays and objects nest deeper than " + std::to_string(maxDepth) + " levels";
}

// True when no array or object in `text` lies more than `maxDepth` levels deep. Brackets inside
// strings do not count; the scan stops at the first level past the limit. Malformed text is
// left to the parser to report.
inline bool Within(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character, a quote included
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

}  // namespace Engine::JsonDepth
