// Collider shapes: polygons, bounds, registration and shapes that follow scale and pose.

#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "engine/core/Serialization.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/physics/detail/ShapeBuilder.h"
#include "tests/engine/physics/PhysicsTestFixture.h"

namespace Gobble::Test {
namespace {

using Engine::Physics2D;
using Engine::PolygonCollider2D;
using Engine::RaycastHit2D;
using Engine::SceneObject;

using ShapeTest = PhysicsTest;

// Checks how colliders turn outlines, sizes and offsets into shapes, and how those shapes keep up
// with their transforms. Most scene tests change a transform or body, run a step so that the
// simulation picks the change up, and then cast a ray, whose hit point shows where an edge lies.
// Bounds are read straight after a change, with no step between. Triangulation, type registration
// and the collider slot list are checked directly, without rays.
PolygonCollider2D* MakePolygon(const std::string& name, std::vector<glm::vec2> points) {
    SceneObject* o = SceneObject::Create(name);
    auto* p = o->AddComponent<PolygonCollider2D>();
    p->SetPoints(std::move(points));
    return p;
}

// Counts colliders, not their pieces, along 20 units of ray. The four slots cap the result, so a
// scene with more colliders on the line would still read as 4.
int HitsAt(glm::vec2 origin, glm::vec2 dir) {
    RaycastHit2D hits[4];
    return Physics2D::Raycast(origin, dir, 20, Physics2D::AllLayers, hits, 4);
}

TEST_F(ShapeTest, ConcavePolygonIsSplitAndKeepsItsNotch) {
    // An L: the square (0,0)-(2,2) without its top-right quarter.
    PolygonCollider2D* l = MakePolygon("L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_GT(l->ShapeCount(), 1);
    EXPECT_EQ(HitsAt({1.5f, 5}, {0, -1}), 1);  // down through the notch onto the lower arm
    RaycastHit2D hit;
    ASSERT_EQ(Physics2D::Raycast({1.5f, 5}, {0, -1}, 20, Physics2D::AllLayers, &hit, 1), 1);
    // The lower arm's top is at y = 1. A convex hull would have been hit at 1.5, on its edge from
    // (2, 1) to (1, 2).
    EXPECT_NEAR(hit.Point.y, 1.0f, 1e-3f);
    EXPECT_EQ(HitsAt({-1, 0.5f}, {1, 0}), 1);  // one hit per collider, across several pieces
    EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 1.5f}, 0.2f, Physics2D::AllLayers, nullptr, 0), 0);
    Engine::Collider2D* found[2];
    // The circle's centre is 0.5 from both arms and its radius is 0.2, so it fits in the notch.
    // Unlike the call above, this one has room for results, so 0 means nothing was touched.
    EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 1.5f}, 0.2f, Physics2D::AllLayers, found, 2), 0);
    const Engine::Rect b = l->Bounds();
    EXPECT_EQ(b, Engine::Rect(0, 0, 2, 2));
}

TEST_F(ShapeTest, PolygonsWithoutAnAreaGiveNoShapeAndOneError) {
    struct Case {
        const char* Name;
        std::vector<glm::vec2> Points;
        std::string Error;
    };
    // Line has three different points, but the middle one lies between the others and does not
    // count. Bowtie crosses itself at (1, 1); its fifth point gives it a signed area of 1 instead
    // of 0, so a zero-area test alone would let it through.
    const Case cases[] = {
        {"Two",
         {{0, 0}, {1, 0}},
         "Physics2D: the collider on '/Two' has fewer than three distinct points; it has no shape"},
        {"Line",
         {{0, 0}, {1, 0}, {2, 0}},
         "Physics2D: the collider on '/Line' has fewer than three distinct points; it has no shape"},
        {"Repeated",
         {{0, 0}, {0, 0}, {1, 1}, {1, 1}},
         "Physics2D: the collider on '/Repeated' has fewer than three distinct points; it has no shape"},
        {"Bowtie",
         {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}},
         "Physics2D: the collider on '/Bowtie' has an outline that crosses itself; it has no shape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::LogCapture log;
        PolygonCollider2D* p = MakePolygon(c.Name, c.Points);
        EXPECT_EQ(p->ShapeCount(), 0);
        // A new scale makes the step build the shape again; ElementsAre then fails if the same
        // error is logged twice.
        p->GetTransform().SetLocalScale({2, 2, 1});
        Steps(1);  // rebuilt at the new scale: still bad, not reported again
        EXPECT_THAT(log.Errors(), ::testing::ElementsAre(c.Error));
    }
}

