// Rigid bodies: motion, drag, forces, sleep, and keeping body and transform in step.

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTestFixture.h"

namespace Gobble::Test {
namespace {

using Engine::EBodyType2D;
using Engine::Physics2D;
using Engine::RigidBody2D;
using Engine::SceneObject;

using BodyTest = PhysicsTest;

RigidBody2D* BodyOf(SceneObject* o) { return o->GetComponent<RigidBody2D>(); }

TEST_F(BodyTest, VelocityMovesTheBodyAndTheTransformFollows) {
    SceneObject* fish = MakeDisc("Fish", {1, 2}, 0.5f);
    RigidBody2D* rb = BodyOf(fish);
    rb->SetVelocity({1, -0.5f});
    rb->SetAngularVelocity(90);
    Steps(50);  // one second
    EXPECT_NEAR(rb->Position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(rb->Position().y, 1.5f, 1e-4f);
    EXPECT_NEAR(fish->GetTransform().Position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(fish->GetTransform().Position().y, 1.5f, 1e-4f);
    // The default angular drag slows the turn a little; the transform shows the body's angle.
    EXPECT_NEAR(rb->Rotation(), fish->GetTransform().Angle(), 1e-3f);
    EXPECT_GT(rb->Rotation(), 85.0f);
    EXPECT_LT(rb->Rotation(), 90.0f);
}

TEST_F(BodyTest, DragTakesAShareOfTheSpeedEachStep) {
    struct Case {
        float Drag;
        float SpeedAfterOneSecond;
    };
    // v' = v / (1 + dt * drag) per step.
    const Case cases[] = {
        {0.0f, 1.0f}, {1.0f, std::pow(1.0f / 1.02f, 50.0f)}, {5.0f, std::pow(1.0f / 1.1f, 50.0f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Drag);
        Engine::World::Clear();
        RigidBody2D* rb = BodyOf(MakeDisc("Fish", {0, 0}, 0.5f));
        rb->SetDrag(c.Drag);
        rb->SetVelocity({1, 0});
        Steps(50);
        EXPECT_NEAR(rb->Velocity().x, c.SpeedAfterOneSecond, 1e-4f);
    }
}

TEST_F(BodyTest, ForceActsForOneStepInProportionToMass) {
    RigidBody2D* rb = BodyOf(MakeDisc("Fish", {0, 0}, 0.5f));
    rb->SetMass(2.0f);
    rb->AddForce({4, 0});  // a = 2 for one step
    Steps(1);
    EXPECT_NEAR(rb->Velocity().x, 2.0f * kDt, 1e-5f);
    Steps(1);
    EXPECT_NEAR(rb->Velocity().x, 2.0f * kDt, 1e-5f);

    // The same force on the default mass of 1 is twice the push.
    RigidBody2D* light = BodyOf(MakeDisc("Light", {5, 0}, 0.5f));
    light->AddForce({4, 0});
    Steps(1);
    EXPECT_NEAR(light->Velocity().x, 4.0f * kDt, 1e-5f);
}

TEST_F(BodyTest, GravityOnlyActsOnBodiesThatAskForIt) {
    Physics2D::SetGravity({0, -10});
    RigidBody2D* floating = BodyOf(MakeDisc("Floating", {0, 0}, 0.5f));
    RigidBody2D* falling = BodyOf(MakeDisc("Falling", {5, 0}, 0.5f));
    falling->SetGravityScale(1.0f);
    Steps(10);
    EXPECT_FLOAT_EQ(floating->Velocity().y, 0.0f);
    EXPECT_NEAR(falling->Velocity().y, -2.0f, 1e-4f);
}

TEST_F(BodyTest, TransformMovedByCodeReachesTheBodyAtTheNextStep) {
    SceneObject* fish = MakeDisc("Fish", {0, 0}, 0.5f);
    RigidBody2D* rb = BodyOf(fish);
    rb->SetVelocity({1, 0});
    Steps(1);
    fish->GetTransform().SetPosition({5, 5, 3});
    fish->GetTransform().SetLocalAngle(30);
    Steps(1);
    EXPECT_NEAR(rb->Position().x, 5.0f + kDt, 1e-4f);  // moved, and its velocity kept
    EXPECT_NEAR(rb->Position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(rb->Rotation(), 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(fish->GetTransform().Position().z, 3.0f);  // depth is the transform's own

    // Moving a parent moves the body on its child too.
    SceneObject* school = SceneObject::Create("School");
    SceneObject* member =
        MakeDisc("Member", {1, 0}, 0.5f, EBodyType2D::Dynamic, true, false, &school->GetTransform());
    school->GetTransform().SetPosition({0, 10, 0});
    Steps(1);
    EXPECT_NEAR(BodyOf(member)->Position().y, 10.0f, 1e-4f);
}

TEST_F(BodyTest, PoseWrittenToTheTransformIsReadBackBeforeTheNextStep) {
    // A level places its player through the transform, and the player's own step then clamps the
    // body's position into the map: the clamp must start from the new place, not the old one.
    SceneObject* fish = MakeDisc("Fish", {-30, 5}, 0.5f);
    RigidBody2D* rb = BodyOf(fish);
    Steps(1);
    fish->GetTransform().SetPosition({1, 2, 0});
    fish->GetTransform().SetLocalAngle(45);
    EXPECT_NEAR(rb->Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rb->Rotation(), 45.0f, 1e-3f);
    rb->SetPosition(glm::max(rb->Position(), glm::vec2(-20, -12)));  // inside already: stays put
    Steps(1);
    EXPECT_NEAR(rb->Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->Position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(rb->Rotation(), 45.0f, 1e-3f);  // the turn written with the move is kept

    fish->GetTransform().SetPosition({7, 7, 0});
    rb->SetRotation(90);  // a turn through the body keeps the move written just before
    Steps(1);
    EXPECT_NEAR(rb->Position().x, 7.0f, 1e-4f);
    EXPECT_NEAR(rb->Rotation(), 90.0f, 1e-3f);
}

TEST_F(BodyTest, ParentScaledToNothingNeverCarriesNaNIntoTheSimulation) {
    Engine::LogCapture log;
    SceneObject* group = SceneObject::Create("Group");
    SceneObject* fish =
        MakeDisc("Fish", {1, 0}, 0.5f, EBodyType2D::Dynamic, true, false, &group->GetTransform());
    RigidBody2D* rb = BodyOf(fish);
    rb->SetVelocity({1, 0});
    group->GetTransform().SetLocalScale({0, 0, 1});  // the transform below cannot be solved for now
    Steps(3);
    EXPECT_TRUE(std::isfinite(rb->Position().x));
    group->GetTransform().SetLocalScale({1, 1, 1});
    Steps(2);
    EXPECT_TRUE(std::isfinite(rb->Position().x));
    EXPECT_NEAR(fish->GetTransform().Position().x, rb->Position().x, 1e-4f);
    Engine::RaycastHit2D hit;
    EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, 20, Physics2D::AllLayers, &hit, 1), 1);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(BodyTest, SetPositionTeleportsBodyAndTransformAtOnce) {
    SceneObject* fish = MakeDisc("Fish", {0, 0}, 0.5f);
    RigidBody2D* rb = BodyOf(fish);
    rb->SetPosition({3, 4});
    rb->SetRotation(-90);
    EXPECT_NEAR(fish->GetTransform().Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(fish->GetTransform().Up().x, 1.0f, 1e-5f);  // -90 turns +y onto +x
    Engine::RaycastHit2D hit;
    ASSERT_EQ(Physics2D::Raycast({0, 4}, {1, 0}, 10, Physics2D::AllLayers, &hit, 1), 1);
    EXPECT_NEAR(hit.Point.x, 2.5f, 1e-3f);
}

TEST_F(BodyTest, MovePositionArrivesInOneStepAndKeepsTheBodysOwnVelocity) {
    SceneObject* paddle = MakeDisc("Paddle", {0, 0}, 0.5f, EBodyType2D::Kinematic);
    RigidBody2D* rb = BodyOf(paddle);
    rb->MovePosition({1, 0});
    rb->MoveRotation(45);
    Steps(1);
    EXPECT_NEAR(rb->Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->Rotation(), 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rb->Velocity().x, 0.0f);
    Steps(1);
    EXPECT_NEAR(rb->Position().x, 1.0f, 1e-4f);
}

TEST_F(BodyTest, SleepingBodyStopsUntilWokenOrGivenAVelocity) {
    RigidBody2D* rb = BodyOf(MakeDisc("Fish", {0, 0}, 0.5f));
    rb->SetVelocity({1, 0});
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_FLOAT_EQ(rb->Velocity().x, 0.0f);
    Steps(5);
    EXPECT_FLOAT_EQ(rb->Position().x, 0.0f);
    rb->SetVelocity({1, 0});
    EXPECT_TRUE(rb->IsAwake());
    Steps(1);
    EXPECT_NEAR(rb->Position().x, kDt, 1e-5f);
}

TEST_F(BodyTest, NotSimulatedBodyLeavesTheWorldWithItsColliders) {
    SceneObject* zone = MakeBox("Zone", {0, 0}, {2, 2}, true);
    Listen(zone);
    SceneObject* fish = MakeDisc("Fish", {0, 0}, 0.5f);
    RigidBody2D* rb = BodyOf(fish);
    rb->SetSimulated(false);
    rb->SetVelocity({1, 0});
    Steps(5);
    EXPECT_TRUE(Take().empty());
    EXPECT_FLOAT_EQ(fish->GetTransform().Position().x, 0.0f);
    rb->SetSimulated(true);
    Steps(1);
    EXPECT_EQ(Take(), (Events{"Zone begin Fish"}));
}

TEST_F(BodyTest, FreezeRotationKeepsTheAngleAndTheMass) {
    RigidBody2D* rb = BodyOf(MakeDisc("Fish", {0, 0}, 0.5f));
    rb->SetFreezeRotation(true);
    rb->SetAngularVelocity(90);
    Steps(10);
    EXPECT_FLOAT_EQ(rb->Rotation(), 0.0f);
    EXPECT_FLOAT_EQ(rb->Mass(), 1.0f);
    rb->AddForce({1, 0});
    Steps(1);
    EXPECT_NEAR(rb->Velocity().x, kDt, 1e-5f);  // the mass survived the change
}

TEST_F(BodyTest, StaticBodyDoesNotMove) {
    RigidBody2D* rb = BodyOf(MakeDisc("Rock", {0, 0}, 0.5f, EBodyType2D::Static));
    rb->SetVelocity({1, 0});
    rb->AddForce({10, 0});
    Steps(5);
    EXPECT_FLOAT_EQ(rb->Position().x, 0.0f);
}

// Sets the velocity in its physics step, as the player does.
struct Swimmer : Engine::Component {
    void OnPhysicsStep() override { GetComponent<RigidBody2D>()->SetVelocity({2, 0}); }
};

TEST_F(BodyTest, FrameLoopRunsComponentStepsThenTheSimulation) {
    Engine::Application::Reset();
    Physics2D::Install();
    SceneObject* fish = MakeDisc("Fish", {0, 0}, 0.5f);
    fish->AddComponent<Swimmer>();
    Engine::Application::RunFrame(0.02f);  // start, then one fixed step
    EXPECT_NEAR(fish->GetTransform().Position().x, 0.04f, 1e-5f);
    Engine::Application::RunFrame(0.01f);  // not enough for a step
    Engine::Application::RunFrame(0.01f);
    EXPECT_NEAR(fish->GetTransform().Position().x, 0.08f, 1e-5f);
}

}  // namespace
}  // namespace Gobble::Test
