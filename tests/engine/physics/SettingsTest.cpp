// The physics settings file: parsing, problems, and the game's own settings.

#include <gmock/gmock.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSettings.h"
#include "tests/engine/physics/PhysicsTestFixture.h"
#include "tests/support/TempDir.h"

namespace Gobble::Test {
namespace {

using Engine::Layers;
using Engine::Physics2D;
using Engine::PhysicsSettings;

// Checks how physics settings are read, first from text and then from files. Parse fills a
// PhysicsSettings, logs one error for each problem and returns their number, so those tests need
// no world and use plain TEST. LoadSettings finds the file under the resource root and applies it
// to the global Layers and Physics2D; those tests use the fixture, which sets the root and resets
// the physics settings around each test. In both cases the valid parts of a faulty text are kept.
TEST(PhysicsSettingsParse, ReadsLayersPairsAndOptions) {
    PhysicsSettings s;
    // The null keeps index 2 in use without a name, so "Rock" is layer 3. Pairs may be given by
    // name or index: "Fish" and "Rock" become 1 and 3. The file name passed in is used in error
    // messages.
    const int problems = PhysicsSettings::Parse(R"({
        "layers": ["Default", "Fish", null, "Rock"],
        "collisions": [["Fish", "Rock"], [3, 3]],
        "gravity": [0, -9.8],
        "velocityIterations": 6,
        "positionIterations": 2,
        "queriesHitTriggers": true
    })",
                                                "physics.json", s);
    EXPECT_EQ(problems, 0);
    EXPECT_EQ(s.LayerNames[1], "Fish");
    EXPECT_EQ(s.LayerNames[2], "");
    EXPECT_EQ(s.LayerNames[3], "Rock");
    EXPECT_TRUE(s.Collide(1, 3));
    EXPECT_TRUE(s.Collide(3, 1));  // pairs work both ways
    EXPECT_TRUE(s.Collide(3, 3));
    // Once a collisions list is present, unlisted pairs are off, even a layer with itself.
    EXPECT_FALSE(s.Collide(1, 1));  // not listed
    EXPECT_FALSE(s.Collide(0, 0));
    EXPECT_FLOAT_EQ(s.Gravity.y, -9.8f);
    EXPECT_EQ(s.VelocityIterations, 6);
    EXPECT_EQ(s.PositionIterations, 2);
    EXPECT_TRUE(s.QueriesHitTriggers);
}

TEST(PhysicsSettingsParse, WithoutCollisionsEveryPairCollides) {
    PhysicsSettings s;
    EXPECT_EQ(PhysicsSettings::Parse(R"({"layers": ["Default", "A"]})", "p.json", s), 0);
    EXPECT_TRUE(s.Collide(0, 1));
    // The default also covers layers without a name, up to the last index, 31.
    EXPECT_TRUE(s.Collide(31, 31));
}