TEST_F(ShapeTest, ShapesShrunkToNothingLeaveTheSimulationQuietly) {
    Engine::LogCapture log;
    SceneObject* box = MakeBox("Box", {0, 0}, {1, 1});
    SceneObject* disc = MakeDisc("Disc", {3, 0}, 0.5f);
    for (SceneObject* o : {box, disc}) o->GetTransform().SetLocalScale({0, 0, 1});
    Steps(1);
    EXPECT_EQ(box->GetComponent<Engine::Collider2D>()->ShapeCount(), 0);
    EXPECT_EQ(disc->GetComponent<Engine::Collider2D>()->ShapeCount(), 0);
    EXPECT_EQ(HitsAt({-5, 0}, {1, 0}), 0);
    for (SceneObject* o : {box, disc}) o->GetTransform().SetLocalScale({1, 1, 1});
    Steps(1);
    EXPECT_EQ(HitsAt({-5, 0}, {1, 0}), 2);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ShapeTest, ShapesShrinkingStepByStepAreNotReportedAsBadOutlines) {
    // A swallowed creature shrinks over many steps; on the way its box passes through sizes at
    // which the corners merge, which is not a content error.
    Engine::LogCapture log;
    SceneObject* box = MakeBox("Box", {0, 0}, {0.7f, 2.0f});
    // Runs 29 steps, from a box of 0.21 by 0.6 down to a scale of about 1.4e-5. The small factor
    // makes it pass through sizes on both sides of the point where the shape is dropped.
    for (float s = 0.3f; s > 1e-5f; s *= 0.7f) {
        box->GetTransform().SetLocalScale({s, s, 1});
        Steps(1);
    }
    EXPECT_EQ(box->GetComponent<Engine::Collider2D>()->ShapeCount(), 0);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ShapeTest, ChildColliderFollowsItsPoseAndScaleInsideTheBody) {
    SceneObject* body = MakeDisc("Body", {0, 0}, 0.25f, Engine::EBodyType2D::Kinematic);
    // The fin has a collider but no body of its own, so it belongs to the parent's body and has to
    // turn with it.
    SceneObject* fin = SceneObject::Create("Fin", &body->GetTransform());
    fin->GetTransform().SetLocalPosition({2, 0, 0});
    auto* box = fin->AddComponent<Engine::BoxCollider2D>();
    box->SetSize({1, 1});
    RaycastHit2D hit;
    ASSERT_EQ(Physics2D::Raycast({2, 5}, {0, -1}, 10, Physics2D::AllLayers, &hit, 1), 1);
    EXPECT_NEAR(hit.Point.y, 0.5f, 1e-3f);

    // The body turns a quarter: the fin swings round to +y.
    body->GetComponent<Engine::RigidBody2D>()->SetRotation(90);
    Steps(1);
    ASSERT_EQ(Physics2D::Raycast({0, 5}, {0, -1}, 10, Physics2D::AllLayers, &hit, 1), 1);
    // The fin's centre went from (2, 0) to (0, 2); half its height above that is 2.5.
    EXPECT_NEAR(hit.Point.y, 2.5f, 1e-3f);
    // The fin itself moves and grows inside the body.
    fin->GetTransform().SetLocalPosition({3, 0, 0});
    fin->GetTransform().SetLocalScale({2, 2, 1});
    Steps(1);
    ASSERT_EQ(Physics2D::Raycast({0, 5}, {0, -1}, 10, Physics2D::AllLayers, &hit, 1), 1);
    EXPECT_NEAR(hit.Point.y, 4.0f, 1e-3f);
    EXPECT_EQ(Physics2D::BodyCount(), 1);
}

