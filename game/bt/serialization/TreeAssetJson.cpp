/*
 * Converts tree and global variable assets between JSON text and their records. Reading rejects
 * text that nests too deeply or does not parse, then walks the JSON with a Reader that logs and
 * counts each problem and carries on where it can. An asset is handed out only when that count is
 * still zero, so one attempt can report several mistakes and no half-read asset escapes. Writing
 * builds the same layout in insertion order, and the loaders registered at the end feed file
 * contents into the reading half.
 */
#include "game/bt/serialization/TreeAssetJson.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonDepth.h"
#include "engine/core/Resources.h"
#include "engine/core/SafeFile.h"
#include "game/bt/BTDebug.h"

namespace BT {
namespace {

using Json = nlohmann::ordered_json;

// Collects the content errors of one asset. Its methods fill the records as far as they can, and
// the caller decides from Errors() at the end whether the result may be used.
class Reader {
public:
    explicit Reader(const std::string& file) : _file(file) {}

    void Error(const std::string& field, const std::string& what) {
        ++_errors;
        BTDebug::LogError("[BTLoader] " + _file + ": " + field + ": " + what);
    }
    int Errors() const { return _errors; }

    // Returns false only when the value is not an object. An unknown key is counted as an error
    // but still gives true, so the caller goes on to check the remaining fields of that object.
    bool CheckKeys(const Json& obj, const std::string& where, std::initializer_list<const char*> allowed) {
        if (!obj.is_object()) {
            Error(where, "expected an object");
            return false;
        }
        for (const auto& [key, _] : obj.items()) {
            bool known = false;
            for (const char* a : allowed) known = known || key == a;
            if (known) continue;
            std::string field = where;
            field += '.';
            field += key;
            Error(field, "unknown key");
        }
        return true;
    }

    // An absent key leaves `out` at its default and is no error; a key that must be present needs
    // its own check by the caller.
    void String(const Json& obj, const char* key, const std::string& where, std::string& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (it->is_string())
            out = it->get<std::string>();
        else
            Error(where + "." + key, "expected a string");
    }

    // The JSON parser stores a non-negative integer as unsigned, so -1 and 1.0 fail the type test.
    // The value is compared as 64 bits before narrowing: 4294967295 is accepted, while 4294967296
    // is an error instead of wrapping to 0.
    bool Id(const Json& obj, const char* key, const std::string& where, uint32_t& out, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Error(where + "." + key, "missing");
            return !required;
        }
        if (it->is_number_unsigned() && it->get<uint64_t>() <= 0xFFFFFFFFull) {
            out = static_cast<uint32_t>(it->get<uint64_t>());
            return true;
        }
        Error(where + "." + key, "expected an unsigned 32-bit integer");
        return false;
    }

    void Variables(const Json& obj, const char* key, const std::string& where,
                   std::vector<VariableInfo>& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_array()) {
            Error(where + "." + key, "expected an array");
            return;
        }
        out.reserve(it->size());
        for (size_t i = 0; i < it->size(); ++i) {
            const std::string at = where + "." + key + "[" + std::to_string(i) + "]";
            const Json& rec = (*it)[i];
            // Skipping a broken record does not lose it silently, since the counted error rejects
            // the whole asset. The index in later messages still matches the position in the file.
            if (!CheckKeys(rec, at, {"mName", "mValueStr", "mValueTypeStr"})) continue;
            VariableInfo v;
            String(rec, "mName", at, v.mName);
            String(rec, "mValueStr", at, v.mValueStr);
            String(rec, "mValueTypeStr", at, v.mValueTypeStr);
            out.push_back(std::move(v));
        }
    }

    void Position(const Json& obj, const std::string& where, glm::vec2& out) {
        auto it = obj.find("mPosition");
        if (it == obj.end()) return;
        // A coordinate no float can hold would be written back as null, and the asset would then
        // no longer load.
        const auto fits = [](const Json& v) {
            // Compared as a double, before narrowing: 1e39 is a valid double but lies above the
            // float limit of about 3.4e38.
            return v.is_number() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
        };
        // The size test comes first, so the two elements are indexed only when both exist.
        if (it->is_array() && it->size() == 2 && fits((*it)[0]) && fits((*it)[1])) {
            out = glm::vec2((*it)[0].get<float>(), (*it)[1].get<float>());
            return;
        }
        Error(where + ".mPosition", "expected [x, y] within the range of a float");
    }

private:
    // A reference, so the file name must outlive the Reader.
    const std::string& _file;
    int _errors = 0;
};

bool ParseJson(std::string_view text, const std::string& file, Json& out) {
    // Checked on the raw text, so input nested too deeply is never built into a Json value.
    if (!Engine::JsonDepth::Within(text, Engine::JsonDepth::kMaxContentDepth)) {
        BTDebug::LogError("[BTLoader] " + file + ": not valid JSON: " + Engine::JsonDepth::TooDeep());
        return false;
    }
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::exception& e) {  // parse errors and numbers out of range
        BTDebug::LogError("[BTLoader] " + file + ": not valid JSON: " + e.what());
        return false;
    }
}

