/*
 * Turns the text of a table resource into checked JSON and single cells into typed fields. Text
 * from LoadResourceText or ReadAll can go to Parse, whose document Rows checks and opens up. The
 * ReadCell overloads then convert by the type of the target. Document problems are thrown as
 * exceptions naming the file, while a bad cell just returns false, with TypeLabel, Shown and
 * RowError there to word the message.
 */
#include "game/config/ConfigLoadTool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/JsonDepth.h"
#include "engine/core/Resources.h"

namespace Assets::Config {
namespace ConfigLoadDetail {

nlohmann::json Parse(std::string_view text, const std::string& file) {
    // Printing a cell in an error recurses once per nesting level; tables are two levels deep.
    // Looked at before parsing: a document too deep to print is also too deep to copy or free.
    constexpr int kMaxDepth = 64;
    if (!Engine::JsonDepth::Within(text, kMaxDepth))
        throw ConfigLoadError(file + ": not valid JSON (nested deeper than " + std::to_string(kMaxDepth) +
                              " levels)");
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // parse errors and numbers out of range
        throw ConfigLoadError(file + ": not valid JSON (" + e.what() + ")");
    }
}

const nlohmann::json& Rows(const nlohmann::json& document, const std::string& file,
                           std::string_view tableName) {
    // The order counts: operator[] on a const document must not be given a missing key, so
    // contains comes before each access.
    if (!document.is_object() || !document.contains("type") || !document["type"].is_string() ||
        !document.contains("rows") || !document["rows"].is_array())
        throw ConfigLoadError(file + ": a table is an object with a \"type\" text and a \"rows\" array");
    const auto& type = document["type"].get_ref<const std::string&>();
    if (type != tableName)
        throw ConfigCastError(file + ": the table is \"" + type + "\", not \"" + std::string(tableName) +
                              "\"");
    // A reference into the document, which has to outlive its use.
    return document["rows"];
}

std::string RowLabel(const nlohmann::json& record, size_t index) {
    std::string label = "row " + std::to_string(index);
    if (record.is_object()) {
        const auto id = record.find("ID");
        // Gives for example "row 3 (ID 1003)"; without an integer ID the index stands alone.
        if (id != record.end() && id->is_number_integer()) label += " (ID " + id->dump() + ")";
    }
    return label;
}

void RowError(const std::string& file, const nlohmann::json& record, size_t index,
              const std::string& problem) {
    throw ConfigLoadError(file + ": " + RowLabel(record, index) + ": " + problem);
}

bool ReadCell(const nlohmann::json& cell, uint32_t& out) {
    // The JSON parser stores non-negative integers as unsigned, so -1 and 3.0 are both refused
    // here.
    if (!cell.is_number_unsigned()) return false;
    const auto v = cell.get<uint64_t>();
    if (v > std::numeric_limits<uint32_t>::max()) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

bool ReadCell(const nlohmann::json& cell, int32_t& out) {
    if (!cell.is_number_integer()) return false;
    // Large values must be compared as unsigned: 18446744073709551615 read as int64_t would turn
    // into -1 and pass the range check.
    if (cell.is_number_unsigned()) {
        const auto v = cell.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    const auto v = cell.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool ReadCell(const nlohmann::json& cell, float& out) {
    if (!cell.is_number()) return false;
    const auto v = cell.get<double>();
    // Written as a negated "<=" so that NaN fails as well; 1e39 is refused as beyond the float
    // range.
    if (!(std::abs(v) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(v);
    return true;
}

bool ReadCell(const nlohmann::json& cell, bool& out) {
    if (!cell.is_boolean()) return false;
    out = cell.get<bool>();
    return true;
}

bool ReadCell(const nlohmann::json& cell, std::string& out) {
    if (!cell.is_string()) return false;
    out = cell.get<std::string>();
    return true;
}

// The overload is chosen by the pointer's type alone; the pointer itself is not read.
const char* TypeLabel(const uint32_t*) { return "an unsigned 32-bit integer"; }
const char* TypeLabel(const int32_t*) { return "a signed 32-bit integer"; }
const char* TypeLabel(const float*) { return "a number"; }
const char* TypeLabel(const bool*) { return "true or false"; }
const char* TypeLabel(const std::string*) { return "a text"; }

std::string Shown(const nlohmann::json& cell) {
    // Invalid UTF-8 is replaced, since dump would otherwise throw while an error message is being
    // built.
    std::string text = cell.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    constexpr size_t kMax = 40;
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

}  // namespace ConfigLoadDetail

std::string ConfigLoadTool::LoadResourceText(const std::string& path, const std::string& file) {
    auto text = Engine::Resources::LoadText(path, {".json"});
    if (!text) throw ConfigLoadError(file + ": table resource not found");
    return std::move(*text);
}

std::string ConfigLoadTool::ReadAll(std::istream& in) {
    std::ostringstream text;
    // Reads from the current position to the end; an empty stream gives an empty string.
    text << in.rdbuf();
    return text.str();
}

}  // namespace Assets::Config
