// Hostile content against every loader: a document nested 100,000 levels deep (about 200 KB) is
// refused with one line before anything recurses over it, and numbers that would reach the
// physics or size memory (a creature's scale of 1e30, a collider of infinite size, a position far
// off the map) are refused at load with a line naming the file and the field; the level then runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialization.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteLoader.h"
#include "game/bt/BTTreeManager.h"
#include "game/config/ConfigLoadTool.h"
#include "game/config/LevelDataConfig.h"
#include "game/main/GameTypes.h"
#include "tests/support/GobbleTest.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a resource root of its own in a temporary directory, so a hostile file is
// written with Write and then loaded by the same root-relative names the game uses. The root that
// was set before is kept in _oldRoot and put back at the end.
class ContentLimits : public Gobble::Test::EngineTest {
protected:
    // Both type sets are registered because the scenes below name components of both, such as
    // Engine.CircleCollider2D and GameLogic.LevelGoal.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::RegisterAllTypes();
        GameLogic::RegisterAllTypes();
        _oldRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(_dir.Path());
    }
    // The temporary root stays set until the base teardown and the release of resources have run.
    // The physics settings are reset because one case calls LoadSettings, and those settings are
    // shared state that would otherwise reach the next test.
    void TearDown() override {
        EngineTest::TearDown();
        Engine::Resources::ReleaseAll();
        Engine::Resources::SetRoot(_oldRoot);
        Engine::Physics2D::ResetSettings();
    }
    // Makes the parent folders and replaces a file that is already there, so a loop can reuse one
    // path. The unnamed stream is destroyed at the end of its statement, which closes the file
    // before a loader opens it.
    void Write(const std::string& relative, const std::string& text) {
        const fs::path file = _dir.Path() / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // For a loader that takes a path on disk instead of a name under the resource root, as
    // ReadSidecar does.
    fs::path File(const std::string& relative) const { return _dir.Path() / relative; }

private:
    Gobble::Test::TempDir _dir;
    fs::path _oldRoot;
};

// {"a": [[[[ ... ]]]]} with `depth` brackets.
std::string Deep(int depth) {
    // Deep(3) gives {"a": [[[]]]}. At 100000 that is 200,007 bytes of well-formed JSON, so depth
    // is the one reason a parser has to refuse it.
    return "{\"a\": " + std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']') + "}";
}

