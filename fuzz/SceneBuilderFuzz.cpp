// Fuzzes the scene and template builder: input bytes are loaded as a scene file the way the game
// loads one (read, parse, build) and, when they are no JSON scene text, read as CBOR and built
// directly, which reaches odd structures sooner. Besides a test component with fields of every
// value kind, every engine and game class is registered (spawners, growth layers, the goal,
// creatures, colliders), and the game's own content lies under the asset root, so seeds copied
// from the shipped levels build their real templates, trees and controllers. The built objects are
// then cloned and run for a frame, so a half-set field or a dangling reference shows up as a crash.
// Templates also come from fuzz/assets, one of which instantiates itself.
//
// Promises checked: nothing crashes; every error line names a file; the returned error count is
// never above the number of error lines.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "fuzz/FuzzSupport.h"
#include "game/main/GameTypes.h"

namespace {

using namespace Engine;

enum class EFuzzMood { Calm = 0, Angry = 3, Sleepy = -7 };

struct FuzzParts : Component {
    bool Flag = false;
    int Count = 0;
    uint8_t Small = 0;
    int64_t Wide = 0;
    float Speed = 0;
    double Precise = 0;
    std::string Label;
    glm::vec2 Offset{0};
    glm::vec3 Target{0};
    glm::vec4 Weights{0};
    Color Tint;
    Rect Area;
    EFuzzMood Mood = EFuzzMood::Calm;
    std::vector<int> Counts;
    std::vector<float> Speeds;
    std::vector<std::string> Labels;
    std::vector<glm::vec3> Points;
    std::vector<EFuzzMood> Moods;
    Handle<SceneObject> Other;
    Handle<FuzzParts> Peer;
    Handle<Transform> Anchor;
    std::vector<Handle<FuzzParts>> Peers;
    std::shared_ptr<TemplateAsset> Spawn;
    std::vector<std::shared_ptr<TemplateAsset>> Spawns;
    int Frames = 0;

    int Level() const { return _level; }
    // A property with a side effect: its value is checked where it is set.
    void SetLevel(int level) {
        if (level < 0 || level > 100) level = 0;
        _level = level;
        Counts.resize(static_cast<size_t>(_level) % 4);
    }

