/*
 * Converts variable values to and from text, choosing the rule by the type's kind. Parse stores
 * the integer kinds and enumerations as int64_t and both floating kinds as double, and Format asks
 * the value for those same forms, so the two switches and Zero have to change together. The
 * helpers share one convention: a number must use up its whole trimmed piece of text, and vectors
 * and colours are cut at commas into such numbers. Parse writes its result only when it returns
 * Ok, and the error text only with BadText.
 */
#include "game/bt/serialization/ValueText.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/core/FloatText.h"

namespace BT {
namespace {

// The result is a view into the caller's characters, so it lasts no longer than they do; text of
// nothing but blanks comes back empty.
std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool ParseInt(std::string_view text, int64_t& out) {
    std::string_view s = Trim(text);
    // std::from_chars takes a minus sign but no plus, so a leading plus is dropped here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Comparing the end position rejects trailing characters: "12abc" stops after "12" and fails,
    // as does "3.0" at the point. A number too large for int64_t fails through the error code.
    return ec == std::errc() && end == s.data() + s.size();
}

template <class F>
bool ParseFloat(std::string_view text, F& out) {
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto [end, ec] = Engine::FloatText::Parse(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Folds only A to Z, whatever the locale; the lengths are compared first, so b[i] stays in range.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// "(a, b, c)" with the given prefix length before the components: N floats or false.
template <int N>
bool ParseComponents(std::string_view text, size_t prefix, float (&out)[N]) {
    // Without this check the length in the next line would wrap around for text shorter than the
    // prefix and the closing character.
    if (text.size() < prefix + 1) return false;
    // Cuts by count: for "(1.5, -2.0)" and prefix 1, 11 - 1 - 1 = 9 characters remain, "1.5,
    // -2.0". The first pass then reads "1.5" and leaves " -2.0", whose blank ParseFloat trims.
    std::string_view inner = text.substr(prefix, text.size() - prefix - 1);
    for (int i = 0; i < N; ++i) {
        const size_t comma = inner.find(',');
        const bool last = i == N - 1;
        if (last != (comma == std::string_view::npos)) return false;  // too few or too many parts
        // A failure here can leave earlier components of out already written, so callers use the
        // array only after true.
        if (!ParseFloat(last ? inner : inner.substr(0, comma), out[i])) return false;
        if (!last) inner.remove_prefix(comma + 1);
    }
    return true;
}

// For a Float the double is narrowed first, which gives back the exact float that Parse had
// widened, so the text is made from the float and not from its longer double form.
std::string FormatFloat(double v, bool single) {
    char buf[64];
    auto r = single ? Engine::FloatText::Format(buf, buf + sizeof buf, static_cast<float>(v))
                    : Engine::FloatText::Format(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string Fixed(const float* c, int n, int decimals, const char* open) {
    std::string s = open;
    // Wide enough for any finite float: the largest has 39 digits before the point, which with a
    // sign, the point and three decimals makes 44 characters.
    char buf[64];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(c[i]));
        if (i) s += ", ";
        s += buf;
    }
    s += ')';
    return s;
}

const char* KindWord(EBTTypeKind k) {
    switch (k) {
        case EBTTypeKind::Bool:
            return "bool";
        case EBTTypeKind::Int32:
            return "32-bit integer";
        case EBTTypeKind::UInt32:
            return "unsigned 32-bit integer";
        case EBTTypeKind::Int64:
            return "64-bit integer";
        case EBTTypeKind::Float:
        case EBTTypeKind::Double:
            return "number";
        case EBTTypeKind::Vector2:
            return "2D vector \"(x, y)\"";
        case EBTTypeKind::Vector3:
            return "3D vector \"(x, y, z)\"";
        case EBTTypeKind::Vector4:
            return "4D vector \"(x, y, z, w)\"";
        case EBTTypeKind::Color:
            return "colour \"RGBA(r, g, b, a)\"";
        default:
            return "value";
    }
}

}  // namespace

EValueParse ValueText::Parse(const BTType& type, std::string_view text, Engine::Value& out,
                             std::string& error) {
    // Quotes the text as given, before trimming, and returns BadText so that a case can fail in
    // one statement.
    const auto bad = [&](const std::string& what) {
        error = "'" + std::string(text) + "' is not " + what;
        return EValueParse::BadText;
    };
    switch (type.Kind) {
        case EBTTypeKind::Bool: {
            const std::string_view s = Trim(text);
            // The comma operator stores the value first and then yields Ok as the result of the
            // return.
            if (EqualsNoCase(s, "true")) return out = Engine::Value(true), EValueParse::Ok;
            if (EqualsNoCase(s, "false")) return out = Engine::Value(false), EValueParse::Ok;
            return bad("\"True\" or \"False\"");
        }
        case EBTTypeKind::Int32:
        case EBTTypeKind::UInt32:
        case EBTTypeKind::Int64: {
            // All three kinds are read as int64_t, so 3000000000 parses and is then refused for
            // Int32 (above 2147483647) but accepted for UInt32 (up to 4294967295). Int64 needs no
            // further check, since ParseInt already fails on overflow.
            int64_t v = 0;
            if (!ParseInt(text, v)) return bad(std::string("a ") + KindWord(type.Kind));
            if (type.Kind == EBTTypeKind::Int32 &&
                (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()))
                return bad("in the range of a 32-bit integer");
            if (type.Kind == EBTTypeKind::UInt32 && (v < 0 || v > std::numeric_limits<uint32_t>::max()))
                return bad("in the range of an unsigned 32-bit integer");
            out = Engine::Value(v);
            return EValueParse::Ok;
        }
        case EBTTypeKind::Float: {
            float v = 0;
            if (!ParseFloat(text, v)) return bad("a number");
            // The text is rounded to float before widening, so "0.1" is stored as about
            // 0.100000001, the value a float variable would hold.
            out = Engine::Value(static_cast<double>(v));
            return EValueParse::Ok;
        }
        case EBTTypeKind::Double: {
            double v = 0;
            if (!ParseFloat(text, v)) return bad("a number");
            out = Engine::Value(v);
            return EValueParse::Ok;
        }
        case EBTTypeKind::String:
            // Not trimmed: blanks at either end belong to the string, and empty text is valid.
            out = Engine::Value(std::string(text));
            return EValueParse::Ok;
        case EBTTypeKind::Vector2: {
            float c[2];
            if (!ParseComponents(text, 1, c)) return bad(std::string("a ") + KindWord(type.Kind));
            out = Engine::Value(glm::vec2(c[0], c[1]));
            return EValueParse::Ok;
        }
        case EBTTypeKind::Vector3: {
            float c[3];
            if (!ParseComponents(text, 1, c)) return bad(std::string("a ") + KindWord(type.Kind));
            out = Engine::Value(glm::vec3(c[0], c[1], c[2]));
            return EValueParse::Ok;
        }
        case EBTTypeKind::Vector4: {
            float c[4];
            if (!ParseComponents(text, 1, c)) return bad(std::string("a ") + KindWord(type.Kind));
            out = Engine::Value(glm::vec4(c[0], c[1], c[2], c[3]));
            return EValueParse::Ok;
        }
        case EBTTypeKind::Color: {
            float c[4];
            // 5 is the length of "RGBA(", as 1 is that of "(" for the vectors.
            if (!ParseComponents(text, 5, c)) return bad(std::string("a ") + KindWord(type.Kind));
            out = Engine::Value(Engine::Color(c[0], c[1], c[2], c[3]));
            return EValueParse::Ok;
        }
        case EBTTypeKind::Enum: {
            const std::string_view s = Trim(text);
            if (type.Enum)
                if (const int64_t* v = type.Enum->Find(s)) return out = Engine::Value(*v), EValueParse::Ok;
            // Numbers are the fallback when no member name matches. They are accepted even if no
            // member has that value, so the number Format writes for an unnamed value can be read
            // back.
            int64_t v = 0;
            if (ParseInt(s, v)) return out = Engine::Value(v), EValueParse::Ok;
            return bad("a member of " + type.FullName);
        }
        case EBTTypeKind::List:
        case EBTTypeKind::Class:
        case EBTTypeKind::Other:
            break;
    }
    return EValueParse::NoTextForm;
}

// A value that does not hold a form its case asks for leaves the switch and gives empty text. An
// empty String value gives the same, so empty text alone does not prove a mismatch.
std::string ValueText::Format(const BTType& type, const Engine::Value& value) {
    switch (type.Kind) {
        case EBTTypeKind::Bool:
            if (auto b = value.TryAs<bool>()) return *b ? "True" : "False";
            break;
        case EBTTypeKind::Int32:
        case EBTTypeKind::UInt32:
        case EBTTypeKind::Int64:
            if (auto i = value.TryAs<int64_t>()) return std::to_string(*i);
            // A double under an integer type loses its fraction toward zero: 2.9 gives "2" and
            // -2.9 gives "-2".
            if (auto d = value.TryAs<double>()) return std::to_string(static_cast<int64_t>(*d));
            break;
        case EBTTypeKind::Float:
        case EBTTypeKind::Double: {
            const bool single = type.Kind == EBTTypeKind::Float;
            if (auto d = value.TryAs<double>()) return FormatFloat(*d, single);
            if (auto i = value.TryAs<int64_t>()) return FormatFloat(static_cast<double>(*i), single);
            break;
        }
        case EBTTypeKind::String:
            if (auto s = value.TryAs<std::string>()) return *s;
            break;
        case EBTTypeKind::Vector2:
            // Fixed walks on from x, relying on glm keeping the components next to one another in
            // order. One decimal is kept, so 1.26 is written as 1.3 and a round trip through text
            // can change the value.
            if (auto v = value.TryAs<glm::vec2>()) return Fixed(&v->x, 2, 1, "(");
            break;
        case EBTTypeKind::Vector3:
            if (auto v = value.TryAs<glm::vec3>()) return Fixed(&v->x, 3, 1, "(");
            break;
        case EBTTypeKind::Vector4:
            if (auto v = value.TryAs<glm::vec4>()) return Fixed(&v->x, 4, 1, "(");
            break;
        case EBTTypeKind::Color:
            if (auto c = value.TryAs<Engine::Color>()) {
                // Copied into an array so that Fixed gets the parts in the order of the text,
                // whatever the layout of Color.
                const float parts[4] = {c->R, c->G, c->B, c->A};
                return Fixed(parts, 4, 3, "RGBA(");
            }
            break;
        case EBTTypeKind::Enum:
            if (auto i = value.TryAs<int64_t>()) {
                if (type.Enum)
                    if (const std::string* name = type.Enum->NameOf(*i)) return *name;
                return std::to_string(*i);
            }
            break;
        default:
            break;
    }
    return {};
}

Engine::Value ValueText::Zero(const BTType& type) {
    switch (type.Kind) {
        case EBTTypeKind::Bool:
            return Engine::Value(false);
        case EBTTypeKind::Int32:
        case EBTTypeKind::UInt32:
        case EBTTypeKind::Int64:
        case EBTTypeKind::Enum:
            // An enumeration gets 0 whether or not a member has that number.
            return Engine::Value(int64_t{0});
        case EBTTypeKind::Float:
        case EBTTypeKind::Double:
            return Engine::Value(0.0);
        case EBTTypeKind::Vector2:
            return Engine::Value(glm::vec2(0.0f));
        case EBTTypeKind::Vector3:
            return Engine::Value(glm::vec3(0.0f));
        case EBTTypeKind::Vector4:
            return Engine::Value(glm::vec4(0.0f));
        case EBTTypeKind::Color:
            return Engine::Value(Engine::Color(0, 0, 0, 0));
        default:
            return Engine::Value();
    }
}

}  // namespace BT
