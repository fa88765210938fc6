#pragma once
// Spreadsheet cell conventions. A cell holding exactly "0" is the spreadsheet's mark for an empty
// cell, so list conversions treat it like an empty cell.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Assets::Config {

class ConfigParse {
public:
    ConfigParse() = delete;

    // True for an absent or empty text and for exactly "0".
    static bool StringIsNull(const char* str) { return !str || StringIsNull(std::string_view(str)); }
    static bool StringIsNull(std::string_view str) { return str.empty() || str == "0"; }

    // Every backslash-n pair, then every "/n", becomes a line break.
    static std::string ReplaceNewLineSymbol(std::string_view str);
    // Drops the first and the last character when the text starts with a double quote.
    static std::string DelQuotationMarks(std::string_view str);

    // Absent for an empty cell; otherwise the pieces between `factor`s, without an empty last one.
    static std::optional<std::vector<std::string>> ToStringList(std::string_view str, char factor = ',');
    // Empty for an empty cell; each non-empty piece as a decimal number. A piece that is not a
    // number throws std::invalid_argument, one out of range std::out_of_range.
    static std::vector<int32_t> ToIntList(std::string_view str, char factor = ',');
    static std::vector<uint32_t> ToUintList(std::string_view str, char factor = ',');
};

}  // namespace Assets::Config
