// Ray casts and circle overlaps.

#include <cmath>
#include <limits>

#include "tests/engine/physics/PhysicsTestFixture.h"

namespace Gobble::Test {
namespace {

using Engine::Physics2D;
using Engine::RaycastHit2D;
using Engine::SceneObject;

// Checks ray casts and circle overlaps against three fixed walls. Set-up builds the walls after
// the base fixture has run, and the tests then query them directly, without stepping the
// simulation. Most rays run along +x from the origin, so the expected hits follow from the walls'
// near faces at x = 1.75, 3.75 and 5.75. Results land in the shared hits array, of which only the
// entries below the returned count are meaningful.
class QueryTest : public PhysicsTest {
protected:
    // Walls across the x axis at x = 2 (layer 1), 4 (layer 2, with a body), 6 (layer 1).
    void SetUp() override {
        // The base set-up has to come first: it resets the physics settings, which a test here may
        // change.
        PhysicsTest::SetUp();
        near = MakeBox("Near", {2, 0}, {0.5f, 4}, false, 1);
        middle = MakeBox("Middle", {4, 0}, {0.5f, 4}, false, 2);
        // Only this wall gets a body, so a hit on it can be told from a hit on a collider without
        // one, whose Rigidbody is null.
        middleBody = middle->AddComponent<Engine::RigidBody2D>();
        middleBody->SetBodyType(Engine::EBodyType2D::Kinematic);
        far = MakeBox("Far", {6, 0}, {0.5f, 4}, false, 1);
    }
    SceneObject* near = nullptr;
    SceneObject* middle = nullptr;
    SceneObject* far = nullptr;
    Engine::RigidBody2D* middleBody = nullptr;
    RaycastHit2D hits[4];
};

TEST_F(QueryTest, RayReportsHitsNearestFirstWithTheirDetails) {
    ASSERT_EQ(Physics2D::Raycast({0, 0}, {2, 0}, 10, Physics2D::AllLayers, hits, 4), 3);
    EXPECT_EQ(&hits[0].Collider->GetSceneObject(), near);
    EXPECT_EQ(&hits[1].Collider->GetSceneObject(), middle);
    EXPECT_EQ(&hits[2].Collider->GetSceneObject(), far);
    EXPECT_NEAR(hits[0].Distance, 1.75f, 1e-4f);  // the direction's length does not matter
    // Fraction is the distance over the ray's length: 1.75 / 10 = 0.175.
    EXPECT_NEAR(hits[0].Fraction, 0.175f, 1e-4f);
    EXPECT_NEAR(hits[0].Point.x, 1.75f, 1e-4f);
    EXPECT_NEAR(hits[0].Normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(hits[0].Rigidbody, nullptr);
    EXPECT_EQ(hits[1].Rigidbody, middleBody);
    EXPECT_NEAR(hits[2].Distance, 5.75f, 1e-4f);
}

TEST_F(QueryTest, MaskDistanceAndCapacityLimitTheHits) {
    struct Case {
        const char* Name;
        int Mask;
        float Distance;
        int Capacity;
        std::vector<std::string> Expected;
    };
    // The mask has one bit per layer, so 1 << 1 picks the outer walls and 1 << 2 the middle one.
    // The lengths 1.8 and 1.7 straddle the first face at 1.75.
    const Case cases[] = {
        {"layer 1 only", 1 << 1, 10, 4, {"Near", "Far"}},
        {"layer 2 only", 1 << 2, 10, 4, {"Middle"}},
        {"no layer", 0, 10, 4, {}},
        {"short ray", Physics2D::AllLayers, 3, 4, {"Near"}},
        {"ray ends inside the wall", Physics2D::AllLayers, 1.8f, 4, {"Near"}},
        {"ray ends before the wall", Physics2D::AllLayers, 1.7f, 4, {}},
        {"one slot takes the nearest", Physics2D::AllLayers, 10, 1, {"Near"}},
        {"two slots", Physics2D::AllLayers, 10, 2, {"Near", "Middle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int n = Physics2D::Raycast({0, 0}, {1, 0}, c.Distance, c.Mask, hits, c.Capacity);
        std::vector<std::string> names;
        names.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) names.push_back(hits[i].Collider->GetSceneObject().Name());
        EXPECT_EQ(names, c.Expected);
    }
}

TEST_F(QueryTest, DegenerateRaysFindNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each call spoils one argument of a ray that would otherwise hit all three walls, so a zero
    // can only come from that argument.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 0}, 10, Physics2D::AllLayers, hits, 4), 0);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 0, Physics2D::AllLayers, hits, 4), 0);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, -5, Physics2D::AllLayers, hits, 4), 0);
    EXPECT_EQ(Physics2D::Raycast({nan, 0}, {1, 0}, 10, Physics2D::AllLayers, hits, 4), 0);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, nan}, 10, Physics2D::AllLayers, hits, 4), 0);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, nan, Physics2D::AllLayers, hits, 4), 0);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, Physics2D::AllLayers, nullptr, 4), 0);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, Physics2D::AllLayers, hits, 0), 0);
    // An endless ray is a long one.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, inf, Physics2D::AllLayers, hits, 4), 3);
}

