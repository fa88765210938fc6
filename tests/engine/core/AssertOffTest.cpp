// A build without assertions: GOBBLE_ASSERT compiles to nothing, its condition never evaluated.
// This file is compiled as a release build would compile it, whatever the build type.
#undef GOBBLE_ASSERTS

#include <gtest/gtest.h>

#include "engine/core/Assert.h"

namespace Engine {
namespace {

TEST(AssertOffTest, ConditionIsNotEvaluated) {
    static_assert(!kAssertsEnabled);
    int evaluated = 0;
    GOBBLE_ASSERT(++evaluated < 0, "never checked");
    EXPECT_EQ(evaluated, 0);
}

}  // namespace
}  // namespace Engine
