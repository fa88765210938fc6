/*
 * Turns parsed JSON into typed engine values, reporting problems through a bool result and an
 * error text rather than by throwing for a mismatched type. ParseText checks nesting depth and
 * then builds the JSON tree; ParseValue takes one field's description and its JSON, and hands a
 * single value, or each list element in turn, to ParseScalar. Vectors, colours and rectangles
 * given as arrays share ParseFloats. A false result with an empty error means the failure was
 * already reported, so callers must test the result and not the text.
 */
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/JsonDepth.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialization.h"
#include "engine/core/detail/ContentReader.h"

// Field values from content: numbers, texts, enums, vectors, colours, asset paths and lists of them.

namespace Engine {
using json = Json;

namespace detail {

// Keeps error messages short: a dump over 60 bytes becomes its first 57 plus three dots, 60 in
// total.
std::string DescribeJson(const json& j) {
    std::string s = j.dump();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

// The caller's buffer must hold maxCount floats. Entries past the array's length keep what the
// caller put there, which is how optional components get their defaults. On a non-number, earlier
// entries have already been overwritten.
bool ParseFloats(const json& j, float* out, size_t minCount, size_t maxCount, size_t& got) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    got = j.size();
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

}  // namespace detail

namespace {

using detail::ParseFloats;
std::string Describe(const json& j) { return detail::DescribeJson(j); }

// Returns 0 to 15, or -1 for a character that is not a hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseColor(const json& j, Color& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float c[4] = {1, 1, 1, 1};
        // Seven characters give three pairs and nine give four, so alpha stays 1 when omitted. In
        // "#FF8000", i = 1 reads characters 3 and 4, "80", giving 128 / 255, about 0.502.
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            const int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
            if (hi < 0 || lo < 0) return false;
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    float c[4] = {1, 1, 1, 1};
    size_t got = 0;
    // Array components are taken as they stand, neither divided by 255 nor clamped; three numbers
    // leave alpha at 1.
    if (!ParseFloats(j, c, 3, 4, got)) return false;
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

// Writes out only on success. The returns use the comma operator: the assignment runs first, then
// the value after the comma is returned.
bool ParseScalar(EValueKind kind, const EnumInfo* enumInfo, const std::string& assetKind, const json& j,
                 Value& out, std::string& error) {
    float f[4] = {0, 0, 0, 0};
    size_t got = 0;
    switch (kind) {
        case EValueKind::Bool:
            if (!j.is_boolean()) return error = "expected true or false, got " + Describe(j), false;
            out = Value(j.get<bool>());
            return true;
        case EValueKind::Int:
            // Must precede the next test, which also accepts unsigned numbers: 9223372036854775808
            // would otherwise be converted to an int64 that cannot hold it.
            if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
                return error = "integer out of range, got " + Describe(j), false;
            if (j.is_number_integer()) return out = Value(j.get<int64_t>()), true;
            if (j.is_number_float()) {
                // Only a whole number in the int64 range converts; casting any other is undefined.
                const double d = j.get<double>();
                // The upper bound is exclusive because 2^63 is itself one past the largest int64,
                // while -2^63 fits exactly. So 3.0 becomes 3, and 3.5 falls through to the error.
                if (d >= -0x1p63 && d < 0x1p63 && d == std::trunc(d))
                    return out = Value(static_cast<int64_t>(d)), true;
            }
            return error = "expected an integer, got " + Describe(j), false;
        case EValueKind::Float:
            if (!j.is_number()) return error = "expected a number, got " + Describe(j), false;
            out = Value(j.get<double>());
            return true;
        case EValueKind::String:
            if (!j.is_string()) return error = "expected a text, got " + Describe(j), false;
            out = Value(j.get<std::string>());
            return true;
        case EValueKind::Vec2:
            if (!ParseFloats(j, f, 2, 2, got)) return error = "expected [x, y], got " + Describe(j), false;
            out = Value(glm::vec2(f[0], f[1]));
            return true;
        case EValueKind::Vec3:
            // Two numbers are enough: z then keeps the 0 that f was initialised with.
            if (!ParseFloats(j, f, 2, 3, got)) return error = "expected [x, y, z], got " + Describe(j), false;
            out = Value(glm::vec3(f[0], f[1], f[2]));
            return true;
        case EValueKind::Vec4:
            if (!ParseFloats(j, f, 4, 4, got))
                return error = "expected [x, y, z, w], got " + Describe(j), false;
            out = Value(glm::vec4(f[0], f[1], f[2], f[3]));
            return true;
        case EValueKind::Color: {
            Color c;
            if (!ParseColor(j, c))
                return error = "expected a colour [r, g, b, a] or \"#RRGGBBAA\", got " + Describe(j), false;
            out = Value(c);
            return true;
        }
        case EValueKind::Rect:
            // Each key is confirmed before it is indexed, since indexing a const object by a
            // missing key is undefined. An object that fails here also fails the array form below
            // and gets its error.
            if (j.is_object() && j.contains("x") && j.contains("y") && j.contains("width") &&
                j.contains("height") && j["x"].is_number() && j["y"].is_number() && j["width"].is_number() &&
                j["height"].is_number()) {
                out = Value(Rect(j["x"].get<float>(), j["y"].get<float>(), j["width"].get<float>(),
                                 j["height"].get<float>()));
                return true;
            }
            if (!ParseFloats(j, f, 4, 4, got))
                return error = "expected a rectangle [x, y, width, height], got " + Describe(j), false;
            out = Value(Rect(f[0], f[1], f[2], f[3]));
            return true;
        case EValueKind::Enum:
            if (j.is_number_integer()) {
                // Without enumInfo there are no names to check against, so the integer is accepted
                // unchecked.
                if (enumInfo && !enumInfo->NameOf(j.get<int64_t>()))
                    return error = "no value " + Describe(j) + " in " + enumInfo->FullName, false;
                return out = Value(j.get<int64_t>()), true;
            }
            // A name can't be resolved without enumInfo, so such a string ends in the general
            // error below.
            if (j.is_string() && enumInfo) {
                if (const int64_t* v = enumInfo->Find(j.get<std::string>())) return out = Value(*v), true;
                return error = "no value " + Describe(j) + " in " + enumInfo->FullName, false;
            }
            return error = "expected an enumeration name or number, got " + Describe(j), false;
        case EValueKind::AssetRef: {
            // Null is a valid way to say "no asset" and yields a default Value.
            if (j.is_null()) return out = Value(), true;
            if (!j.is_string()) return error = "expected a resource path, got " + Describe(j), false;
            // A file that failed before was reported then, with the first field that named it.
            const bool known = Resources::HasFailed(assetKind, j.get<std::string>());
            auto asset = Resources::LoadByKind(assetKind, j.get<std::string>());
            // Fails silently on a repeat. The earlier failure state has to be read before the
            // load, which could otherwise make a first failure look like a repeat.
            if (!asset && known) return error.clear(), false;
            if (!asset) return error = "cannot load " + assetKind + " '" + j.get<std::string>() + "'", false;
            out = Value(RefValue{nullptr, asset});
            return true;
        }
        default:
            return error = std::string("cannot read a value of kind ") + ValueKindName(kind), false;
    }
}

}  // namespace

namespace Serialization {

// A list is all or nothing: the first bad item ends the parse and out keeps its old value. Items
// go straight to ParseScalar, which has no List case, so nested lists are rejected.
bool ParseValue(const FieldInfo& field, const json& j, Value& out, std::string& error) {
    if (field.Kind == EValueKind::List) {
        if (!j.is_array()) return error = "expected an array, got " + Describe(j), false;
        ValueList list;
        list.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            Value item;
            if (!ParseScalar(field.ElementKind, field.Enum, field.AssetType, j[i], item, error)) {
                // The zero-based index is added only to a real message; prefixing an empty one
                // would turn an already reported failure into a new report.
                if (!error.empty()) error.insert(0, "item " + std::to_string(i) + ": ");
                return false;
            }
            list.push_back(std::move(item));
        }
        out = Value(std::move(list));
        return true;
    }
    return ParseScalar(field.Kind, field.Enum, field.AssetType, j, out, error);
}

bool ParseText(std::string_view text, json& out, std::string& error) {
    // Looked at before parsing: a document too deep for the builder would overflow the stack in
    // the first copy or walk of it.
    if (!JsonDepth::Within(text, kMaxDepth)) {
        // A document refused for depth leaves out as JSON null, whereas a parse exception below
        // leaves its previous content, because the assignment never happens.
        out = json();
        error = JsonDepth::TooDeep(kMaxDepth);
        return false;
    }
    try {
        out = json::parse(text);
    } catch (const json::exception& e) {  // parse errors and numbers out of range
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace Serialization

}  // namespace Engine
