/*
 * Checks two lazily created singleton bases: the component one, which lives on a scene object, and
 * the plain one, which needs no scene. The fixture registers two component types by name and
 * points the resource root at small scenes; each component case then puts the world in some state
 * and asks Instance() what it finds. LoadHolder supplies the "/Main" object under which a missing
 * component manager is created, so cases that expect creation call it first.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/MonoSingleton.h"
#include "game/core/Singleton.h"
#include "tests/support/GobbleTest.h"

namespace {

using Engine::SceneManager;
using Engine::SceneObject;
using Engine::World;

struct TestManager : MonoSingleton<TestManager> {
    int Initialized = 0;
    void Initialize() override { ++Initialized; }
};

// Stands in for a scene singleton that lives in a level scene.
struct LevelThing : MonoSingleton<LevelThing> {
    int Tag = 0;
    int Frames = 0;
    void OnFrame() override { ++Frames; }
};

class MonoSingletonTest : public Gobble::Test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::RegisterCoreTypes();
        GameLogic::RegisterGameCoreTypes();
        // This string becomes the created object's name; the C++ type itself sits in an unnamed
        // namespace, so the name cannot come from there.
        Engine::TypeRegistry::Register<TestManager, Engine::Component>("GameLogic.TestManager");
        Engine::TypeRegistry::Register<LevelThing, Engine::Component>("Test.LevelThing")
            .Field("Tag", &LevelThing::Tag);
        Engine::Resources::SetRoot(GOBBLE_TEST_FIXTURES "/GameCore");
    }

    // The start scene's "Main" object, kept across scene loads once it has started.
    static SceneObject* LoadHolder() {
        EXPECT_TRUE(SceneManager::LoadScene("Holder"));
        World::RunPendingStarts();
        return SceneObject::Find("/Main");
    }
};

TEST_F(MonoSingletonTest, MissingManagerIsCreatedUnderMainNamedAfterItsFullType) {
    SceneObject* main = LoadHolder();
    ASSERT_NE(main, nullptr);

    TestManager* first = TestManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSceneObject().Name(), "GameLogic.TestManager");
    EXPECT_EQ(first->GetTransform().Parent(), &main->GetTransform());
    EXPECT_EQ(SceneObject::Find("/Main/GameLogic.TestManager"), &first->GetSceneObject());
    EXPECT_EQ(first->Initialized, 0) << "creation must not initialize";

    EXPECT_EQ(TestManager::Instance(), first);
    EXPECT_EQ(main->GetTransform().ChildCount(), 1u);
}

TEST_F(MonoSingletonTest, AbsentWithoutAMainObject) {
    SceneObject::Create("NotMain");
    // Counted after "NotMain" exists, so an equal count later proves that the failed lookup left
    // no stray object behind.
    const size_t objects = World::ObjectCount();
    EXPECT_EQ(TestManager::Instance(), nullptr);
    EXPECT_EQ(World::ObjectCount(), objects);
}

TEST_F(MonoSingletonTest, LevelSceneSingletonResolvesToTheCopyInTheReplacingScene) {
    // Keeps a Main alive through both level loads. Without it a new LevelThing would have no
    // parent to be created under, and the final check would pass for the wrong reason.
    LoadHolder();
    ASSERT_TRUE(SceneManager::LoadScene("LevelA"));
    LevelThing* a = LevelThing::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Tag, 1);

    // This load replaces the scene that owns a, so a is not touched again; the lookup has to drop
    // it and find the copy with tag 2.
    ASSERT_TRUE(SceneManager::LoadScene("LevelB"));
    LevelThing* b = LevelThing::Instance();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Tag, 2);
    EXPECT_EQ(b->GetSceneObject().Path(), "/Container");
    EXPECT_EQ(SceneObject::Find("/Main/Test.LevelThing"), nullptr)
        << "the new scene's copy is used, none is made";
}

TEST_F(MonoSingletonTest, DuplicateIsIgnoredButKeepsRunning) {
    ASSERT_TRUE(SceneManager::LoadScene("Twins"));
    LevelThing* registered = LevelThing::Instance();
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->Tag, 1);

    World::RunPendingStarts();
    World::CallFrame();
    LevelThing* second = SceneObject::Find("/Second")->GetComponent<LevelThing>();
    // The frame reaches both twins: losing the place as Instance() does not switch a component
    // off.
    EXPECT_EQ(second->Frames, 1);
    EXPECT_EQ(registered->Frames, 1);
    EXPECT_EQ(LevelThing::Instance(), registered);
}

TEST_F(MonoSingletonTest, InstanceMarkedForDestructionCountsAsAbsent) {
    ASSERT_TRUE(SceneManager::LoadScene("Twins"));
    LevelThing* first = LevelThing::Instance();
    SceneObject::Destroy(&first->GetSceneObject());  // removed only at the end of the frame

    LevelThing* next = LevelThing::Instance();
    ASSERT_NE(next, nullptr);
    // Tag 2 is the other twin. The first is still in the world at this point, so the lookup has to
    // pass over it by its mark.
    EXPECT_EQ(next->Tag, 2);
    EXPECT_EQ(LevelThing::Instance(), next);
}

struct Counted : Singleton<Counted> {
    // Shared by all Counted objects and compared with 1 outright, which holds while this test is
    // the sole user of the type.
    static inline int Constructed = 0;
    int Initialized = 0;
    Counted() { ++Constructed; }
    void Initialize() override { ++Initialized; }
};

TEST(SingletonTest, CreatedOnceOnFirstAccessWithoutInitializing) {
    Counted& a = Counted::Instance();
    Counted& b = Counted::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(Counted::Constructed, 1);
    EXPECT_EQ(a.Initialized, 0);
}

}  // namespace
