// Assertions: what a failed one hands its handler, the default handler's line and stop, that a
// passing one allocates nothing, and the engine's own kinds firing (a handle dereferenced after its
// object went, a call in the wrong phase).

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/Asserts.h"
#include "tests/support/GobbleTest.h"

namespace Engine {
namespace {

using Gobble::Test::FailsAssertion;

class AssertTest : public Gobble::Test::EngineTest {
protected:
    void SetUp() override {
        if (!kAssertsEnabled) GTEST_SKIP() << "this build does not check assertions";
        EngineTest::SetUp();
    }
};

AssertFailure lastFailure;
int failures = 0;
void Keep(const AssertFailure& failure) {
    lastFailure = failure;
    ++failures;
}

TEST_F(AssertTest, FailedAssertionHandsItsHandlerTheConditionMessageAndPlace) {
    const AssertHandler previous = SetAssertHandler(&Keep);
    failures = 0;
    const int two = 2;
    GOBBLE_ASSERT(two == 2, "not reached");
    const int line = __LINE__ + 1;
    GOBBLE_ASSERT(two < 1, "two is not below one");
    SetAssertHandler(previous);

    EXPECT_EQ(failures, 1);  // and the code went on past the handler
    EXPECT_STREQ(lastFailure.Condition, "two < 1");
    EXPECT_STREQ(lastFailure.Message, "two is not below one");
    EXPECT_NE(std::string(lastFailure.File).find("AssertTest.cpp"), std::string::npos);
    EXPECT_EQ(lastFailure.Line, line);
}

TEST_F(AssertTest, DefaultHandlerWritesWhereAndWhatThenStops) {
    EXPECT_DEATH(
        {
            SetAssertHandler(nullptr);
            GOBBLE_ASSERT(1 + 1 == 3, "arithmetic broke");
        },
        "AssertTest\\.cpp:[0-9]+: assertion failed: arithmetic broke \\(1 \\+ 1 == 3\\)");
}

TEST_F(AssertTest, PassingAssertionAllocatesNothing) {
    int live = 0;
    Gobble::Test::AllocScope heap(Gobble::Test::EHeapCalls::All);
    for (int i = 0; i < 1000; ++i) {
        GOBBLE_ASSERT(i >= 0, "a count went negative");
        live += i;
    }
    EXPECT_EQ(heap.Count(), 0u);
    EXPECT_EQ(live, 499500);
}

TEST_F(AssertTest, HandleDereferencedAfterItsObjectWentFailsAnAssertion) {
    Handle<SceneObject> handle = SceneObject::Create("Gone");
    EXPECT_EQ(handle->Name(), "Gone");
    World::Clear();
    EXPECT_FALSE(handle);  // asking first is how code meets a handle that may be stale
    EXPECT_TRUE(FailsAssertion([&] { (void)handle->Name(); }, "dereferenced"));
    EXPECT_TRUE(FailsAssertion([&] { (void)*handle; }, "dereferenced"));
    EXPECT_TRUE(FailsAssertion([] { (void)*Handle<SceneObject>(); }, "dereferenced"));
}

TEST_F(AssertTest, ConstructionClosedThatWasNeverOpenedFailsAnAssertion) {
    EXPECT_TRUE(FailsAssertion([] { World::EndConstruction(); }, "EndConstruction"));
    EXPECT_FALSE(World::Constructing());
    // Balanced, nothing fails and the count is back to none.
    World::BeginConstruction();
    World::EndConstruction();
    EXPECT_FALSE(World::Constructing());
}

}  // namespace
}  // namespace Engine