TEST_F(QueryTest, TriggersAreSkippedUnlessQueriesHitTriggers) {
    // The sensor's face is at x = 0.75, in front of Near at 1.75; with a single slot, the nearest
    // collider that counts is the one returned.
    MakeBox("Sensor", {1, 0}, {0.5f, 4}, /*trigger=*/true);
    ASSERT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, Physics2D::AllLayers, hits, 1), 1);
    EXPECT_EQ(hits[0].Collider->GetSceneObject().Name(), "Near");
    Physics2D::SetQueriesHitTriggers(true);
    ASSERT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, Physics2D::AllLayers, hits, 1), 1);
    EXPECT_EQ(hits[0].Collider->GetSceneObject().Name(), "Sensor");
}

TEST_F(QueryTest, RayStartingInsideAColliderSkipsIt) {
    // The origin is the centre of Near, which spans 1.75 to 2.25, so only Middle and Far are left
    // to hit.
    ASSERT_EQ(Physics2D::Raycast({2, 0}, {1, 0}, 10, Physics2D::AllLayers, hits, 4), 2);
    EXPECT_EQ(hits[0].Collider->GetSceneObject().Name(), "Middle");
}

TEST_F(QueryTest, OverlapCircleFindsTouchingCollidersInTheMask) {
    Engine::Collider2D* found[4] = {};
    struct Case {
        glm::vec2 Center;
        float Radius;
        int Mask;
        int Count;
    };
    // The gap runs from x = 2.25 to 3.75, so from its middle each wall is 0.75 away: radius 0.5
    // falls short and 0.8 reaches.
    const Case cases[] = {
        {{3, 0}, 0.5f, Physics2D::AllLayers, 0},     // in the gap
        {{3, 0}, 0.8f, Physics2D::AllLayers, 2},     // reaches both neighbours
        {{3, 0}, 0.8f, 1 << 2, 1},                   // only the middle wall's layer
        {{2, 0}, 0.0f, Physics2D::AllLayers, 1},     // a point inside
        {{4, 1.8f}, 0.1f, Physics2D::AllLayers, 1},  // near the end of a wall
        {{3, 0}, -1.0f, Physics2D::AllLayers, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Center.x << "," << c.Center.y << " r " << c.Radius);
        EXPECT_EQ(Physics2D::OverlapCircle(c.Center, c.Radius, c.Mask, found, 4), c.Count);
    }
    // Radius 5 reaches all three walls, but two slots cap the count at 2.
    EXPECT_EQ(Physics2D::OverlapCircle({3, 0}, 5, Physics2D::AllLayers, found, 2), 2);  // capacity
}

}  // namespace
}  // namespace Gobble::Test
