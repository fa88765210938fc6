#pragma once
// The parsed part of one placeholder, "{index,argWidth:spec}", handed to a converter.

#include <cstdint>

namespace Extend::Formatter {

struct FormatSpec {
    // Minimum field width; 0 when absent. Negative left-aligns, which only texts honour.
    int32_t argWidth = 0;
    // The format-spec character was '0': integer digits are filled with zeros instead of spaces.
    bool leadingZero = false;
    // Minimum number of integer digits: the count of spec characters before '.'.
    int32_t integerWidth = 0;
    // Number of fraction digits: the count of spec characters after '.'; 0 when absent.
    int32_t fractWidth = 0;
};

}  // namespace Extend::Formatter
