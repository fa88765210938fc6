/*
 * Registers the base component types and the loader that turns a .prefab.json file into a
 * TemplateAsset. The loader reads, parses and checks the root in turn; a failure at any of these
 * steps logs one error and yields null.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SafeFile.h"
#include "engine/core/Serialization.h"

namespace Engine {
using json = Json;

void RegisterCoreTypes() {
    TypeRegistry::Register<Component>("Engine.Component");
    TypeRegistry::Register<Transform, Component>("Engine.Transform");
    Resources::RegisterLoader<TemplateAsset>(
        {".prefab.json"}, [](const std::filesystem::path& file, std::string_view) -> std::shared_ptr<Asset> {
            std::string text;
            std::string error;
            if (!SafeFile::ReadAll(file, text, error, SafeFile::kMaxContentBytes)) {
                Log::Error("Resources: " + error);
                return nullptr;
            }
            json root;
            if (!Serialization::ParseText(text, root, error)) {
                Log::Error(file.string() + ": not valid JSON (" + error + ")");
                return nullptr;
            }
            // Valid JSON need not be an object: [1, 2] parses but is refused here.
            if (!root.is_object()) {
                Log::Error(file.string() + ": a template must be one object record");
                return nullptr;
            }
            // The parsed tree is moved into the asset, so root must not be read afterwards.
            return std::make_shared<TemplateAsset>(std::move(root), file.string());
        });
}

}  // namespace Engine