TEST(PhysicsSettingsParse, ProblemsNameTheFileAndFieldAndSkipTheEntry) {
    struct Case {
        const char* Text;
        std::string Error;
    };
    // 600 open brackets exceed the limit of 512 levels, so the depth error is expected instead of
    // the one for unfinished text. The string must outlive the table, which keeps a pointer into
    // it.
    const std::string deep(600, '[');
    const Case cases[] = {
        {"{",
         "p.json: (file): not valid JSON ([json.exception.parse_error.101] parse error at line 1, column 2: "
         "syntax error while parsing object key - unexpected end of input; expected string literal)"},
        {deep.c_str(), "p.json: (file): not valid JSON (arrays and objects nest deeper than 512 levels)"},
        {"[1, 2]", "p.json: (file): settings must be one object"},
        {R"({"layers": "Default"})", "p.json: layers: must be an array of names"},
        {R"({"layers": ["Default", 5]})", "p.json: layers[1]: must be a name"},
        {R"({"layers": ["Default", "A", "A"]})", "p.json: layers[2]: layer name 'A' is used twice"},
        {R"({"layers": ["Default"], "collisions": [["Default", "Ghost"]]})",
         "p.json: collisions[0]: unknown layer 'Ghost'"},
        {R"({"collisions": [["Default"]]})", "p.json: collisions[0]: must be a pair of layers"},
        {R"({"collisions": [[0, 40]]})", "p.json: collisions[0]: layer index 40 is outside 0..31"},
        {R"({"collisions": [[0, true]]})", "p.json: collisions[0]: a layer is a name or an index, not true"},
        {R"({"gravity": [0]})", "p.json: gravity: must be [x, y]"},
        {R"({"velocityIterations": 0})", "p.json: velocityIterations: must be a whole number from 1 to 100"},
        {R"({"queriesHitTriggers": 1})", "p.json: queriesHitTriggers: must be true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // A new capture and new settings per case keep one case's errors and values out of the
        // next.
        Engine::LogCapture log;
        PhysicsSettings s;
        EXPECT_EQ(PhysicsSettings::Parse(c.Text, "p.json", s), 1);
        EXPECT_THAT(log.Errors(), ::testing::ElementsAre(c.Error));
    }
    // What is valid beside a bad entry is kept.
    PhysicsSettings s;
    Engine::LogCapture log;
    // The first pair is dropped for its unknown name and the second still sets layers 1 and 2. The
    // list counts as given despite the bad entry, so A with itself stays off.
    PhysicsSettings::Parse(R"({"layers": ["Default", "A", "B"], "collisions": [["A", "Nope"], ["A", "B"]]})",
                           "p.json", s);
    EXPECT_TRUE(s.Collide(1, 2));
    EXPECT_FALSE(s.Collide(1, 1));
}

using PhysicsSettingsFile = PhysicsTest;

TEST_F(PhysicsSettingsFile, GameSettingsNameTheLayersAndSetTheMatrix) {
    // The later checks need these layers, so the test stops here if the file does not load.
    ASSERT_TRUE(Physics2D::LoadSettings("Settings/physics"));
    // The position in this array is the expected layer index. The mask check below depends on it:
    // Player is bit 1 and LevelObj bit 2, which makes 6.
    const char* names[] = {"Default", "Player", "LevelObj", "LevelObj_BeingEat", "LevelObj_Hide"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Layers::LayerToName(i), names[i]);
    struct Case {
        const char* A;
        const char* B;
        bool Collide;
    };
    const Case cases[] = {
        {"Player", "LevelObj", true},
        {"LevelObj", "LevelObj", true},
        {"Default", "Default", true},
        {"Player", "Player", false},
        {"Player", "Default", false},
        {"LevelObj", "Default", false},
        {"LevelObj_BeingEat", "Player", false},
        {"LevelObj_BeingEat", "LevelObj", false},
        {"LevelObj_BeingEat", "LevelObj_BeingEat", false},
        {"LevelObj_Hide", "Player", false},
        {"LevelObj_Hide", "LevelObj", false},
        {"LevelObj_Hide", "LevelObj_Hide", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.A << " / " << c.B);
        const int a = Layers::NameToLayer(c.A), b = Layers::NameToLayer(c.B);
        // Both orders are asked, since a pair must give the same answer either way round.
        EXPECT_EQ(Physics2D::GetLayerCollision(a, b), c.Collide);
        EXPECT_EQ(Physics2D::GetLayerCollision(b, a), c.Collide);
    }
    EXPECT_EQ(Physics2D::GetMask({"Player", "LevelObj"}), (1 << 1) | (1 << 2));
    EXPECT_FALSE(Physics2D::QueriesHitTriggers());
}

TEST_F(PhysicsSettingsFile, MissingOrBrokenFileLeavesTheDefaults) {
    TempDir dir;
    // Points the loader at an empty folder. SetUp sets the root again for the next test.
    Engine::Resources::SetRoot(dir.Path());
    {
        Engine::LogCapture log;
        // A missing file returns false without logging an error, and the defaults stay: pairs
        // collide, and an unknown name gives -1.
        EXPECT_FALSE(Physics2D::LoadSettings("Settings/physics"));
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_TRUE(Physics2D::GetLayerCollision(3, 7));
        EXPECT_EQ(Layers::NameToLayer("Player"), -1);
    }
    std::filesystem::create_directories(dir.Path() / "Settings");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadSettings reads it.
    std::ofstream(dir.Path() / "Settings" / "physics.json")
        << R"({"layers": ["Default", "Fish"], "collisions": 3})";
    Engine::LogCapture log;
    // False here means that there was a problem, not that nothing was applied.
    EXPECT_FALSE(Physics2D::LoadSettings("Settings/physics"));
    EXPECT_THAT(log.Errors(),
                ::testing::ElementsAre("Settings/physics.json: collisions: must be an array of layer pairs"));
    EXPECT_EQ(Layers::NameToLayer("Fish"), 1);  // the valid part still applies
    // A collisions value that is not an array is ignored as a whole, so pairs still collide by
    // default. A list with one bad entry behaves differently: it still turns unlisted pairs off.
    EXPECT_TRUE(Physics2D::GetLayerCollision(1, 1));
}

}  // namespace
}  // namespace Gobble::Test
