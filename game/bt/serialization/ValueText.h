#pragma once
// Text forms of variable values, as tree assets store them:
//   numbers      decimal text ("3", "0.5", "-1e-05")
//   bool         "True" / "False" (read in any letter case)
//   string       the text itself
//   vectors      "(1.5, -2.0)", "(x, y, z)", "(x, y, z, w)": written with one decimal, read with any
//   colour       "RGBA(1.000, 0.500, 0.000, 1.000)": written with three decimals, read with any
//   enumeration  the member name, or its number
// Blanks around numbers are allowed. Every other type has no text form.

#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"
#include "game/bt/serialization/BTType.h"

namespace BT {

enum class EValueParse {
    Ok,
    NoTextForm,  // the type cannot be read from text (a list, a class, an unknown type)
    BadText,     // the text does not read as the type: a content error
};

class ValueText {
public:
    ValueText() = delete;

    // On BadText, `error` says why ("'abc' is not a float").
    static EValueParse Parse(const BTType& type, std::string_view text, Engine::Value& out,
                             std::string& error);
    // The default text form; empty for a value that has none.
    static std::string Format(const BTType& type, const Engine::Value& value);
    // The type's zero value; none (monostate) for strings, lists and classes.
    static Engine::Value Zero(const BTType& type);
};

}  // namespace BT
