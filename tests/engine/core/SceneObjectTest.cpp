/*
 * Drives scene objects and components through whole frames and checks which hooks run, in what
 * order, and when destroyed things really go away; the last tests cover lookup and transforms.
 * Recorder components append "id:hook" strings to the list behind gEvents, which the fixture
 * points at its own vector. Most tests then compare that list as a whole, so a missing, extra or
 * reordered call fails. Tests about a steady frame first run a frame and clear the list, to keep
 * creation and start calls out of the comparison.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/GobbleTest.h"

namespace Engine {
namespace {

// Hooks reach the running test's list through this global, since AddComponent passes them nothing.
// Null means that calls are not recorded.
std::vector<std::string>* gEvents = nullptr;

struct Recorder : Component {
    // Read at the moment of each call, so an Id assigned after AddComponent shows up only in the
    // calls that follow.
    std::string Id = "r";
    void Note(const char* what) {
        if (gEvents) gEvents->push_back(Id + ":" + what);
    }
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnPhysicsStep() override { Note("step"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }
};

// Only a frame hook: the step and late-frame passes leave it out after their first call.
struct FrameOnly : Component {
    std::string Id = "f";
    void OnFrame() override {
        if (gEvents) gEvents->push_back(Id + ":frame");
    }
};

// A handle converts towards a base only; the reverse would hand out an unchecked downcast, and
// unrelated classes never convert.
static_assert(std::is_convertible_v<Handle<Recorder>, Handle<Component>>);
static_assert(std::is_convertible_v<Handle<Recorder>, Handle<Object>>);
static_assert(!std::is_convertible_v<Handle<Component>, Handle<Recorder>>);
// is_convertible looks at implicit conversion only; this line also rules out an explicit
// construction from the base handle.
static_assert(!std::is_constructible_v<Handle<Recorder>, Handle<Component>>);
static_assert(!std::is_convertible_v<Handle<SceneObject>, Handle<Component>>);

class SceneObjectTest : public Gobble::Test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gEvents = &events;
    }
    // The base teardown runs first, while gEvents still points at a live vector, so a hook fired
    // from there can still record. The pointer is cleared before the fixture and its vector die.
    void TearDown() override {
        EngineTest::TearDown();
        gEvents = nullptr;
    }
    // One frame by hand. Starts go first, so a new component gets OnStart before its first step,
    // and the destroy queue goes last, so what was marked during the frame is removed at its end.
    // Changing this order changes the expected lists below.
    static void Frame() {
        World::RunPendingStarts();
        World::CallPhysicsStep();
        World::CallFrame();
        World::CallLateFrame();
        World::ProcessDestroyQueue();
    }
    std::vector<std::string> events;
};

TEST_F(SceneObjectTest, LifecycleRunsInOrder) {
    SceneObject* o = SceneObject::Create("A");
    o->AddComponent<Recorder>();
    Frame();
    // Once marked, the object gets no further step, frame or late call: the second frame adds only
    // "disabled" and "destroyed", in that order.
    SceneObject::Destroy(o);
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"r:created", "r:enabled", "r:start", "r:step", "r:frame",
                                                "r:late", "r:disabled", "r:destroyed"}));
}

// Calls are grouped by pass, not by object: all steps, then all frames, then all late frames, each
// pass in the order the components were added. FrameOnly objects show up in the frame pass alone.
TEST_F(SceneObjectTest, PerFrameCallsKeepRegistrationOrderAsComponentsComeAndGo) {
    // The tag is a null pointer whose only use is to let the lambda deduce the component type; it
    // is never dereferenced.
    auto add = [](const char* name, auto* tag, const char* id) {
        using T = std::remove_pointer_t<decltype(tag)>;
        SceneObject* o = SceneObject::Create(name);
        o->AddComponent<T>()->Id = id;
        return o;
    };
    SceneObject* a = add("A", static_cast<Recorder*>(nullptr), "a");
    add("B", static_cast<FrameOnly*>(nullptr), "b");
    add("C", static_cast<Recorder*>(nullptr), "c");
    // The first frame uses up the start calls, so the second one shows only what repeats.
    Frame();
    events.clear();
    Frame();
    const std::vector<std::string> steady{"a:step",  "c:step", "a:frame", "b:frame",
                                          "c:frame", "a:late", "c:late"};
    EXPECT_EQ(events, steady);

    // One leaves, one comes after the rest; a disabled one pauses and comes back in its place.
    SceneObject::Destroy(a);
    SceneObject* d = add("D", static_cast<FrameOnly*>(nullptr), "d");
    SceneObject* e = add("E", static_cast<Recorder*>(nullptr), "e");
    Frame();
    events.clear();
    // OnDisabled runs within this call, before the next frame's passes, so "e:disabled" heads the
    // list and e is then absent from all three passes.
    e->GetComponent<Recorder>()->SetEnabled(false);
    Frame();
    EXPECT_EQ(events,
              (std::vector<std::string>{"e:disabled", "c:step", "b:frame", "c:frame", "d:frame", "c:late"}));
    events.clear();
    // Enabling again gives "e:enabled" but no second "start", and e runs after c as before. Two
    // frames follow: one with d marked but still queued, one after its removal. Both must give the
    // same seven calls.
    e->GetComponent<Recorder>()->SetEnabled(true);
    SceneObject::Destroy(d);
    Frame();
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"e:enabled", "c:step", "e:step", "b:frame", "c:frame",
                                                "e:frame", "c:late", "e:late", "c:step", "e:step", "b:frame",
                                                "c:frame", "e:frame", "c:late", "e:late"}));
}

// The child is active itself, yet an inactive parent holds back even OnCreated, so the list stays
// empty after AddComponent and a full frame. Activating the parent then brings all the calls from
// "created" to "late" in a single frame.
TEST_F(SceneObjectTest, InactiveAncestorStopsUpdatesAndDelaysCreation) {
    SceneObject* parent = SceneObject::Create("P");
    parent->SetActive(false);
    SceneObject* child = SceneObject::Create("C", &parent->GetTransform());
    child->AddComponent<Recorder>();
    Frame();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    Frame();
    EXPECT_EQ(events,
              (std::vector<std::string>{"r:created", "r:enabled", "r:start", "r:step", "r:frame", "r:late"}));
    events.clear();
    // Deactivating the parent again only disables the child's component; nothing is destroyed, and
    // the passes skip it.
    parent->SetActive(false);
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"r:disabled"}));
}

TEST_F(SceneObjectTest, DestroyMarksAtOnceAndRemovesAtFrameEnd) {
    SceneObject* o = SceneObject::Create("A");
    SceneObject* child = SceneObject::Create("B", &o->GetTransform());
    // A handle answers two questions: its bool value says whether the object still exists, IsAlive
    // whether it is also not marked for destruction. Between Destroy and the queue run the two
    // differ, for the child as well as for the object named in the call.
    Handle<SceneObject> h(o), hc(child);
    SceneObject::Destroy(o);
    EXPECT_TRUE(h);  // still there until the frame ends
    EXPECT_FALSE(h.IsAlive());
    EXPECT_FALSE(hc.IsAlive());
    World::ProcessDestroyQueue();
    EXPECT_FALSE(h);
    EXPECT_FALSE(hc);
    EXPECT_EQ(World::ObjectCount(), 0u);
}

TEST_F(SceneObjectTest, DestroyingOneComponentKeepsTheObject) {
    SceneObject* o = SceneObject::Create("A");
    auto* r = o->AddComponent<Recorder>();
    Handle<Recorder> h(r);
    // The overload taking a component removes just that one; o is still used after the queue has
    // run, which is valid only because the object stays.
    SceneObject::Destroy(r);
    World::ProcessDestroyQueue();
    EXPECT_FALSE(h);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(events.back(), "r:destroyed");
}

// An object whose removal takes another one with it, right away or at the frame's end.
struct Takes : Component {
    // A handle rather than a raw pointer, so that Get gives null if the other object went first
    // and the hook then does nothing.
    Handle<SceneObject> Other;
    bool Now = false;
    void OnDestroyed() override {
        SceneObject* o = Other.Get();
        if (!o) return;
        if (Now)
            World::DestroyNow(*o);
        else
            SceneObject::Destroy(o);
    }
};

// Removing a runs the Takes hook in the middle of the queue run, and that hook removes b along
// with its child c. In the queued round, Destroy adds to the queue while it is being worked
// through, and the same ProcessDestroyQueue call must still finish the job.
TEST_F(SceneObjectTest, RemovalsStartedWhileOthersAreRemovedFinish) {
    for (bool now : {true, false}) {
        SCOPED_TRACE(now ? "removed at once" : "queued");
        SceneObject* a = SceneObject::Create("A");
        SceneObject* b = SceneObject::Create("B");
        SceneObject* c = SceneObject::Create("C", &b->GetTransform());
        auto* takes = a->AddComponent<Takes>();
        takes->Other = b;
        takes->Now = now;
        c->AddComponent<Recorder>()->Id = "c";
        SceneObject* keep = SceneObject::Create("Keep");
        keep->AddComponent<Recorder>()->Id = "keep";
        // Lets every component start before the list is cleared, so that only calls caused by the
        // removal are compared.
        Frame();
        events.clear();
        Handle<SceneObject> hb(b), hc(c);
        SceneObject::Destroy(a);
        World::ProcessDestroyQueue();
        EXPECT_FALSE(hb);
        EXPECT_FALSE(hc);
        // Only Keep is left. The exact list below also shows that c was torn down once, not twice.
        EXPECT_EQ(World::ObjectCount(), 1u);
        EXPECT_EQ(events, (std::vector<std::string>{"c:disabled", "c:destroyed"}));
        events.clear();
        Frame();
        EXPECT_EQ(events, (std::vector<std::string>{"keep:step", "keep:frame", "keep:late"}))
            << "the components left are still called, each once";
        // Empties the world again, as the next round's object count of 1 relies on it.
        SceneObject::Destroy(keep);
        World::ProcessDestroyQueue();
        events.clear();
    }
}

// Steady play destroys objects every frame: once the world has removed one batch, removing the
// next allocates nothing.
TEST_F(SceneObjectTest, RemovingObjectsAllocatesNothingOnceWarm) {
    gEvents = nullptr;  // the record of calls would grow
    // Makes 8 roots with a child each, all carrying a Recorder, and runs a frame so that they are
    // started. Creating objects and growing the vector may allocate, so this happens before the
    // counting scope opens.
    auto batch = [] {
        std::vector<SceneObject*> made;
        for (int i = 0; i < 8; ++i) {
            SceneObject* o = SceneObject::Create("O");
            o->AddComponent<Recorder>();
            SceneObject::Create("Child", &o->GetTransform())->AddComponent<Recorder>();
            made.push_back(o);
        }
        Frame();
        return made;
    };
    // Stays through all the rounds, so removals are measured with a live component left in the
    // world.
    SceneObject* keep = SceneObject::Create("Keep");
    keep->AddComponent<Recorder>();
    for (int round = 0; round < 3; ++round) {
        std::vector<SceneObject*> made = batch();
        Gobble::Test::AllocScope scope(Gobble::Test::EHeapCalls::All);
        for (size_t i = 0; i < made.size(); ++i) {
            // Both kinds of removal are measured: even entries lose the whole object with its
            // child, odd ones only the Recorder on the root, four of each per round.
            if (i % 2 == 0)
                SceneObject::Destroy(made[i]);
            else
                SceneObject::Destroy(made[i]->GetComponent<Recorder>());
        }
        World::ProcessDestroyQueue();
        // Round 0 is the warm-up, in which buffers may still grow; rounds 1 and 2 have to stay at
        // zero. The count is read before the cleanup below, which is therefore not part of the
        // check.
        if (round > 0) {
            EXPECT_EQ(scope.Count(), 0u) << "round " << round;
        }
        // The odd roots and their children are still there, having lost only a component. Removing
        // them brings the world back to Keep alone for the next round.
        for (size_t i = 1; i < made.size(); i += 2) SceneObject::Destroy(made[i]);
        World::ProcessDestroyQueue();
    }
}

TEST_F(SceneObjectTest, FindsByAbsoluteAndRelativePath) {
    SceneObject* root = SceneObject::Create("Player");
    SceneObject* a = SceneObject::Create("Model", &root->GetTransform());
    SceneObject* b = SceneObject::Create("Mouth", &a->GetTransform());
    // Path lookup must also reach inactive objects, unlike the lookup by type in the next test.
    b->SetActive(false);
    EXPECT_EQ(SceneObject::Find("/Player"), root);
    EXPECT_EQ(SceneObject::Find("/Player/Model/Mouth"), b);
    EXPECT_EQ(SceneObject::Find("/Player/Nope"), nullptr);
    EXPECT_EQ(SceneObject::Find("/Nope"), nullptr);
    // A path given to a transform starts at its children: no leading slash, and its own name is
    // left out.
    EXPECT_EQ(root->GetTransform().Find("Model/Mouth"), &b->GetTransform());
    EXPECT_EQ(b->Path(), "/Player/Model/Mouth");
}

TEST_F(SceneObjectTest, FindObjectOfTypeSkipsInactiveObjects) {
    // Created first, so a search that ignored the active state and took the first match would
    // return this one.
    SceneObject* off = SceneObject::Create("Off");
    off->AddComponent<Recorder>()->Id = "off";
    off->SetActive(false);
    SceneObject* on = SceneObject::Create("On");
    on->AddComponent<Recorder>()->Id = "on";
    ASSERT_NE(SceneObject::FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(SceneObject::FindObjectOfType<Recorder>()->Id, "on");
}

TEST_F(SceneObjectTest, WorldMatrixFollowsParentAndSiblingOrderIsKept) {
    SceneObject* p = SceneObject::Create("P");
    p->GetTransform().SetLocalPosition({10, 0, 0});
    p->GetTransform().SetLocalScale({2, 2, 1});
    p->GetTransform().SetLocalAngle(90);
    SceneObject* c = SceneObject::Create("C", &p->GetTransform());
    c->GetTransform().SetLocalPosition({1, 0, 0});
    // The child's local (1, 0, 0) is scaled by 2 to (2, 0, 0), turned by 90 degrees to (0, 2, 0),
    // then moved by (10, 0, 0), which gives (10, 2, 0). Any other order of the three gives a
    // different point.
    const glm::vec3 w = c->GetTransform().Position();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    EXPECT_NEAR(c->GetTransform().Angle(), 90, 1e-4);
    SceneObject* d = SceneObject::Create("D", &p->GetTransform());
    // C already holds index 0, so a new child goes to the end; SetAsFirstSibling then puts D
    // before it.
    EXPECT_EQ(d->GetTransform().SiblingIndex(), 1u);
    d->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(p->GetTransform().GetChild(0), &d->GetTransform());
    c->GetTransform().SetParent(nullptr);  // world position stays
    EXPECT_NEAR(c->GetTransform().Position().y, 2, 1e-5);
}

}  // namespace
}  // namespace Engine
