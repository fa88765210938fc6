#pragma once
// Errors the text formatter raises to its caller. Every other subsystem logs and carries on; the
// formatter is handed its format by code, so a broken format is a programming error and is thrown.

#include <stdexcept>
#include <string>

namespace Extend::Formatter {

// A lone '}' or a placeholder without its closing '}'.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A placeholder index outside 0 to 5; the message is the index in decimal.
class FormatIndexError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A placeholder refers to an argument whose type has no converter (an unfilled slot included).
class FormatCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A write position or result length outside the buffer it refers to.
class FormatRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

}  // namespace Extend::Formatter