TEST_F(ShapeTest, MirroredObjectsKeepTheirShapes) {
    SceneObject* box = MakeBox("Box", {0, 0}, {1, 1});
    SceneObject* poly = SceneObject::Create("Poly");
    poly->GetTransform().SetPosition({0, 3, 0});
    poly->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    // A scale of -1 on one axis turns a counter-clockwise outline clockwise; the shapes must
    // survive that change of winding.
    for (SceneObject* o : {box, poly}) o->GetTransform().SetLocalScale({-1, 1, 1});  // a fish turned round
    Steps(1);
    EXPECT_GT(box->GetComponent<Engine::Collider2D>()->ShapeCount(), 0);
    EXPECT_GT(poly->GetComponent<Engine::Collider2D>()->ShapeCount(), 1);
    RaycastHit2D hit;
    // At y = 3.5 the ray crosses the L's lower arm, which covers local y from 0 to 1. Unmirrored,
    // it would be met at x = 0.
    ASSERT_EQ(Physics2D::Raycast({-5, 3.5f}, {1, 0}, 10, Physics2D::AllLayers, &hit, 1), 1);
    EXPECT_NEAR(hit.Point.x, -2.0f, 1e-3f);  // the L now reaches left from its origin
    ASSERT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, 10, Physics2D::AllLayers, &hit, 1), 1);
    EXPECT_NEAR(hit.Point.x, -0.5f, 1e-3f);
}

TEST_F(ShapeTest, ShapesFollowCodeMovesAfterOtherCollidersLeave) {
    // The simulation lists its bodies and colliders in slots and fills a freed slot with the last
    // one: the moved entries must keep following their own transforms, with and without a body.
    SceneObject* first = MakeDisc("First", {0, 0}, 0.5f, Engine::EBodyType2D::Kinematic);
    SceneObject* post = MakeBox("Post", {4, 0}, {1, 1});
    SceneObject* fish = MakeDisc("Fish", {8, 0}, 0.5f, Engine::EBodyType2D::Kinematic);
    SceneObject* rock = MakeBox("Rock", {12, 0}, {1, 1});
    Steps(2);
    // Both are created before Fish and Rock, so freeing their slots gives the last entries, Rock
    // and Fish, new places.
    Engine::World::DestroyNow(*first);
    Engine::World::DestroyNow(*post);
    Steps(1);
    fish->GetTransform().SetLocalScale({3, 3, 1});  // radius 1.5
    rock->GetTransform().SetPosition({12, 3, 0});
    Steps(1);
    RaycastHit2D hit;
    ASSERT_EQ(Physics2D::Raycast({8, 5}, {0, -1}, 10, Physics2D::AllLayers, &hit, 1), 1);
    EXPECT_NEAR(hit.Point.y, 1.5f, 1e-3f);
    ASSERT_EQ(Physics2D::Raycast({12, -5}, {0, 1}, 20, Physics2D::AllLayers, &hit, 1), 1);
    EXPECT_NEAR(hit.Point.y, 2.5f, 1e-3f);
    EXPECT_EQ(HitsAt({-5, 0}, {1, 0}), 1);  // only the fish is left on the old line
    EXPECT_EQ(Physics2D::BodyCount(), 1);
    // A turn and a teleport through the body keep its moved collider in step as well.
    auto* body = fish->GetComponent<Engine::RigidBody2D>();
    body->SetRotation(30);
    body->SetPosition({8, -4});
    Steps(1);
    ASSERT_EQ(Physics2D::Raycast({8, 5}, {0, -1}, 20, Physics2D::AllLayers, &hit, 1), 1);
    // This is -4 plus the radius of 1.5. The scale set earlier has to outlast the teleport, for an
    // unscaled disc would give -3.5.
    EXPECT_NEAR(hit.Point.y, -2.5f, 1e-3f);
}

