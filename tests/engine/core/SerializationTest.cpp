/*
 * Builds objects from the prefab and scene files of the fixture folder and checks their values,
 * their references to one another, and the errors logged for bad content or paths. The files name
 * types, fields and enum values by string, so SetUp has to register the core types, the enum and
 * Brain before anything is loaded. Brain has a number, an enum, a component handle and an object
 * handle, so one class covers the different kinds of field. Tests of failures open a LogCapture
 * before the call and count the errors, as one fault must give one message.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialization.h"
#include "tests/support/GobbleTest.h"

namespace Engine {
namespace {

enum class EMood { Calm, Angry };

// Collects the names of objects whose Brain was destroyed. A name outlives its object, so a test
// can still ask afterwards what was removed.
std::vector<std::string>* gDestroyed = nullptr;

struct Brain : Component {
    float Speed = 0;
    EMood Mood = EMood::Calm;
    Handle<Brain> Mouth;
    Handle<SceneObject> Target;
    // Reads the owner's name, so the scene object must still be intact while its components'
    // OnDestroyed runs.
    void OnDestroyed() override {
        if (gDestroyed) gDestroyed->push_back(GetSceneObject().Name());
    }
};

class SerializationTest : public Gobble::Test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterCoreTypes();
        TypeRegistry::RegisterEnum<EMood>("Test.BrainMood", {{"Calm", 0}, {"Angry", 1}});
        TypeRegistry::Register<Brain, Component>("Test.Brain")
            .Field("Speed", &Brain::Speed)
            .Field("Mood", &Brain::Mood)
            .Field("Mouth", &Brain::Mouth)
            .Field("Target", &Brain::Target);
        // Paths such as "Prefabs/Fish" are resolved below this folder. The macro has to expand to
        // a string literal, because it is joined to the next one at compile time.
        Resources::SetRoot(GOBBLE_TEST_FIXTURES "/CoreAssets");
        gDestroyed = &destroyed;
    }
    void TearDown() override {
        // The base teardown comes first, so a Brain destroyed in it still finds a live list to
        // write to.
        EngineTest::TearDown();
        gDestroyed = nullptr;
    }
    std::vector<std::string> destroyed;
};

TEST_F(SerializationTest, TemplateBuildsWithInnerReferenceResolved) {
    SceneObject* fish = Instantiate("Prefabs/Fish");
    ASSERT_NE(fish, nullptr);
    // Instantiate adds "(Clone)" to the name, so a clone of a clone carries it twice, as the next
    // test shows.
    EXPECT_EQ(fish->Name(), "Fish(Clone)");
    EXPECT_EQ(fish->Tag(), "Enemy");
    EXPECT_EQ(fish->GetTransform().LocalScale(), glm::vec3(2, 2, 1));
    auto* brain = fish->GetComponent<Brain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_FLOAT_EQ(brain->Speed, 3);
    EXPECT_EQ(brain->Mood, EMood::Angry);
    Transform* mouth = fish->GetTransform().Find("Head/Mouth");
    ASSERT_NE(mouth, nullptr);
    EXPECT_FALSE(mouth->GetSceneObject().ActiveSelf());
    // The reference leads to a component on a nested, inactive object; it must end up at this
    // instance's own Brain.
    EXPECT_EQ(brain->Mouth.Get(), mouth->GetSceneObject().GetComponent<Brain>());
}

TEST_F(SerializationTest, CloneRepointsInnerReferencesAndKeepsOuterOnes) {
    SceneObject* outside = SceneObject::Create("Outside");
    SceneObject* fish = Instantiate("Prefabs/Fish");
    auto* brain = fish->GetComponent<Brain>();
    brain->Target = outside;
    // Changed after loading, where the file gave 3, so finding 42 in the copy shows that cloning
    // starts from the live object and not from the prefab file.
    brain->Speed = 42;
    SceneObject* copy = Instantiate(*fish);
    auto* copyBrain = copy->GetComponent<Brain>();
    ASSERT_NE(copyBrain, nullptr);
    EXPECT_FLOAT_EQ(copyBrain->Speed, 42);
    EXPECT_EQ(copyBrain->Target.Get(), outside);  // outside the clone: kept
    Brain* copyMouth = copy->GetTransform().Find("Head/Mouth")->GetSceneObject().GetComponent<Brain>();
    EXPECT_EQ(copyBrain->Mouth.Get(), copyMouth);  // inside: re-pointed to the clone's own
    EXPECT_NE(copyBrain->Mouth.Get(), brain->Mouth.Get());
    EXPECT_EQ(copy->Name(), "Fish(Clone)(Clone)");
}

// Replaces scene First by Second step by step. An object marked with DontDestroyOnLoad must come
// through as the very same object, checked by pointer, while the rest of the old scene goes before
// the new objects appear.
TEST_F(SerializationTest, SceneReplacementKeepsKeepAliveObjectsAndDestroysTheRestFirst) {
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    SceneObject* keeper = SceneObject::Find("/Keeper");
    ASSERT_NE(keeper, nullptr);
    SceneObject::DontDestroyOnLoad(keeper);
    SceneObject* nemo = SceneObject::Find("/Nemo");
    ASSERT_NE(nemo, nullptr);
    EXPECT_EQ(nemo->GetTransform().Position(), glm::vec3(5, 5, 0));
    EXPECT_FLOAT_EQ(nemo->GetTransform().Find("Head/Mouth")->GetSceneObject().GetComponent<Brain>()->Speed,
                    7);

    auto op = SceneManager::LoadSceneAsync("Second");
    std::vector<float> progress;
    // The loop calls Update once per turn to move the loading on. The limit of 10 turns keeps a
    // load that never finishes from hanging the test; the assertion after the loop then reports
    // it.
    for (int frame = 0; frame < 10 && !op->IsDone(); ++frame) {
        SceneManager::Update();
        progress.push_back(op->Progress());
        if (SceneObject::Find("/New")) {
            // By the time the new objects exist, the old ones are gone.
            EXPECT_EQ(SceneObject::Find("/Old"), nullptr);
        }
    }
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    // Loading must be spread over at least three updates, with progress that never falls and ends
    // at exactly 1.
    EXPECT_GE(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(SceneObject::Find("/Keeper"), keeper);
    EXPECT_EQ(SceneObject::Find("/Nemo"), nullptr);
    EXPECT_NE(std::find(destroyed.begin(), destroyed.end(), "Old"), destroyed.end());
    // A reference in the new scene can name an object kept from the old one.
    EXPECT_EQ(SceneObject::Find("/New")->GetComponent<Brain>()->Target.Get(), keeper);
}

// Broken JSON and a missing file are both turned down before the current scene is touched:
// LoadScene returns false, and Old can still be found afterwards.
TEST_F(SerializationTest, MalformedAndMissingScenesFailWithOneErrorAndKeepTheOldScene) {
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    {
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadScene("Broken"));
        // Asserted, not just expected, because the next line indexes the list.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("Broken.scene.json: not valid JSON"), std::string::npos);
    }
    {
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    EXPECT_NE(SceneObject::Find("/Old"), nullptr);
}

TEST_F(SerializationTest, ContentErrorsNameTheFileObjectAndField) {
    LogCapture log;
    // Faults in single fields or components do not stop a load: the call succeeds, and each fault
    // is logged and counted. The three here are a value of the wrong type, a field the class lacks
    // and an unregistered component type.
    ASSERT_TRUE(SceneManager::LoadScene("BadFields"));
    EXPECT_EQ(SceneManager::LastErrorCount(), 3);
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("BadFields.scene.json: /X Test.Brain field 'Speed': expected a number"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("field 'Nope': no such field in Test.Brain"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("/X components[1] field 'type': unknown component type 'Test.Missing'"),
              std::string::npos)
        << errors[2];
}

TEST_F(SerializationTest, RefusesResourcePathsOutsideTheRoot) {
    // The list covers an absolute path, climbing out at the start, climbing out in the middle, a
    // backslash and an empty path. The second would lead back inside the root, yet is refused for
    // its leading "..", and "Scenes/../../x" steps back to the root and then one above it.
    for (const char* bad : {"/etc/passwd", "../CoreAssets/Scenes/First", "Scenes/../../x", "a\\b", ""}) {
        LogCapture log;
        EXPECT_FALSE(Resources::LoadText(bad).has_value()) << bad;
        ASSERT_EQ(log.Errors().size(), 1u) << bad;
        // rfind with position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(log.Errors()[0].rfind("Resources: refused path", 0), 0u) << log.Errors()[0];
    }
    {
        // Loading an asset by a bad path is refused once, not refused and then "not found" too.
        LogCapture log;
        EXPECT_EQ(Resources::Load<TextAsset>("../secret"), nullptr);
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    // The counter-check that a proper path still loads: the extension is added to it, giving
    // Scenes/First.scene.json.
    EXPECT_TRUE(Resources::LoadText("Scenes/First", {".scene.json"}).has_value());
}

}  // namespace
}  // namespace Engine