Json VariablesJson(const std::vector<VariableInfo>& list) {
    // Starts as an array because a default Json is null: an empty list must come out as [], which
    // Variables() accepts, and not as null, which it rejects.
    Json out = Json::array();
    for (const VariableInfo& v : list)
        out.push_back(
            Json{{"mName", v.mName}, {"mValueStr", v.mValueStr}, {"mValueTypeStr", v.mValueTypeStr}});
    return out;
}

// A failed read gives empty text, which ParseJson then rejects as invalid JSON, so the load ends
// in nullptr with a logged error.
std::string ReadFile(const std::filesystem::path& path) {
    std::string text;
    std::string error;
    // A FIFO or an endless device reads as nothing; the caller reports an empty or broken tree.
    if (!Engine::SafeFile::ReadAll(path, text, error, Engine::SafeFile::kMaxContentBytes)) text.clear();
    return text;
}

}  // namespace

// Stops early only when the text does not parse or the root is not an object. An empty object is a
// valid tree without nodes. Ids, parents and type names are checked for form only; matching them
// up is left to the preparation in DeserializeTool.
std::shared_ptr<TreeInfo> TreeAssetJson::Read(std::string_view text, const std::string& file) {
    Json root;
    if (!ParseJson(text, file, root)) return nullptr;
    Reader r(file);
    if (!r.CheckKeys(root, "tree", {"Description", "Variables", "NodeList"})) return nullptr;
    auto tree = std::make_shared<TreeInfo>();
    r.String(root, "Description", "Description", tree->Description);
    r.Variables(root, "Variables", "tree", tree->Variables);
    if (auto it = root.find("NodeList"); it != root.end()) {
        if (!it->is_array()) {
            r.Error("NodeList", "expected an array");
        } else {
            tree->NodeList.reserve(it->size());
            for (size_t i = 0; i < it->size(); ++i) {
                const std::string at = "NodeList[" + std::to_string(i) + "]";
                const Json& rec = (*it)[i];
                if (!r.CheckKeys(rec, at,
                                 {"mID", "mName", "mPosition", "mParentID", "mNodeTypeStr", "NodeFields"}))
                    continue;
                TreeNodeInfo n;
                // The result can be ignored here, because a missing or bad id has already raised
                // the error count.
                r.Id(rec, "mID", at, n.mID, true);
                r.String(rec, "mName", at, n.mName);
                r.Position(rec, at, n.mPosition);
                r.Id(rec, "mParentID", at, n.mParentID, false);
                // String() accepts an absent key, so the required one is tested separately.
                if (!rec.contains("mNodeTypeStr")) r.Error(at + ".mNodeTypeStr", "missing");
                r.String(rec, "mNodeTypeStr", at, n.mNodeTypeStr);
                r.Variables(rec, "NodeFields", at, n.NodeFields);
                tree->NodeList.push_back(std::move(n));
            }
        }
    }
    // A single error anywhere discards the whole tree.
    return r.Errors() == 0 ? tree : nullptr;
}

std::shared_ptr<GlobalBlackboardAsset> TreeAssetJson::ReadGlobal(std::string_view text,
                                                                 const std::string& file) {
    Json root;
    if (!ParseJson(text, file, root)) return nullptr;
    Reader r(file);
    if (!r.CheckKeys(root, "asset", {"Variables"})) return nullptr;
    auto asset = std::make_shared<GlobalBlackboardAsset>();
    r.Variables(root, "Variables", "asset", asset->Variables);
    return r.Errors() == 0 ? asset : nullptr;
}

// Coordinates are widened to double, so a float 0.1 is written as 0.10000000149011612 and narrows
// back to the same float on reading. Strings must be valid UTF-8, otherwise dump throws.
std::string TreeAssetJson::Write(const TreeInfo& tree) {
    Json nodes = Json::array();
    for (const TreeNodeInfo& n : tree.NodeList)
        nodes.push_back(Json{{"mID", n.mID},
                             {"mName", n.mName},
                             {"mPosition", Json::array({n.mPosition.x, n.mPosition.y})},
                             {"mParentID", n.mParentID},
                             {"mNodeTypeStr", n.mNodeTypeStr},
                             {"NodeFields", VariablesJson(n.NodeFields)}});
    Json root{
        {"Description", tree.Description}, {"Variables", VariablesJson(tree.Variables)}, {"NodeList", nodes}};
    return root.dump(2) + "\n";
}

std::string TreeAssetJson::WriteGlobal(const GlobalBlackboardAsset& asset) {
    return Json{{"Variables", VariablesJson(asset.Variables)}}.dump(2) + "\n";
}

// The loaders use only the path they are given and read the file themselves. The temporary file
// name lives until Read or ReadGlobal returns, which is as long as their Reader refers to it.
void TreeAssetJson::RegisterLoaders() {
    Engine::Resources::RegisterLoader<TreeInfo>(
        {".tree.json"},
        [](const std::filesystem::path& file, std::string_view) -> std::shared_ptr<Engine::Asset> {
            return Read(ReadFile(file), file.string());
        });
    Engine::Resources::RegisterLoader<GlobalBlackboardAsset>(
        {".json"}, [](const std::filesystem::path& file, std::string_view) -> std::shared_ptr<Engine::Asset> {
            return ReadGlobal(ReadFile(file), file.string());
        });
}

}  // namespace BT
