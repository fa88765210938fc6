/*
 * Loads a scene in three steps: read the text, parse it, then replace the loaded scenes with the
 * new one. LoadScene runs the steps in one call, while LoadSceneAsync only queues an operation
 * that Update carries through one stage per call. Both ways share ReadScene, ParseScene and
 * Replace, so they fail and log alike. The queue and the last error count live in one static
 * state.
 */
#include "engine/core/SceneManager.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

struct ManagerState {
    std::vector<std::shared_ptr<AsyncOperation>> Pending;
    // Written only by Replace once a scene is built, so a load refused before that leaves the
    // earlier count standing.
    int LastErrors = 0;
};

ManagerState& State() {
    static ManagerState s;
    return s;
}

const std::vector<std::string> kSceneExt{".scene.json"};

// The path is resolved again only to name the file in messages; the text to parse is already in
// hand.
bool ParseScene(const std::string& name, const std::string& text, Json& out, std::string& file) {
    auto path = Resources::Resolve("Scenes/" + name, kSceneExt);
    file = path ? path->string() : "Scenes/" + name + ".scene.json";
    std::string error;
    if (!Serialization::ParseText(text, out, error)) {
        Log::Error(file + ": not valid JSON (" + error + ")");
        return false;
    }
    return true;
}

bool ReadScene(const std::string& name, std::string& text) {
    auto loaded = Resources::LoadText("Scenes/" + name, kSceneExt);
    if (!loaded) {
        Log::Error("scene not found: '" + name + "' (Scenes/" + name + ".scene.json)");
        return false;
    }
    text = std::move(*loaded);
    return true;
}

bool Replace(const std::string& name, const Json& scene, const std::string& file) {
    // Checked before anything is unloaded, so a malformed scene leaves the old ones in place.
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        Log::Error(file + ": a scene file must be an object with an \"objects\" array");
        return false;
    }
    // Everything but the keep-alive scene goes first, so its OnDestroyed hooks run before the
    // new objects exist.
    std::vector<Scene*> old;
    // The scenes are gathered first and unloaded in a second loop, so the walk over
    // World::Scenes() is over before the unloading starts.
    for (const auto& s : World::Scenes())
        if (!s->IsPersistent()) old.push_back(s.get());
    for (Scene* s : old) World::UnloadScene(*s);
    Scene& fresh = World::CreateScene(name);
    // SceneObject::Create adds parentless objects to the active scene, so the fresh one has to be
    // active before the build.
    World::SetActiveScene(fresh);
    bool fatal = false;
    State().LastErrors = Serialization::BuildScene(scene, file, fatal);
    // By now the old scenes are gone, so a fatal build error does not bring them back.
    return !fatal;
}

}  // namespace

bool SceneManager::LoadScene(const std::string& name) {
    std::string text, file;
    Json scene;
    if (!ReadScene(name, text) || !ParseScene(name, text, scene, file)) return false;
    return Replace(name, scene, file);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->_scene = name;
    State().Pending.push_back(op);
    return op;
}

// A load that succeeds takes four calls: read (0.3), parse (0.6), build (0.9), done (1.0). A
// failed read or parse ends it in that same call, and the next request starts on the following
// one.
void SceneManager::Update() {
    auto& pending = State().Pending;
    if (pending.empty()) return;
    // One load at a time, in request order; each takes a few frames.
    std::shared_ptr<AsyncOperation> op = pending.front();
    switch (op->_stage) {
        case 0:
            op->_stage = 1;
            if (!ReadScene(op->_scene, op->_text)) {
                op->_failed = true;
                op->_done = true;
                op->_progress = 1.0f;
                break;
            }
            op->_progress = 0.3f;
            break;
        case 1: {
            Json scene;
            std::string file;
            op->_stage = 2;
            if (!ParseScene(op->_scene, op->_text, scene, file)) {
                op->_failed = true;
                op->_done = true;
                op->_progress = 1.0f;
                break;
            }
            op->_text.clear();
            // The step is kept by the operation itself, so it points back at it without owning it:
            // a shared pointer here would be a cycle, and a run that ends mid-load would leak both.
            op->_build = [self = op.get(), scene = std::move(scene), file]() mutable {
                // A failed build sets only the failed flag here; the operation still becomes done
                // on the next call, through the default case.
                if (!Replace(self->_scene, scene, file)) self->_failed = true;
            };
            op->_progress = 0.6f;
            break;
        }
        case 2:
            op->_stage = 3;
            op->_build();
            // Dropping the step frees the parsed scene it captured, which a caller holding the
            // operation would otherwise keep in memory.
            op->_build = nullptr;
            op->_progress = 0.9f;
            break;
        default:
            op->_progress = 1.0f;
            op->_done = true;
            break;
    }
    // New requests are appended at the back, so one made during the build leaves this operation at
    // the front.
    if (op->_done) pending.erase(pending.begin());
}

int SceneManager::LastErrorCount() { return State().LastErrors; }

const std::string& SceneManager::ActiveSceneName() { return World::ActiveScene().Name(); }

bool SceneManager::Exists(const std::string& name) {
    return Resources::Resolve("Scenes/" + name, kSceneExt).has_value();
}

}  // namespace Engine
