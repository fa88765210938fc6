// --validate: loads every piece of content the game ships and counts every problem reported.
// A problem is any error line logged while loading, so content errors found by any loader count,
// each already naming its file and field.

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/ValidateChecks.h"
#include "app/ValidateViews.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"
#include "game/bt/BTTreeManager.h"
#include "game/config/ConfigManger.h"

namespace Gobble {
namespace {
namespace fs = std::filesystem;

// Resource paths ("Prefabs/Enemy/Shark") of every file under `folder` whose name ends in `suffix`.
std::vector<std::string> ResourcesUnder(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> out;
    const fs::path root = Engine::Resources::Root();
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string rel = fs::relative(it->path(), root, ec).generic_string();
        if (rel.size() <= suffix.size() ||
            rel.compare(rel.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        out.push_back(rel.substr(0, rel.size() - suffix.size()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

int Boot::Validate() {
    if (!_validateLog) _validateLog = std::make_unique<Engine::LogCapture>();
    const Engine::LogCapture& capture = *_validateLog;
    int checked = 0;

    try {
        ConfigManger::Instance().Initialize();  // level table and localization tables
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("validate: the level table did not load: ") + e.what());
    }
    ++checked;
    // While the localization tables are loaded (clearing the world below drops them).
    checked += ValidateViews::LocalizedIds();
    checked += ValidateViews::ViewBindings();

    for (const std::string& path : ResourcesUnder("Prefabs", ".prefab.json")) {
        if (Engine::SceneObject* obj = Engine::Instantiate(path)) Engine::SceneObject::Destroy(obj);
        Engine::World::ProcessDestroyQueue();
        ++checked;
    }
    for (const std::string& path : ResourcesUnder("Trees", ".tree.json")) {
        if (!BT::BTTreeManager::Instance().CreateTree(path))
            Engine::Log::Error("validate: tree '" + path + "' could not be built");
        ++checked;
    }
    for (const std::string& path : ResourcesUnder("Anim", ".controller.json")) {
        Engine::Resources::Load<Engine::AnimatorController>(path);
        ++checked;
    }
    // The level table's scenes are loaded once, by the level checks below.
    const std::set<std::string, std::less<>> levelScenes = ValidateChecks::LevelSceneNames();
    for (const std::string& path : ResourcesUnder("Scenes", ".scene.json")) {
        const std::string scene = path.substr(std::string("Scenes/").size());
        if (levelScenes.count(scene) != 0) continue;
        Engine::SceneManager::LoadScene(scene);
        ++checked;
    }
    Engine::World::Clear();
    checked += ValidateViews::Views();
    checked += ValidateViews::Effects();
    checked += ValidateChecks::LevelTable();
    checked += ValidateChecks::Seas();
    checked += ValidateChecks::LevelScenes();
    checked += ValidateChecks::FormatTexts();
    checked += ValidateChecks::Languages();
    checked += ValidateChecks::MediaFiles();
    Engine::World::Clear();

    // Problems are the distinct error lines; a fault met on every object that shares it is one.
    const std::vector<std::string> errors = capture.Errors();
    const size_t problems = std::set<std::string>(errors.begin(), errors.end()).size();
    if (problems == 0) {
        Engine::Log::Info("validate: " + std::to_string(checked) + " assets, no problems");
        return 0;
    }
    std::string summary =
        "validate: " + std::to_string(problems) + " problem(s) in " + std::to_string(checked) + " assets";
    if (errors.size() > problems)
        summary += " (" + std::to_string(errors.size() - problems) + " repeated lines not shown)";
    Engine::Log::Error(summary);
    return 1;
}

}  // namespace Gobble
