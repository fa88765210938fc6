/*
 * Checks that cached world matrices and change counts stay right whatever is edited in a small
 * tree of transforms. A table of cases says which nodes to cache first, which edit to make and how
 * far each node's count must advance. Each case gets a new tree, notes counts and positions, makes
 * the edit, and then compares the cached matrices with ones computed from the local values. A
 * node's count steps once for each change to itself or to an ancestor.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tests/support/GobbleTest.h"

namespace Engine {
namespace {

// The world matrix built from scratch out of the local values up the chain, with no cache.
glm::mat4 FreshWorld(const Transform& t) {
    // With column vectors the rightmost factor acts first: scale, then rotation, then translation.
    // The parent's matrix goes on the left for the same reason, and the recursion ends at a root,
    // whose Parent() is null.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) *
                            glm::mat4_cast(t.LocalRotation()) * glm::scale(glm::mat4(1.0f), t.LocalScale());
    return t.Parent() ? FreshWorld(*t.Parent()) * local : local;
}

// A, B under A, C under B; D a root of its own with a longer history, so that the chains above a
// moved node sum to different counts.
struct Nodes {
    // The order A, B, C, D is the indexing used by CachedBefore and CountSteps as well, so
    // reordering it here changes the meaning of every case.
    std::array<Transform*, 4> All{};
    Transform& A() const { return *All[0]; }
    Transform& B() const { return *All[1]; }
    Transform& C() const { return *All[2]; }
    Transform& D() const { return *All[3]; }
};

struct Case {
    const char* Name;
    std::vector<int> CachedBefore;  // nodes whose world matrix is read (so cached) before the act
    std::function<void(Nodes&)> Act;
    std::array<uint32_t, 4> CountSteps;  // how far each node's change count advances
};

class TransformTest : public Gobble::Test::EngineTest {
protected:
    Nodes MakeNodes() {
        Nodes n;
        n.All[0] = &SceneObject::Create("A")->GetTransform();
        n.All[1] = &SceneObject::Create("B", n.All[0])->GetTransform();
        n.All[2] = &SceneObject::Create("C", n.All[1])->GetTransform();
        n.All[3] = &SceneObject::Create("D")->GetTransform();
        n.A().SetLocalPosition({10, 0, 0});
        n.A().SetLocalAngle(90);
        n.B().SetLocalPosition({1, 2, 0});
        n.B().SetLocalScale({2, 2, 1});
        n.C().SetLocalPosition({0, 1, 0});
        n.C().SetLocalAngle(-30);
        // Five position writes and one angle give D six changes against two each for A, B and C.
        // Counting these writes alone, B's chain sums to 2 + 2 = 4 under A but 6 + 2 = 8 under D,
        // while a move to D must still advance B by just 1.
        for (int i = 0; i < 5; ++i) n.D().SetLocalPosition({-3.0f, static_cast<float>(i), 0});
        n.D().SetLocalAngle(45);
        return n;
    }
};

TEST_F(TransformTest, WorldMatricesAndChangeCountsFollowEveryChange) {
    const std::vector<Case> cases = {
        {"root moves, whole chain cached",
         {0, 1, 2},
         [](Nodes& n) {
             n.A().SetLocalPosition({4, 5, 0});
         },
         {1, 1, 1, 0}},
        {"root turns, only the root cached (dirty children under a clean parent)",
         {0},
         [](Nodes& n) { n.A().SetLocalAngle(30); },
         {1, 1, 1, 0}},
        {"middle scales, leaf cached",
         {2},
         [](Nodes& n) {
             // Uneven scale above a turned child shears the child's world matrix, which no
             // position, angle and scale could describe; comparing whole matrices still covers it.
             n.B().SetLocalScale({3, 1, 1});
         },
         {0, 1, 1, 0}},
        {"leaf moves under a clean chain, then the root moves",
         {2},
         [](Nodes& n) {
             // C steps for its own write and again for A's, while B steps only for A's. No matrix
             // is read in between, so A's change meets a leaf that is already out of date and must
             // still count there.
             n.C().SetLocalPosition({2, 0, 0});
             n.A().SetLocalPosition({0, -7, 0});
         },
         {1, 1, 2, 0}},
        {"two writes in a row count twice",
         {0, 1, 2},
         [](Nodes& n) {
             // Nothing is read between the writes, so a change to an already dirty node must be
             // counted too and not be skipped.
             n.A().SetLocalPosition({1, 1, 0});
             n.A().SetLocalPosition({2, 2, 0});
         },
         {2, 2, 2, 0}},
        {"world setters on a child",
         {0, 1, 2},
         [](Nodes& n) {
             // Takes a world position for a node that has a parent, so only B's local value may
             // change: A stays at 0 steps, and C follows B.
             n.B().SetPosition({-1, 3, 0});
         },
         {0, 1, 1, 0}},
        {"middle moves under another root, world pose kept",
         {0, 1, 2, 3},
         [](Nodes& n) { n.B().SetParent(&n.D()); },
         {0, 1, 1, 0}},
        {"leaf becomes a root, local pose kept",
         {0, 1, 2},
         [](Nodes& n) { n.C().SetParent(nullptr, false); },
         {0, 0, 1, 0}},
        {"after a move, the old parent's change no longer reaches, the new one's does",
         {0, 1, 2, 3},
         [](Nodes& n) {
             // B and C step once for the move and once for D's turn, but not for A's change, which
             // by then reaches only A. That gives 1, 2, 2, 1.
             n.B().SetParent(&n.D());
             n.A().SetLocalPosition({0, 0, 0});
             n.D().SetLocalAngle(-10);
         },
         {1, 2, 2, 1}},
        {"a move back and forth steps once each time",
         {},
         [](Nodes& n) {
             // Ends under the parent it started from, yet both moves count: what matters is the
             // number of changes, not whether the end state differs.
             n.C().SetParent(&n.D());
             n.C().SetParent(&n.B());
         },
         {0, 0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Nodes n = MakeNodes();
        // Read only for its side effect of filling the cache; the result is dropped on purpose.
        for (const int i : c.CachedBefore) (void)n.All[i]->LocalToWorld();
        std::array<uint32_t, 4> before{};
        std::array<glm::vec3, 4> worldBefore{};
        for (size_t i = 0; i < 4; ++i) {
            before[i] = n.All[i]->ChangeCount();
            // Uses FreshWorld because reading LocalToWorld here would cache every node and undo
            // the mix of cached and uncached nodes that the case asks for. Column 3 of the matrix
            // holds the position.
            worldBefore[i] = glm::vec3(FreshWorld(*n.All[i])[3]);
        }
        c.Act(n);
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(n.All[i]->GetSceneObject().Name());
            // Compared as a difference, since building the tree has already advanced the counts.
            EXPECT_EQ(n.All[i]->ChangeCount() - before[i], c.CountSteps[i]);
            const glm::mat4 fresh = FreshWorld(*n.All[i]);
            const glm::mat4& cached = n.All[i]->LocalToWorld();
            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 4; ++row) EXPECT_NEAR(cached[col][row], fresh[col][row], 1e-4f);
            // Nothing that was not changed moved.
            if (c.CountSteps[i] == 0) {
                EXPECT_NEAR(fresh[3].x, worldBefore[i].x, 1e-4f);
                EXPECT_NEAR(fresh[3].y, worldBefore[i].y, 1e-4f);
            }
        }
    }
}

// Only B is moved, from a parent turned by 90 degrees to one turned by 45. Its local values must
// be worked out anew so that B stays in place, and C, whose local values are not touched, stays
// with it.
TEST_F(TransformTest, MovingUnderAnotherParentKeepsTheWorldPoseOfTheSubtree) {
    Nodes n = MakeNodes();
    const glm::vec3 b = n.B().Position();
    const glm::vec3 c = n.C().Position();
    const float cAngle = n.C().Angle();
    n.B().SetParent(&n.D());
    EXPECT_EQ(n.B().Parent(), &n.D());
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(n.B().Position()[i], b[i], 1e-4f);
        EXPECT_NEAR(n.C().Position()[i], c[i], 1e-4f);
    }
    // Angles are in degrees, hence the wider tolerance than for positions.
    EXPECT_NEAR(n.C().Angle(), cAngle, 1e-3f);
}

}  // namespace
}  // namespace Engine