TEST_F(ContentLimits, EveryLoaderRefusesADocumentNested100000LevelsDeep) {
    const std::string deep = Deep(100000);
    struct Case {
        const char* Loader;
        // Brings the different ways a loader fails (false, a null pointer, an exception) down to
        // one bool. The lambdas hold deep by reference, so they may run only inside this test.
        std::function<bool()> Loads;  // true when the loader took the document
    };
    const Case cases[] = {
        {"scene",
         [&] {
             Write("Scenes/Deep.scene.json", deep);
             return Engine::SceneManager::LoadScene("Deep");
         }},
        {"template",
         [&] {
             Write("Prefabs/Deep.prefab.json", deep);
             return Engine::Instantiate("Prefabs/Deep") != nullptr;
         }},
        {"animator controller",
         [&] {
             Write("Anim/Deep.controller.json", deep);
             return Engine::Resources::Load<Engine::AnimatorController>("Anim/Deep") != nullptr;
         }},
        {"physics settings",
         [&] {
             Write("Settings/physics.json", deep);
             return Engine::Physics2D::LoadSettings("Settings/physics");
         }},
        {"behaviour tree",
         [&] {
             Write("Trees/Deep.tree.json", deep);
             return BT::BTTreeManager::Instance().CreateTree("Trees/Deep") != nullptr;
         }},
        {"level table",
         [&] {
             // This loader reports by throwing. The message is passed to the log so that the check
             // on captured error lines below works for it as for the others.
             try {
                 return Assets::Config::ConfigLoadTool::FromText<Assets::Config::LevelDataConfig,
                                                                 Assets::Config::LevelData>(
                            deep, "LevelData.json") != nullptr;
             } catch (const Assets::Config::ConfigLoadError& e) {
                 Engine::Log::Error(e.what());
                 return false;
             }
         }},
        {"input script", [&] { return Engine::InputScript::Parse(deep, "deep.input.json") != nullptr; }},
        {"sprite sidecar",
         [&] {
             Write("Image/deep.sprite.json", deep);
             Engine::SpriteDesc desc;
             bool smooth = true;
             return Engine::SpriteLoader::ReadSidecar(File("Image/deep.sprite.json"), desc, smooth);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Loader);
        // A new capture for each case, so the line one loader logged cannot satisfy the check for
        // the next.
        Engine::LogCapture log;
        EXPECT_FALSE(c.Loads());
        size_t said = 0;
        for (const std::string& e : log.Errors())
            said += e.find("nest") != std::string::npos && e.find("deeper than") != std::string::npos;
        // One line with both phrases is enough. More are allowed, since a caller may add its own
        // error on top of the parser's. On failure the first captured line is printed.
        EXPECT_GE(said, 1u) << (log.Errors().empty() ? "no error line" : log.Errors().front());
    }
}

TEST_F(ContentLimits, NumbersBeyondWhatThePhysicsTakesAreRefusedNamingFileAndField) {
    struct Case {
        const char* Object;
        const char* Json;  // one scene object
        // Text that must occur within one error line. Some cases spell out the file, object path
        // and component; the rest give only the part from the field on.
        const char* Says;
    };
    // The values test the range and not just overflow: a scale of 1000 is an ordinary float but
    // lies above 100, while 1e39 is past the largest float, about 3.4e38. In the growth layer case
    // eight numbers make up one layer, and the second, 1e6, is the player size the message quotes
    // for layer 0.
    const Case cases[] = {
        {"spawner scale 1e30",
         R"({"name": "S", "components": [{"type": "GameLogic.Spawner_FixedRotation", "fields": {"UnitScale": 1e30}}]})",
         "Limits.scene.json: /S GameLogic.Spawner_FixedRotation field 'UnitScale': every number must lie "
         "from 0.01 to 100"},
        {"spawner scale 1000",
         R"({"name": "S", "components": [{"type": "GameLogic.Spawner_FixedRotation", "fields": {"UnitScale": 1000}}]})",
         "field 'UnitScale': every number must lie from 0.01 to 100"},
        {"negative unit count",
         R"({"name": "S", "components": [{"type": "GameLogic.Spawner_Path", "fields": {"MaxUnitCount": -5}}]})",
         "field 'MaxUnitCount': every number must lie from 0 to 1000"},
        {"collider radius",
         R"({"name": "C", "components": [{"type": "Engine.CircleCollider2D", "fields": {"Radius": 1e30}}]})",
         "field 'Radius': every number must lie from 0 to 10000"},
        {"box past a float",
         R"({"name": "C", "components": [{"type": "Engine.BoxCollider2D", "fields": {"Size": [1e39, 1]}}]})",
         "field 'Size'"},
        {"position",
         R"({"name": "P", "transform": {"position": [1e30, 0]}, "components": [{"type": "Engine.CircleCollider2D"}]})",
         "Limits.scene.json: /P transform field 'position': each coordinate must be a number from -100000 to "
         "100000"},
        {"scale",
         R"({"name": "P", "transform": {"scale": 1e30}, "components": [{"type": "Engine.CircleCollider2D"}]})",
         "Limits.scene.json: /P transform field 'scale': each factor must be a number from -10000 to 10000"},
        {"growth layer size",
         R"({"name": "L", "components": [{"type": "GameLogic.GameLayerControl", "fields": {"_gameLayers": [0, 1e6, 0, 5, -20, -12, 40, 24]}}]})",
         "field '_gameLayers': layer 0: player size 1000000 is outside 0.01 to 100"},
        {"goal weight",
         R"({"name": "G", "components": [{"type": "GameLogic.LevelGoal", "fields": {"GoalWeight": -1}}]})",
         "field 'GoalWeight': every number must lie from 0 to 1e+07"},
    };
    Engine::Physics2D::Install();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Object);
        // Clears what the previous case loaded, so its objects are not stepped along with this
        // one's.
        Gobble::Test::ResetEngineState();
        // Wraps the single object into a whole scene. The same file is overwritten on every pass,
        // which is why the expected lines can name Limits.scene.json.
        Write("Scenes/Limits.scene.json", std::string(R"({"objects": [)") + c.Json + "]}");
        Engine::LogCapture log;
        // The return value is not checked: what is refused is a field, and the scene around it may
        // still load.
        Engine::SceneManager::LoadScene("Limits");
        bool found = false;
        // Looks through all the lines, since the refusal need not be the first error logged.
        for (const std::string& e : log.Errors()) found = found || e.find(c.Says) != std::string::npos;
        EXPECT_TRUE(found) << (log.Errors().empty() ? std::string("no error line") : log.Errors().front());
        // What was refused kept its default, so the world steps as usual.
        for (int i = 0; i < 5; ++i) Engine::Application::RunFrame(0.02f);
    }
}

}  // namespace
