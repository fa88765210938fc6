#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/CommonFunction.h"

namespace {

using GameLogic::CommonFunction;
using Strings = std::vector<std::string>;

TEST(CommonFunction, ToStringListDropsOnlyATrailingEmptyPiece) {
    const struct {
        const char* Text;
        Strings Pieces;
    } cases[] = {
        {"a,,b,", {"a", "", "b"}}, {"a,,b", {"a", "", "b"}}, {"", {}},         {",", {""}},
        {"a,,", {"a", ""}},        {",a", {"", "a"}},        {"abc", {"abc"}},
    };
    for (const auto& c : cases) EXPECT_EQ(CommonFunction::ToStringList(c.Text), c.Pieces) << c.Text;
    EXPECT_EQ(CommonFunction::ToStringList("1;2;", ';'), (Strings{"1", "2"}));
}

TEST(CommonFunction, NumberListsRoundTripThroughText) {
    const std::vector<uint32_t> passed{3, 1, 2};
    const std::string stored = CommonFunction::UListToString(passed);
    EXPECT_EQ(stored, "3,1,2,");
    EXPECT_EQ(CommonFunction::ToUintList(stored), passed);
    EXPECT_EQ(CommonFunction::UListToString({}), "");
    EXPECT_TRUE(CommonFunction::ToUintList("").empty());
    EXPECT_EQ(CommonFunction::ToUintList("4,,4294967295,"), (std::vector<uint32_t>{4, 4294967295u}));

    const std::vector<int32_t> signedList{-5, 0, 12};
    EXPECT_EQ(CommonFunction::ListToString(signedList, '|'), "-5|0|12|");
    EXPECT_EQ(CommonFunction::ToIntList("-5|0|12|", '|'), signedList);
    EXPECT_EQ(CommonFunction::ToIntList(" 7 ,+8"), (std::vector<int32_t>{7, 8}));
}

TEST(CommonFunction, MalformedNumberTextRaisesToTheCaller) {
    EXPECT_THROW(CommonFunction::ToUintList("1,x,"), std::invalid_argument);
    EXPECT_THROW(CommonFunction::ToUintList("1,2a"), std::invalid_argument);
    EXPECT_THROW(CommonFunction::ToUintList("-1"), std::invalid_argument);
    EXPECT_THROW(CommonFunction::ToIntList(" , "), std::invalid_argument);
    EXPECT_THROW(CommonFunction::ToUintList("4294967296"), std::out_of_range);
    EXPECT_THROW(CommonFunction::ToIntList("2147483648"), std::out_of_range);
}

TEST(CommonFunction, RemoveCloneStrCutsAtTheLastClone) {
    EXPECT_EQ(CommonFunction::RemoveCloneStr("Fish(Clone)(Clone)"), "Fish(Clone)");
    EXPECT_EQ(CommonFunction::RemoveCloneStr("Fish(Clone)"), "Fish");
    EXPECT_EQ(CommonFunction::RemoveCloneStr("Fish"), "Fish");
    EXPECT_EQ(CommonFunction::RemoveCloneStr(""), "");
}

TEST(CommonFunction, ConfigNullTexts) {
    EXPECT_TRUE(CommonFunction::IsConfigStringNull(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(CommonFunction::IsConfigStringNull(""));
    EXPECT_TRUE(CommonFunction::IsConfigStringNull("0"));
    EXPECT_TRUE(CommonFunction::IsConfigStringNull(std::string("0")));
    EXPECT_FALSE(CommonFunction::IsConfigStringNull("00"));
    EXPECT_FALSE(CommonFunction::IsConfigStringNull(" 0"));
    EXPECT_EQ(CommonFunction::SetConfigStringToEmptyIf0("0"), "");
    EXPECT_EQ(CommonFunction::SetConfigStringToEmptyIf0("00"), "00");
}

TEST(CommonFunction, Get2DQuaternionTurnsUpOntoTheDirection) {
    const struct {
        glm::vec3 Dir;
        float Degrees;
    } cases[] = {
        {{0, 1, 0}, 0.0f},     {{1, 0, 0}, -90.0f}, {{-1, 0, 0}, 90.0f}, {{1, 1, 5}, -45.0f},  // z is ignored
        {{0, -2, 0}, -180.0f},
    };
    for (const auto& c : cases) {
        const glm::quat q = CommonFunction::Get2DQuaternion(c.Dir);
        const glm::quat expected = glm::angleAxis(glm::radians(c.Degrees), glm::vec3(0, 0, 1));
        EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-5f) << c.Degrees;
        const glm::vec3 up = q * glm::vec3(0, 1, 0);
        const glm::vec3 want = glm::normalize(glm::vec3(c.Dir.x, c.Dir.y, 0));
        EXPECT_NEAR(up.x, want.x, 1e-5f);
        EXPECT_NEAR(up.y, want.y, 1e-5f);
        EXPECT_NEAR(up.z, 0.0f, 1e-6f);
    }
    const glm::quat identity = CommonFunction::Get2DQuaternion({0, 1, 0});
    EXPECT_NEAR(identity.w, 1.0f, 1e-6f);
}

}  // namespace
