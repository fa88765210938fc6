/*
 * Turns raw spreadsheet cell text into clean strings and lists. The list conversions first rule
 * out cells that stand for no value, then leave splitting and number parsing to CommonFunction.
 */
#include "game/config/ConfigParse.h"

#include "game/core/CommonFunction.h"

namespace Assets::Config {
namespace {

// `from` must not be empty: it would match at each position while the text keeps growing, and the
// loop would not end.
void ReplaceAll(std::string& text, std::string_view from, char to) {
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), 1, to);
        ++at;
    }
}

}  // namespace

std::string ConfigParse::ReplaceNewLineSymbol(std::string_view str) {
    std::string text(str);
    ReplaceAll(text, "\\n", '\n');
    ReplaceAll(text, "/n", '\n');
    return text;
}

std::string ConfigParse::DelQuotationMarks(std::string_view str) {
    if (str.empty() || str.front() != '"') return std::string(str);
    // A lone quote is both the first and the last character.
    if (str.size() < 2) return {};
    // A quoted abc has 5 characters; 5 - 2 = 3 are kept from index 1.
    return std::string(str.substr(1, str.size() - 2));
}

std::optional<std::vector<std::string>> ConfigParse::ToStringList(std::string_view str, char factor) {
    if (StringIsNull(str)) return std::nullopt;
    return GameLogic::CommonFunction::ToStringList(str, factor);
}

std::vector<int32_t> ConfigParse::ToIntList(std::string_view str, char factor) {
    // Without this test "0" would parse as the list {0}; "0," still does.
    if (StringIsNull(str)) return {};
    return GameLogic::CommonFunction::ToIntList(str, factor);
}

std::vector<uint32_t> ConfigParse::ToUintList(std::string_view str, char factor) {
    if (StringIsNull(str)) return {};
    return GameLogic::CommonFunction::ToUintList(str, factor);
}

}  // namespace Assets::Config
