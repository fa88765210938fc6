// Trigger and collision callbacks: when they begin, how long they stay, and who hears them.

#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTestFixture.h"
#include "tests/support/Asserts.h"

namespace Gobble::Test {
namespace {

using Engine::EBodyType2D;
using Engine::Physics2D;
using Engine::SceneObject;
using ::testing::UnorderedElementsAre;

using ContactTest = PhysicsTest;

// Listen records the callbacks an object receives as "listener event other", and Take returns that
// record and empties it, so each check sees only the steps since the last Take. The step that
// begins a contact reports no stay; stays start with the step after.
TEST_F(ContactTest, TriggerBeginsOnceThenStaysEachStepUntilItLeaves) {
    SceneObject* zone = MakeBox("Zone", {0, 0}, {2, 2}, /*trigger=*/true);
    SceneObject* fish = MakeDisc("Fish", {0, 0}, 0.5f);
    Listen(zone);
    Listen(fish);

    Steps(1);
    EXPECT_THAT(Take(), UnorderedElementsAre("Zone begin Fish", "Fish begin Zone"));
    Steps(3);
    const Events stays = Take();
    // Three steps times two listeners. The exact counts show that neither side misses a step or
    // hears one twice.
    EXPECT_EQ(stays.size(), 6u);
    EXPECT_EQ(std::count(stays.begin(), stays.end(), "Zone stay Fish"), 3);
    EXPECT_EQ(std::count(stays.begin(), stays.end(), "Fish stay Zone"), 3);

    // Leaving is silent: the record stays empty, with neither a last stay nor an end event. The
    // old contact is forgotten, so coming back counts as a new begin.
    fish->GetComponent<Engine::RigidBody2D>()->SetPosition({10, 0});
    Steps(2);
    EXPECT_TRUE(Take().empty());
    fish->GetComponent<Engine::RigidBody2D>()->SetPosition({0.5f, 0});
    Steps(1);
    EXPECT_THAT(Take(), UnorderedElementsAre("Zone begin Fish", "Fish begin Zone"));
}

TEST_F(ContactTest, CollisionBeginCarriesBothSidesOfTheContact) {
    SceneObject* a = MakeDisc("A", {0, 0}, 0.5f);
    SceneObject* b = MakeDisc("B", {1.2f, 0}, 0.5f);
    auto* rbA = a->GetComponent<Engine::RigidBody2D>();
    auto* rbB = b->GetComponent<Engine::RigidBody2D>();
    // The edges are 1.2 - 0.5 - 0.5 = 0.2 apart and close at 2 per second, so the discs meet after
    // about 0.1 s, well within the ten steps.
    rbA->SetVelocity({2, 0});
    ContactLog* logA = Listen(a);
    ContactLog* logB = Listen(b);

    Steps(10);
    ASSERT_EQ(logA->Collisions, 1);
    ASSERT_EQ(logB->Collisions, 1);
    EXPECT_THAT(Take(), UnorderedElementsAre("A hit B", "B hit A"));  // no stays for solid contacts

    // Each side gets the contact from its own point of view: Collider and Rigidbody are the
    // listener's, the Other fields the partner's. The normal and relative velocity change sign
    // between the two. The velocity is the other's minus one's own, 0 - 2 = -2 for A, taken before
    // the contact changed either speed.
    const Engine::Collision2D& ca = logA->Last;
    EXPECT_EQ(ca.Collider, a->GetComponent<Engine::Collider2D>());
    EXPECT_EQ(ca.OtherCollider, b->GetComponent<Engine::Collider2D>());
    EXPECT_EQ(ca.Rigidbody, rbA);
    EXPECT_EQ(ca.OtherRigidbody, rbB);
    ASSERT_GE(ca.PointCount, 1);
    // The contact point has to lie between the two centres, which started at 0 and 1.2.
    EXPECT_GT(ca.Points[0].x, 0.0f);
    EXPECT_LT(ca.Points[0].x, 1.2f);
    EXPECT_NEAR(ca.Points[0].y, 0.0f, 1e-3f);
    EXPECT_NEAR(ca.Normal.x, 1.0f, 1e-4f);  // from A toward B
    EXPECT_NEAR(ca.RelativeVelocity.x, -2.0f, 1e-3f);
    EXPECT_EQ(&ca.OtherObject(), b);

    const Engine::Collision2D& cb = logB->Last;
    EXPECT_EQ(cb.Collider, b->GetComponent<Engine::Collider2D>());
    EXPECT_EQ(cb.Rigidbody, rbB);
    EXPECT_NEAR(cb.Normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(cb.RelativeVelocity.x, 2.0f, 1e-3f);
    // The contact pushed B.
    EXPECT_GT(rbB->Velocity().x, 0.1f);
}

TEST_F(ContactTest, CollisionWithAStaticColliderHasNoOtherBody) {
    SceneObject* wall = MakeBox("Wall", {2, 0}, {1, 4});
    SceneObject* fish = MakeDisc("Fish", {0, 0}, 0.5f);
    fish->GetComponent<Engine::RigidBody2D>()->SetVelocity({3, 0});
    ContactLog* log = Listen(fish);
    Listen(wall);
    // The wall's near face is at 1.5 and the fish's edge at 0.5, so a gap of 1 at speed 3 closes
    // in about 0.33 s; 20 steps are 0.4 s.
    Steps(20);
    ASSERT_EQ(log->Collisions, 1);
    // A collider without a body leaves this pointer null, so a callback must check it before use.
    // OtherCollider is set in either case.
    EXPECT_EQ(log->Last.OtherRigidbody, nullptr);
    EXPECT_EQ(log->Last.OtherCollider->AttachedRigidbody(), nullptr);
    EXPECT_THAT(Take(), UnorderedElementsAre("Fish hit Wall", "Wall hit Fish"));
}

TEST_F(ContactTest, InactiveAncestorTakesTheBodyOutAndBringsItBackWhereTheTransformIs) {
    SceneObject* zone = MakeBox("Zone", {0, 0}, {2, 2}, /*trigger=*/true);
    Listen(zone);
    SceneObject* group = SceneObject::Create("Group");
    SceneObject* fish =
        MakeDisc("Fish", {5, 0}, 0.5f, EBodyType2D::Dynamic, true, false, &group->GetTransform());
    // Switching off the parent takes the child's body out of the simulation although the child
    // itself was not touched.
    group->SetActive(false);
    fish->GetTransform().SetPosition({0, 0, 0});  // moved into the zone while away
    Steps(3);
    EXPECT_TRUE(Take().empty());

    // The body comes back at the transform's new place, inside the zone, and not at (5, 0) where
    // it left. Its return is a new begin.
    group->SetActive(true);
    Steps(1);
    EXPECT_THAT(Take(), UnorderedElementsAre("Zone begin Fish"));
    group->SetActive(false);
    Steps(3);
    EXPECT_TRUE(Take().empty());
    // A ray finds nothing of it while it is away.
    Engine::RaycastHit2D hit;
    // The ray also crosses the zone at the origin, so a count of 0 shows as well that this trigger
    // is not reported as a hit.
    EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, 10, Physics2D::AllLayers, &hit, 1), 0);
}

TEST_F(ContactTest, CallbacksGoOnlyToActiveAndEnabledComponents) {
    SceneObject* zone = MakeBox("Zone", {0, 0}, {2, 2}, true);
    SceneObject* fish = MakeDisc("Fish", {0, 0}, 0.5f);
    // Disabling the listener mutes only that component. The zone's collider still works, and so
    // the fish goes on hearing both begin and stay.
    Listen(zone)->SetEnabled(false);
    Listen(fish);
    Steps(2);
    EXPECT_THAT(Take(), UnorderedElementsAre("Fish begin Zone", "Fish stay Zone"));
}

TEST_F(ContactTest, DisabledColliderEndsItsContacts) {
    SceneObject* zone = MakeBox("Zone", {0, 0}, {2, 2}, true);
    SceneObject* fish = MakeDisc("Fish", {0, 0}, 0.5f);
    Listen(zone);
    Steps(1);
    // Drops the first begin, so that the check below covers only what happens after the collider
    // is disabled.
    Take();
    fish->GetComponent<Engine::Collider2D>()->SetEnabled(false);
    Steps(2);
    EXPECT_TRUE(Take().empty());
    // Disabling takes the collider's shapes out of the world, and the contact goes with them.
    // Enabling builds them anew, which is why the next step reports a begin and not a stay.
    EXPECT_EQ(fish->GetComponent<Engine::Collider2D>()->ShapeCount(), 0);
    fish->GetComponent<Engine::Collider2D>()->SetEnabled(true);
    Steps(1);
    EXPECT_THAT(Take(), UnorderedElementsAre("Zone begin Fish"));
}

// Layers 1 and 2 do not touch each other; each touches itself.
TEST_F(ContactTest, LayerMatrixDecidesWhichPairsTouch) {
    struct Case {
        int ZoneLayer, FishLayer;
        bool Touch;
    };
    // The pair is switched off once, as (1, 2), and the (2, 1) case shows that it holds in both
    // directions. Layer 0 is the control, as its pairing with 1 is left at the default.
    const Case cases[] = {{1, 1, true}, {1, 2, false}, {2, 1, false}, {2, 2, true}, {0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zone layer " << c.ZoneLayer << ", fish layer " << c.FishLayer);
        Engine::World::Clear();
        // Must come before SetLayerCollision, since a reset after it would bring the pair back to
        // its default.
        Physics2D::ResetSettings();
        Physics2D::SetLayerCollision(1, 2, false);
        SceneObject* zone = MakeBox("Zone", {0, 0}, {2, 2}, true, c.ZoneLayer);
        SceneObject* fish = MakeDisc("Fish", {0, 0}, 0.5f);
        fish->SetLayer(c.FishLayer);
        Listen(zone);
        Steps(1);
        // Only the zone listens, so a touching pair gives one begin rather than two.
        EXPECT_EQ(Take().size(), c.Touch ? 1u : 0u);
    }
}

TEST_F(ContactTest, LayerChangeTakesEffectAtTheNextStep) {
    // The named layers and the pairs that may touch come from this settings file. Without it the
    // checks below would mean nothing, so a failed load ends the test.
    ASSERT_TRUE(Physics2D::LoadSettings("Settings/physics"));
    const int player = Engine::Layers::NameToLayer("Player");
    const int levelObj = Engine::Layers::NameToLayer("LevelObj");
    const int beingEat = Engine::Layers::NameToLayer("LevelObj_BeingEat");
    SceneObject* mouth = MakeDisc("Mouth", {0, 0}, 1.0f, EBodyType2D::Kinematic, true, /*trigger=*/true);
    mouth->SetLayer(player);
    SceneObject* prey = MakeDisc("Prey", {0.5f, 0}, 0.3f);
    prey->SetLayer(levelObj);
    Listen(mouth);
    Steps(2);
    EXPECT_THAT(Take(), UnorderedElementsAre("Mouth begin Prey", "Mouth stay Prey"));

    // The prey does not move in this test, so the layer alone ends the contact. It ends without an
    // event, and changing back makes a new begin.
    prey->SetLayer(beingEat);  // swallowed: touches nothing from now on
    Steps(2);
    EXPECT_TRUE(Take().empty());
    prey->SetLayer(levelObj);
    Steps(1);
    EXPECT_THAT(Take(), UnorderedElementsAre("Mouth begin Prey"));
}

TEST_F(ContactTest, ScaledTriggerTouchesWhatItDidNotAndKeepsItsContactWhileGrowing) {
    SceneObject* mouth = MakeDisc("Mouth", {0, 0}, 0.5f, EBodyType2D::Kinematic, true, true);
    MakeDisc("Prey", {1.3f, 0}, 0.5f);  // 0.3 apart at scale 1
    Listen(mouth);
    Steps(2);
    EXPECT_TRUE(Take().empty());

    mouth->GetTransform().SetLocalScale({2, 2, 1});  // radius 1: overlaps by 0.2
    Steps(1);
    EXPECT_THAT(Take(), UnorderedElementsAre("Mouth begin Prey"));
    // The bounds follow the scaled shape: twice the radius of 0.5, times the scale of 2.
    EXPECT_FLOAT_EQ(mouth->GetComponent<Engine::Collider2D>()->Bounds().Width, 2.0f);

    // Growing further rebuilds the shape while touching: still the same contact, no new begin.
    for (float s : {2.2f, 2.4f, 2.6f}) {
        // The radius goes to 1.1, 1.2 and 1.3. If a rebuilt shape lost its contact, each step of
        // growth would report a begin, and code that counts begins would count the same prey
        // again.
        mouth->GetTransform().SetLocalScale({s, s, 1});
        Steps(1);
        EXPECT_THAT(Take(), UnorderedElementsAre("Mouth stay Prey"));
    }
    // Back at radius 0.5 the gap of 0.3 is open again, and the contact ends without an event.
    mouth->GetTransform().SetLocalScale({1, 1, 1});
    Steps(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(ContactTest, ColliderOnAChildIsAShapeOfTheParentBodyAndItsContactsReachTheParent) {
    SceneObject* player = MakeDisc("Player", {0, 0}, 0.5f, EBodyType2D::Kinematic);
    SceneObject* trigger = SceneObject::Create("EatTrigger", &player->GetTransform());
    // The trigger's far edge is at 1.5 + 0.4 = 1.9 and the prey's near edge at 3.5 - 0.3 = 3.2.
    // Only the trigger gets there in time, as the player's own disc ends at 0.5.
    trigger->GetTransform().SetLocalPosition({1.5f, 0, 0});
    auto* eat = trigger->AddComponent<Engine::CircleCollider2D>();
    eat->SetRadius(0.4f);
    eat->SetIsTrigger(true);
    auto* rb = player->GetComponent<Engine::RigidBody2D>();
    EXPECT_EQ(eat->AttachedRigidbody(), rb);
    // The child collider adds no body of its own; it joins the nearest one above it as soon as it
    // is made.
    EXPECT_EQ(Physics2D::BodyCount(), 1);

    Listen(player);
    MakeDisc("Prey", {3.5f, 0}, 0.3f);
    rb->SetVelocity({1, 0});  // the trigger reaches the prey after 1.3 s
    // 60 steps are 1.2 s and bring the trigger's edge to 3.1, just short of 3.2. The next 20 carry
    // it past, and the trigger's centre ends at 1.5 + 1.6 = 3.1.
    Steps(60);
    EXPECT_TRUE(Take().empty());
    Steps(20);
    const Events e = Take();
    ASSERT_FALSE(e.empty());
    // The event bears the player's name although the overlapping collider sits on the child:
    // listeners on the body's object hear for its child shapes.
    EXPECT_EQ(e.front(), "Player begin Prey");
    EXPECT_NEAR(trigger->GetTransform().Position().x, 3.1f, 1e-3f);  // written back through the parent
}

TEST_F(ContactTest, BodyAddedLaterTakesOverTheStaticColliderBelowIt) {
    SceneObject* crate = MakeBox("Crate", {0, 0}, {1, 1});
    auto* box = crate->GetComponent<Engine::Collider2D>();
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    auto* rb = crate->AddComponent<Engine::RigidBody2D>();
    // The takeover happens at once, before a step has run.
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    rb->SetVelocity({1, 0});
    Steps(50);
    EXPECT_NEAR(crate->GetTransform().Position().x, 1.0f, 1e-3f);
    Engine::RaycastHit2D hit;
    ASSERT_EQ(Physics2D::Raycast({-3, 0}, {1, 0}, 10, Physics2D::AllLayers, &hit, 1), 1);
    EXPECT_NEAR(hit.Point.x, 0.5f, 1e-3f);  // the box moved with its new body
    EXPECT_EQ(hit.Rigidbody, rb);

    // Without the body the collider is static again, where the object is.
    SceneObject::Destroy(rb);
    // Destroy only marks the body, and it goes when the queue is processed. Without this call the
    // step below would still run with the body in place.
    Engine::World::ProcessDestroyQueue();
    Steps(1);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    ASSERT_EQ(Physics2D::Raycast({-3, 0}, {1, 0}, 10, Physics2D::AllLayers, &hit, 1), 1);
    // The crate stayed at x = 1, where its body had brought it, so its left face is still at 0.5
    // and not back at -0.5.
    EXPECT_NEAR(hit.Point.x, 0.5f, 1e-3f);
}

// Eats whatever enters: destroys the other object at once, mid-delivery.
struct Eater : Engine::Component {
    int Eaten = 0;
    void OnTriggerBegin(Engine::Collider2D& other) override {
        ++Eaten;
        // The other object and its collider are gone after this call, so nothing below it may use
        // "other".
        Engine::World::DestroyNow(other.GetSceneObject());
    }
};

TEST_F(ContactTest, ObjectDestroyedInACallbackHearsNothingMore) {
    SceneObject* mouth = MakeBox("Mouth", {0, 0}, {4, 4}, true);
    auto* eater = mouth->AddComponent<Eater>();
    // The prey sit at x = 0, 0.7 and 1.4, inside the mouth's half width of 2 and too far apart to
    // touch each other. All three therefore begin in the same step, and each is destroyed while
    // that step's events are still being delivered.
    for (int i = 0; i < 3; ++i) Listen(MakeDisc("Prey" + std::to_string(i), {0.7f * i, 0}, 0.3f));
    Steps(1);
    EXPECT_EQ(eater->Eaten, 3);
    // A prey may hear its begin before the mouth's side runs; nothing reaches it afterwards.
    for (const std::string& e : Take()) EXPECT_THAT(e, ::testing::MatchesRegex("Prey[0-9] begin Mouth"));
    Steps(2);
    EXPECT_TRUE(Take().empty());

    // Marking for destruction (the usual way) silences the object until it is removed.
    struct Marker : Engine::Component {
        void OnTriggerBegin(Engine::Collider2D& other) override {
            SceneObject::Destroy(&other.GetSceneObject());
        }
    };
    // Eater would destroy the late prey on the spot. With it disabled, only Marker answers, and
    // the prey is marked but still exists.
    eater->SetEnabled(false);
    mouth->AddComponent<Marker>();
    Listen(MakeDisc("Late", {0, 0}, 0.3f));
    Steps(1);
    // Drops whatever the late prey heard in the step that marked it; only the steps after that
    // count.
    Take();
    Steps(2);  // still in the same frame: the object exists but counts as gone
    EXPECT_TRUE(Take().empty());
    Engine::World::ProcessDestroyQueue();
    Steps(1);
    EXPECT_TRUE(Take().empty());
}

// A step belongs to the frame loop: one asked for by a contact callback is a programming error. A
// release build logs it and leaves the step out, so the world is stepped once as it should be.
TEST_F(ContactTest, StepAskedForFromInsideACallbackFailsAnAssertion) {
    struct Stepper : Engine::Component {
        void OnTriggerBegin(Engine::Collider2D& /*other*/) override { Physics2D::Simulate(kDt); }
    };
    SceneObject* zone = MakeBox("Zone", {0, 0}, {2, 2}, /*trigger=*/true);
    zone->AddComponent<Stepper>();
    MakeDisc("Fish", {0, 0}, 0.5f);
    Engine::LogCapture log;
    // Keeps the failed assertion from ending the test, so that the step finishes and both the
    // message and the log can be checked.
    AssertRecorder asserts;
    Steps(1);
    // The vector holds the message once where asserts are on and is empty where they are off. The
    // log line below is expected exactly once in either build, as the one fish gives one begin.
    EXPECT_EQ(asserts.Messages(),
              std::vector<std::string>(Engine::kAssertsEnabled ? 1 : 0,
                                       "Physics2D: a step was asked for from inside a contact callback"));
    EXPECT_EQ(log.Count("Physics2D: a step was asked for from inside a contact callback; ignored"), 1u);
}

}  // namespace
}  // namespace Gobble::Test
