#pragma once
// Scenes and templates as JSON, and cloning. An object record is
//   {"name", "active", "layer", "tag", "transform": {"type"?, "position", "rotation", "scale", ...},
//    "components": [{"type": "Full.Name", "enabled"?, "fields": {...}}], "children": [...]}
// or an instance of a template: {"template": "Prefabs/X", "name"?, "active"?, "transform"?,
//    "overrides": [{"path": "child/sub", "type": "Full.Name", "fields": {...}}], "children"?: [...]}.
// A reference field holds {"ref": "path/from/root"} (empty path: the root), resolved after the
// whole tree is built; an asset field holds a resource path. Every content error names the file,
// the object path and the field.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

// Content keeps the order its author wrote fields in.
using Json = nlohmann::ordered_json;

// A template ("prefab"): an object tree kept as parsed content, built anew on each Instantiate.
class TemplateAsset : public Asset {
public:
    TemplateAsset(Json root, std::string file) : _root(std::move(root)), _file(std::move(file)) {}
    const Json& Root() const { return _root; }
    const std::string& File() const { return _file; }
    static const char* AssetTypeName() { return "Template"; }

private:
    Json _root;
    std::string _file;
};

// Registers the Template loader (".prefab.json") and the engine's core classes.
void RegisterCoreTypes();

// Clones a live object with its children and components; references into the clone are re-pointed
// to the clone, references outside it are kept. The clone's root is named "<name>(Clone)".
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
SceneObject* Instantiate(const TemplateAsset& asset, Transform* parent = nullptr);
// Loads the template at a resource path and instantiates it; nullptr (logged) when it fails.
SceneObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& componentOfOriginal,
                                                        Transform* parent = nullptr) {
    SceneObject* clone = Instantiate(componentOfOriginal.GetSceneObject(), parent);
    return clone ? clone->template GetComponent<T>() : nullptr;
}

namespace Serialization {

// Parses content text. False, with `error` set, for text that is not JSON or that nests deeper
// than kMaxDepth arrays and objects: copying, comparing and printing JSON recurse once per level,
// so a file of many thousand brackets would otherwise overflow the stack.
constexpr int kMaxDepth = 512;
bool ParseText(std::string_view text, Json& out, std::string& error);
// Builds the objects of a scene file's "objects" array as roots of the active scene. Returns the
// number of content errors (each logged); `fatal` is set when the file could not be used at all.
int BuildScene(const Json& scene, const std::string& file, bool& fatal);
// Parses a field value from JSON for `field`; on failure sets `error` and returns false. An empty
// `error` means the fault was reported already (an asset file that failed before): skip the field.
bool ParseValue(const FieldInfo& field, const Json& json, Value& out, std::string& error);

}  // namespace Serialization

}  // namespace Engine
