#pragma once
// Restores a table from its resource: a JSON object naming the table class and listing its rows,
//   {"type": "Assets.Config.LevelDataConfig",
//    "rows": [{"ID": 1, "SceneName": "Level1", "PlayerInitWeight": 1}, ...]}
// Rows are added in file order (the first row of a key wins), then the table's post-processing
// runs. Every row must hold exactly its class's fields with values of their types. A problem
// throws ConfigLoadError naming the file and, for a bad row, the row's position and id.

#include <cstdint>
#include <istream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "game/config/ConfigConst.h"
#include "game/config/ConfigFields.h"

namespace Assets::Config {

class ConfigLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The resource holds a table of another class.
class ConfigCastError : public ConfigLoadError {
public:
    using ConfigLoadError::ConfigLoadError;
};

namespace ConfigLoadDetail {

// The rows array of a table document; throws when the text is no table of class `tableName`.
const nlohmann::json& Rows(const nlohmann::json& document, const std::string& file,
                           std::string_view tableName);
nlohmann::json Parse(std::string_view text, const std::string& file);
// "row 2 (ID 7)", the ID shown when the record has a readable one.
std::string RowLabel(const nlohmann::json& record, size_t index);
[[noreturn]] void RowError(const std::string& file, const nlohmann::json& record, size_t index,
                           const std::string& problem);
// Checks the cell and stores it; false when it does not hold a value of the member's type.
bool ReadCell(const nlohmann::json& cell, uint32_t& out);
bool ReadCell(const nlohmann::json& cell, int32_t& out);
bool ReadCell(const nlohmann::json& cell, float& out);
bool ReadCell(const nlohmann::json& cell, bool& out);
bool ReadCell(const nlohmann::json& cell, std::string& out);
const char* TypeLabel(const uint32_t*);
const char* TypeLabel(const int32_t*);
const char* TypeLabel(const float*);
const char* TypeLabel(const bool*);
const char* TypeLabel(const std::string*);
std::string Shown(const nlohmann::json& cell);

template <class F>
void ReadRow(const nlohmann::json& record, F& row, const std::string& file, size_t index) {
    if (!record.is_object()) RowError(file, record, index, "a row is an object of fields");
    const auto& entries = F::Fields().Entries();
    for (const auto& entry : entries) {
        const auto it = record.find(std::string(entry.Name));
        if (it == record.end() && entry.Optional) continue;
        if (it == record.end())
            RowError(file, record, index, "missing field \"" + std::string(entry.Name) + "\"");
        std::visit(
            [&](auto member) {
                auto& target = row.*member;
                if (!ReadCell(*it, target))
                    RowError(file, record, index,
                             "field \"" + std::string(entry.Name) + "\" must be " + TypeLabel(&target) +
                                 ", not " + Shown(*it));
            },
            entry.Target);
    }
    for (const auto& [key, value] : record.items()) {
        bool known = false;
        for (const auto& entry : entries) known = known || entry.Name == key;
        if (!known) RowError(file, record, index, "unknown field \"" + key + "\"");
    }
}

}  // namespace ConfigLoadDetail

class ConfigLoadTool {
public:
    ConfigLoadTool() = delete;

    // The resource path of the table whose rows are of class F: "Config/LevelData".
    template <class F>
    static std::string ResourcePath() {
        std::string_view name = F::FullName;
        if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
        std::string path(ConfigConst::ConfigLoadPath);
        path.replace(path.find("{0}"), 3, name);
        return path;
    }

    // T: the table class, F: its row class. Throws ConfigLoadError when the resource is missing or
    // malformed; a table can't be half-loaded.
    template <class T, class F>
    static std::unique_ptr<T> LoadConfig() {
        const std::string path = ResourcePath<F>();
        const std::string file = path + ".json";
        return FromText<T, F>(LoadResourceText(path, file), file);
    }

    // From an open stream, which is closed (released) after reading; no stream, no table.
    template <class T, class F>
    static std::unique_ptr<T> LoadConfig(std::unique_ptr<std::istream> stream,
                                         const std::string& file = "stream") {
        if (!stream) return nullptr;
        std::string text = ReadAll(*stream);
        stream.reset();
        return FromText<T, F>(text, file);
    }

    template <class T, class F>
    static std::unique_ptr<T> FromText(std::string_view text, const std::string& file) {
        const nlohmann::json document = ConfigLoadDetail::Parse(text, file);
        const nlohmann::json& rows = ConfigLoadDetail::Rows(document, file, T::FullName);
        auto table = std::make_unique<T>();
        size_t index = 0;
        for (const auto& record : rows) {
            auto row = std::make_unique<F>();
            ConfigLoadDetail::ReadRow(record, *row, file, ++index);
            table->AddData(std::move(row));
        }
        table->DeserializeDataMember();
        return table;
    }

private:
    static std::string LoadResourceText(const std::string& path, const std::string& file);
    static std::string ReadAll(std::istream& in);
};

}  // namespace Assets::Config
