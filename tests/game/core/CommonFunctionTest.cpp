/*
 * Checks the shared helpers for splitting and joining lists, cleaning up names and config texts,
 * turning 2D directions into rotations, and handling scene objects and layers. The text and
 * rotation tests are pure calls with tables of inputs. The scene tests use a fixture that empties
 * the world and the layer table around each test, because both are shared by the whole process.
 * Lists are written with a separator after each number, and the splitting rules are what let such
 * text be read back unchanged.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"
#include "game/core/CommonFunction.h"
#include "game/core/Const.h"

namespace {

using GameLogic::CommonFunction;
using Strings = std::vector<std::string>;

// Splitting "a,," gives a and two empty pieces, and only the last one goes, which leaves a and one
// empty piece. By the same rule "," leaves one empty piece and an empty text leaves none.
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
    // The separator also follows the last number, so reading the text back relies on the empty
    // piece at the end being ignored.
    EXPECT_EQ(stored, "3,1,2,");
    EXPECT_EQ(CommonFunction::ToUintList(stored), passed);
    EXPECT_EQ(CommonFunction::UListToString({}), "");
    EXPECT_TRUE(CommonFunction::ToUintList("").empty());
    // Empty pieces are skipped, not read as zero, and the largest 32-bit unsigned value still
    // fits.
    EXPECT_EQ(CommonFunction::ToUintList("4,,4294967295,"), (std::vector<uint32_t>{4, 4294967295u}));

    const std::vector<int32_t> signedList{-5, 0, 12};
    EXPECT_EQ(CommonFunction::ListToString(signedList, '|'), "-5|0|12|");
    EXPECT_EQ(CommonFunction::ToIntList("-5|0|12|", '|'), signedList);
    // Spaces around a number and a leading plus sign are accepted.
    EXPECT_EQ(CommonFunction::ToIntList(" 7 ,+8"), (std::vector<int32_t>{7, 8}));
}

TEST(CommonFunction, MalformedNumberTextRaisesToTheCaller) {
    EXPECT_THROW(CommonFunction::ToUintList("1,x,"), std::invalid_argument);
    // A piece must be a number to its end: the 2 in "2a" is not taken on its own.
    EXPECT_THROW(CommonFunction::ToUintList("1,2a"), std::invalid_argument);
    // A minus sign is refused outright for unsigned lists, so the value can't wrap round to a
    // large number.
    EXPECT_THROW(CommonFunction::ToUintList("-1"), std::invalid_argument);
    // A piece made of spaces is not empty, so it is not skipped and fails as a number.
    EXPECT_THROW(CommonFunction::ToIntList(" , "), std::invalid_argument);
    // One above the largest unsigned value, and the next line is one above the largest signed
    // value. Both are reported as out of range, not as malformed.
    EXPECT_THROW(CommonFunction::ToUintList("4294967296"), std::out_of_range);
    EXPECT_THROW(CommonFunction::ToIntList("2147483648"), std::out_of_range);
}

TEST(CommonFunction, RemoveCloneStrCutsAtTheLastClone) {
    // Only the text from the last mark onwards goes, so a copy of a copy loses one mark per call.
    EXPECT_EQ(CommonFunction::RemoveCloneStr("Fish(Clone)(Clone)"), "Fish(Clone)");
    EXPECT_EQ(CommonFunction::RemoveCloneStr("Fish(Clone)"), "Fish");
    EXPECT_EQ(CommonFunction::RemoveCloneStr("Fish"), "Fish");
    EXPECT_EQ(CommonFunction::RemoveCloneStr(""), "");
}

TEST(CommonFunction, ConfigNullTexts) {
    // The cast picks the character pointer overload, which must cope with null.
    EXPECT_TRUE(CommonFunction::IsConfigStringNull(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(CommonFunction::IsConfigStringNull(""));
    EXPECT_TRUE(CommonFunction::IsConfigStringNull("0"));
    EXPECT_TRUE(CommonFunction::IsConfigStringNull(std::string("0")));
    // Only the exact text "0" counts as null. Neither a second zero nor a leading space is trimmed
    // away first.
    EXPECT_FALSE(CommonFunction::IsConfigStringNull("00"));
    EXPECT_FALSE(CommonFunction::IsConfigStringNull(" 0"));
    EXPECT_EQ(CommonFunction::SetConfigStringToEmptyIf0("0"), "");
    EXPECT_EQ(CommonFunction::SetConfigStringToEmptyIf0("00"), "00");
}

// Angles are about the z axis and counter-clockwise is positive, so turning up onto the right is
// -90 degrees and onto the left is 90.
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
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // compared with 1. Without it the half turn could fail on sign alone.
        EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-5f) << c.Degrees;
        const glm::vec3 up = q * glm::vec3(0, 1, 0);
        // The direction is flattened and scaled to length one: (1, 1, 5) becomes about (0.707,
        // 0.707, 0), and the turned up vector has to land there.
        const glm::vec3 want = glm::normalize(glm::vec3(c.Dir.x, c.Dir.y, 0));
        EXPECT_NEAR(up.x, want.x, 1e-5f);
        EXPECT_NEAR(up.y, want.y, 1e-5f);
        EXPECT_NEAR(up.z, 0.0f, 1e-6f);
    }
    const glm::quat identity = CommonFunction::Get2DQuaternion({0, 1, 0});
    // Here the sign matters too: no rotation must give w = 1, not -1.
    EXPECT_NEAR(identity.w, 1.0f, 1e-6f);
}

// Scene helpers: a world of plain objects is enough.
class CommonFunctionScene : public ::testing::Test {
protected:
    // Objects or layer names left by an earlier test would change what these tests see, so both
    // are cleared before as well as after.
    void SetUp() override {
        Engine::RegisterCoreTypes();
        Engine::World::Clear();
        Engine::Layers::Reset();
    }
    void TearDown() override {
        Engine::World::Clear();
        Engine::Layers::Reset();
    }
};

TEST_F(CommonFunctionScene, CreateChildObjectPutsACopyAtTheParentsOrigin) {
    Engine::SceneObject* item = Engine::SceneObject::Create("Item");
    // Position, scale and rotation all differ from their defaults, so a copy that kept any of them
    // would be noticed.
    item->GetTransform().SetLocalPosition({3, 4, 5});
    item->GetTransform().SetLocalScale({2, 2, 2});
    item->GetTransform().SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 0, 1)));
    Engine::SceneObject* parent = Engine::SceneObject::Create("Parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});

    Engine::SceneObject* child = CommonFunction::CreateChildObject(item, &parent->GetTransform());
    ASSERT_NE(child, nullptr);
    EXPECT_NE(child, item);
    EXPECT_EQ(child->GetTransform().Parent(), &parent->GetTransform());
    // The position is local, so with the parent at x = 10 the child sits on the parent and not at
    // the world's origin.
    EXPECT_EQ(child->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(child->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_FLOAT_EQ(glm::angle(child->GetTransform().LocalRotation()), 0.0f);
    EXPECT_EQ(item->GetTransform().LocalPosition(), glm::vec3(3, 4, 5));  // the original stays

    // A missing item or a missing parent gives null, not an object left without a parent.
    EXPECT_EQ(CommonFunction::CreateChildObject(nullptr, &parent->GetTransform()), nullptr);
    EXPECT_EQ(CommonFunction::CreateChildObject(item, nullptr), nullptr);
}

// The tree is Root with children A and C, and B below A, so the layer has to travel down two
// levels.
TEST_F(CommonFunctionScene, SetLayerReachesEveryDescendant) {
    Engine::SceneObject* root = Engine::SceneObject::Create("Root");
    Engine::SceneObject* a = Engine::SceneObject::Create("A", &root->GetTransform());
    Engine::SceneObject* b = Engine::SceneObject::Create("B", &a->GetTransform());
    Engine::SceneObject* c = Engine::SceneObject::Create("C", &root->GetTransform());
    c->SetActive(false);  // inactive ones too
    CommonFunction::SetLayer(root->GetTransform(), 7);
    for (Engine::SceneObject* o : {root, a, b, c}) EXPECT_EQ(o->Layer(), 7) << o->Name();
    // Starting from A changes A and B only, and the parent keeps 7.
    CommonFunction::SetLayer(a->GetTransform(), 3);
    EXPECT_EQ(root->Layer(), 7);
    EXPECT_EQ(a->Layer(), 3);
    EXPECT_EQ(b->Layer(), 3);
}

TEST_F(CommonFunctionScene, LayerIndicesFollowTheLayerTable) {
    using Names = GameLogic::Const::LayerName;
    EXPECT_EQ(Names::iLevelObj(), -1);  // no such layer yet
    Engine::Layers::SetName(2, "LevelObj");
    Engine::Layers::SetName(3, "LevelObj_BeingEat");
    Engine::Layers::SetName(4, "LevelObj_Hide");
    // The earlier answer of -1 must not be remembered, or a layer named later would never be
    // found.
    EXPECT_EQ(Names::iLevelObj(), 2);
    EXPECT_EQ(Names::iLevelObj_BeingEat(), 3);
    EXPECT_EQ(Names::iLevelObj_Hide(), 4);
    // Settings loaded anew with other indices: the kept ones no longer name their layer.
    Engine::Layers::Reset();
    Engine::Layers::SetName(9, "LevelObj");
    // Index 4 belonged to LevelObj_Hide before. A remembered 4 would still be a valid index but
    // would now mean another layer, so the name has to be checked too.
    Engine::Layers::SetName(4, "LevelObj_BeingEat");
    EXPECT_EQ(Names::iLevelObj(), 9);
    EXPECT_EQ(Names::iLevelObj_BeingEat(), 4);
    EXPECT_EQ(Names::iLevelObj_Hide(), -1);
}

}  // namespace