TEST_F(ShapeTest, BoundsFollowOffsetScaleAndRotation) {
    SceneObject* o = MakeBox("Box", {1, 1}, {2, 1});
    auto* box = o->GetComponent<Engine::BoxCollider2D>();
    box->SetOffset({1, 0});
    // The offset puts the centre at (2, 1), so the box runs from x = 1 to 3. The Rect holds the
    // lower left corner, then width and height.
    EXPECT_EQ(box->Bounds(), Engine::Rect(1, 0.5f, 2, 1));
    o->GetTransform().SetLocalScale({2, 2, 1});
    // Scale stretches the offset as well: the centre moves to x = 1 + 2 = 3, and half the width of
    // 4 leaves the left edge at 1.
    EXPECT_EQ(box->Bounds(), Engine::Rect(1, 0, 4, 2));
    o->GetTransform().SetLocalScale({1, 1, 1});
    o->GetTransform().SetLocalAngle(90);
    // The quarter turn swings the offset to (0, 1): centre (1, 2), with width and height
    // exchanged. The cosine of 90 degrees does not come out as exactly 0 in floats, hence the
    // tolerance.
    const Engine::Rect r = box->Bounds();
    EXPECT_NEAR(r.X, 0.5f, 1e-5f);
    EXPECT_NEAR(r.Y, 1.0f, 1e-5f);
    EXPECT_NEAR(r.Width, 1.0f, 1e-5f);
    EXPECT_NEAR(r.Height, 2.0f, 1e-5f);
    // A circle under non-uniform scale takes the larger axis.
    SceneObject* d = MakeDisc("Disc", {0, 0}, 0.5f, Engine::EBodyType2D::Dynamic, false);
    d->GetTransform().SetLocalScale({1, 3, 1});
    EXPECT_EQ(d->GetComponent<Engine::Collider2D>()->Bounds(), Engine::Rect(-1.5f, -1.5f, 3, 3));
}

TEST_F(ShapeTest, TriangulationCoversTheOutline) {
    using Engine::PhysicsDetail::ShapeBuilder;
    struct Case {
        const char* Name;
        std::vector<glm::vec2> Points;
        bool Ok;
        size_t Triangles;
    };
    // A simple outline of n corners gives n - 2 triangles: 4 for the L's six. The collinear case
    // starts with five points, but (1, 0) is dropped as it adds no corner, which leaves four and
    // so 2 triangles.
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true, 2},
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, true, 4},
        {"clockwise L", {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}, true, 4},
        {"with a collinear point", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, true, 2},
        {"bowtie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<glm::vec2> p = c.Points;
        std::vector<int> scratch, tris;
        // Clean edits p in place, so the indices in tris refer to the cleaned points and not to
        // c.Points. The && keeps Triangulate from seeing an outline that Clean turned down.
        const bool ok = ShapeBuilder::Clean(p) && ShapeBuilder::Triangulate(p, scratch, tris);
        EXPECT_EQ(ok, c.Ok);
        if (!ok) continue;
        EXPECT_EQ(tris.size(), c.Triangles * 3);
        float area = 0, outline = 0;
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const glm::vec2 a = p[tris[i]], b = p[tris[i + 1]], q = p[tris[i + 2]];
            // Half the cross product of two edges: the signed area, positive for a
            // counter-clockwise triangle.
            const float t = 0.5f * ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x));
            EXPECT_GT(t, 0.0f);  // every piece counter-clockwise
            area += t;
        }
        // Shoelace sum over the cleaned outline, 3 for the L. It is signed, so the match with the
        // positive triangle areas also proves that the clockwise L was turned round.
        for (size_t i = 0; i < p.size(); ++i)
            outline += 0.5f * (p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y);
        EXPECT_NEAR(area, outline, 1e-4f);
    }
}