    void OnStart() override { Touch(); }
    void OnFrame() override {
        ++Frames;
        Touch();
    }
    void OnDestroyed() override { Touch(); }

private:
    // Reads every reference so a stale one is caught by the sanitizers.
    void Touch() {
        volatile size_t sum = Label.size() + Labels.size();
        if (SceneObject* o = Other.Get()) sum = sum + o->Name().size();
        if (FuzzParts* p = Peer.Get()) sum = sum + static_cast<size_t>(p->Count);
        if (Transform* t = Anchor.Get()) sum = sum + t->Children().size();
        for (const auto& h : Peers)
            if (FuzzParts* p = h.Get()) sum = sum + p->Label.size();
        if (Spawn) sum = sum + Spawn->File().size();
        for (const auto& s : Spawns)
            if (s) sum = sum + s->File().size();
        (void)sum;
    }
    int _level = 0;
};

// A component that is only ever a base.
struct FuzzAbstract : Component {
    virtual void Hook() = 0;
};

struct FuzzTransform : Transform {
    float Depth = 0;
};

void Register() {
    RegisterCoreTypes();
    Engine::RegisterAllTypes();
    GameLogic::RegisterAllTypes();
    TypeRegistry::RegisterEnum<EFuzzMood>("Fuzz.Mood", {{"Calm", 0}, {"Angry", 3}, {"Sleepy", -7}});
    TypeRegistry::Register<FuzzAbstract, Component>("Fuzz.Abstract");
    TypeRegistry::Register<FuzzParts, Component>("Fuzz.Parts")
        .Field("Flag", &FuzzParts::Flag)
        .Field("Count", &FuzzParts::Count)
        .Field("Small", &FuzzParts::Small)
        .Field("Wide", &FuzzParts::Wide)
        .Field("Speed", &FuzzParts::Speed)
        .Field("Precise", &FuzzParts::Precise)
        .Field("Label", &FuzzParts::Label)
        .Field("Offset", &FuzzParts::Offset)
        .Field("Target", &FuzzParts::Target)
        .Field("Weights", &FuzzParts::Weights)
        .Field("Tint", &FuzzParts::Tint)
        .Field("Area", &FuzzParts::Area)
        .Field("Mood", &FuzzParts::Mood)
        .Field("Counts", &FuzzParts::Counts)
        .Field("Speeds", &FuzzParts::Speeds)
        .Field("Labels", &FuzzParts::Labels)
        .Field("Points", &FuzzParts::Points)
        .Field("Moods", &FuzzParts::Moods)
        .Field("Other", &FuzzParts::Other)
        .Field("Peer", &FuzzParts::Peer)
        .Field("Anchor", &FuzzParts::Anchor)
        .Field("Peers", &FuzzParts::Peers)
        .Field("Spawn", &FuzzParts::Spawn)
        .Field("Spawns", &FuzzParts::Spawns)
        .Field("Frames", &FuzzParts::Frames, FieldPublic)  // not stored: content may not set it
        .Property("Level", &FuzzParts::Level, &FuzzParts::SetLevel);
    TypeRegistry::Register<FuzzTransform, Transform>("Fuzz.Transform").Field("Depth", &FuzzTransform::Depth);
}

Json ParseCbor(const uint8_t* data, size_t size) {
    // The CBOR reader recurses once per nesting level; short inputs keep it within the stack.
    if (size > 1024) return Json(Json::value_t::discarded);
    // The CBOR reader throws on some sizes even when asked not to; content never comes as CBOR,
    // so that is no finding.
    try {
        return Json::from_cbor(data, data + size, true, false);
    } catch (const Json::exception&) {
        return Json(Json::value_t::discarded);
    }
}

void CheckErrorLines(const LogCapture& log, int counted) {
    const std::vector<std::string> errors = log.Errors();
    GOBBLE_FUZZ_CHECK(static_cast<size_t>(counted) <= errors.size(), "more errors counted than logged");
    for (const std::string& e : errors) {
        // The builder's own lines name the file; the engine calls it makes log their own, each
        // followed by a builder line that does.
        const bool namesFile = e.find(".json") != std::string::npos || e.rfind("Resources: ", 0) == 0 ||
                               e.rfind("Instantiate: ", 0) == 0 || e.rfind("cannot add component", 0) == 0;
        GOBBLE_FUZZ_CHECK(namesFile, e);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path root = [] {
        Gobble::Fuzz::Init();
        Register();
        std::filesystem::path dir = Gobble::Fuzz::UseScratchAssets();
        std::filesystem::copy(GOBBLE_GAME_ASSETS, dir, std::filesystem::copy_options::recursive);
        std::filesystem::copy(
            GOBBLE_FUZZ_ASSETS, dir,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        return dir;
    }();
    const std::string_view text = Gobble::Fuzz::AsText(data, size);
    Gobble::Fuzz::WriteFile(root / "Scenes" / "Fuzz.scene.json", text);

    Time::Reset();
    {
        LogCapture log;
        if (SceneManager::LoadScene("Fuzz")) {
            CheckErrorLines(log, SceneManager::LastErrorCount());
        } else {
            const Json scene = data ? ParseCbor(data, size) : Json(Json::value_t::discarded);
            if (!scene.is_discarded()) {
                bool fatal = false;
                const int errors = Serialization::BuildScene(scene, "fuzz.scene.json", fatal);
                GOBBLE_FUZZ_CHECK(errors >= 0, "negative error count");
                GOBBLE_FUZZ_CHECK(!fatal || errors > 0, "a fatal build reported no error");
                CheckErrorLines(log, errors);
            }
        }

        // Clone what was built (references inside are re-pointed, outside kept), then run a frame
        // with the originals destroyed half-way, so clones hold references to dying objects.
        const std::span<SceneObject* const> listed = World::ActiveScene().Roots();
        const std::vector<SceneObject*> roots(listed.begin(), listed.end());
        std::vector<SceneObject*> clones;
        for (SceneObject* original : roots)
            if (clones.size() < 8) clones.push_back(Instantiate(*original));
        Time::BeginFrame(0.02f);
        World::RunPendingStarts();
        World::CallFrame();
        for (SceneObject* original : roots) SceneObject::Destroy(original);
        World::ProcessDestroyQueue();
        Time::BeginFrame(0.02f);
        World::RunPendingStarts();
        World::CallFrame();
        World::CallLateFrame();
        World::ProcessDestroyQueue();
    }
    World::Clear();
    Resources::ReleaseAll();
    return 0;
}