TEST_F(ShapeTest, RegisteredTypesCreateCollidersFromFields) {
    Engine::RegisterCoreTypes();
    Physics2D::RegisterTypes();
    const Engine::TypeInfo* circle = Engine::TypeRegistry::Find("Engine.CircleCollider2D");
    ASSERT_NE(circle, nullptr);
    const Engine::TypeInfo* base = Engine::TypeRegistry::Find("Engine.Collider2D");
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->IsAbstract());
    SceneObject* o = SceneObject::Create("Fish");
    auto* c = static_cast<Engine::CircleCollider2D*>(o->AddComponent(*circle));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(circle->FindField("Radius")->Set(*c, Engine::Value(2.0)));
    EXPECT_TRUE(circle->FindField("IsTrigger")->Set(*c, Engine::Value(true)));
    EXPECT_FLOAT_EQ(c->Radius(), 2.0f);
    EXPECT_TRUE(c->IsTrigger());
    const Engine::TypeInfo* body = Engine::TypeRegistry::Find("Engine.RigidBody2D");
    ASSERT_NE(body, nullptr);
    auto* rb = static_cast<Engine::RigidBody2D*>(o->AddComponent(*body));
    EXPECT_TRUE(body->FindField("BodyType")->Set(*rb, Engine::Value(int64_t{1})));
    EXPECT_EQ(rb->BodyType(), Engine::EBodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(rb->GravityScale(), 0.0f);
    for (const char* name : {"Engine.BoxCollider2D", "Engine.PolygonCollider2D"})
        EXPECT_NE(Engine::TypeRegistry::Find(name), nullptr) << name;
}

TEST(ColliderSlotList, KeepsItsOrderAsItMovesBetweenTheBodyAndTheHeap) {
    // A body's first two collider slots live in its state, more go to the heap all together; the
    // list must read the same either way, through growth and removals from every position.
    struct Step {
        const char* Name;
        bool Erase;
        size_t Slot;
        std::vector<size_t> After;
    };
    // Each step works on the list the previous one left, so the rows cannot be reordered or run
    // alone. Removal closes the gap and keeps the order: 9 taken out of {7, 3, 9, 1} leaves {7, 3,
    // 1}.
    const std::vector<Step> steps = {
        {"first", false, 7, {7}},
        {"second, still in place", false, 3, {7, 3}},
        {"a third moves all to the heap", false, 9, {7, 3, 9}},
        {"a fourth", false, 1, {7, 3, 9, 1}},
        {"a slot it does not hold", true, 42, {7, 3, 9, 1}},
        {"from the middle, on the heap", true, 9, {7, 3, 1}},
        {"the first: back in place", true, 7, {3, 1}},
        {"again past two", false, 5, {3, 1, 5}},
        {"the last", true, 5, {3, 1}},
        {"down to one", true, 3, {1}},
        {"empty", true, 1, {}},
    };
    Engine::PhysicsDetail::ColliderSlotList list;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        if (step.Erase)
            list.erase(step.Slot);
        else
            list.push_back(step.Slot);
        EXPECT_EQ(std::vector<size_t>(list.begin(), list.end()), step.After);
        EXPECT_EQ(list.size(), step.After.size());
    }
    // Three entries push the list to the heap again, so clear is tried from there; the push after
    // it shows that the emptied list can be used again.
    list.push_back(4);
    list.push_back(6);
    list.push_back(8);
    list.clear();
    EXPECT_TRUE(list.empty());
    list.push_back(2);
    EXPECT_EQ(std::vector<size_t>(list.begin(), list.end()), std::vector<size_t>{2});
}

}  // namespace
}  // namespace Gobble::Test
