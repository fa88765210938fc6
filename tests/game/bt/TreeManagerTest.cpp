/*
 * Builds trees from asset records through the tree manager and agents, then checks child order,
 * variables, independence between trees, stop and restart, error texts and heap use. Assets are
 * either put together in the test from node records or loaded from fixture files once the resource
 * root points at them. An agent is driven in the order Init, WakeUp, FrameUpdate, Clear, and Init
 * alone leaves the tree stopped. The manager, the type registry, the resource root, game time and
 * the global blackboard are shared by the whole process, so types are registered before the
 * fixture's first test, time is reset before each of its tests, and tests that change the root put
 * it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "game/bt/BTAgent.h"
#include "game/bt/BTTreeManager.h"
#include "game/bt/ObjectPool.h"
#include "game/bt/blackboard/GlobalBlackboard.h"
#include "game/bt/composites/Parallel.h"
#include "game/bt/composites/PrioritySelector.h"
#include "game/bt/composites/Sequence.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/RepresentativeTree.h"
#include "tests/support/TestNodes.h"

using BTTest::RecordingAction;

namespace {

// Registered but not derived from a tree node, so the loader finds the name and has to refuse the
// class itself.
class NotANode : public Engine::Object {};

// Builds one node record. Valid trees here give the root id 1 and parent 0; the place of a record
// in NodeList, not its id, sets the order among siblings.
BT::TreeNodeInfo Record(uint32_t id, uint32_t parent, const char* type,
                        std::vector<BT::VariableInfo> fields = {}) {
    BT::TreeNodeInfo n;
    n.mID = id;
    n.mParentID = parent;
    n.mNodeTypeStr = type;
    n.NodeFields = std::move(fields);
    return n;
}

// A recording action's record. Fields an asset leaves out get their zero value (not the class's
// own default), so the record states every one.
BT::TreeNodeInfo Recording(uint32_t id, uint32_t parent, const char* name, const char* result = "Running") {
    // Leaving out Precondition, for example, would give false where the class says true, and the
    // action would then evaluate false.
    return Record(
        id, parent, "BTTest.RecordingAction",
        {{"Name", name, "string"}, {"Default", result, "BT.BTResult"}, {"Precondition", "True", "bool"}});
}

class TreeManagerTest : public ::testing::Test {
protected:
    // Records name their classes by string, so the names have to be registered before the first
    // tree is created. Once per suite is enough, because no test here clears the registry.
    static void SetUpTestSuite() {
        BTTest::RegisterTestTypes();
        Engine::TypeRegistry::Register<NotANode>("BTTest.NotANode");
    }
    void SetUp() override { Engine::Time::Reset(); }

    // Root sequence (1) with two recording actions, records in the order 1, 3, 2.
    static BT::TreeInfo SequenceAsset() {
        // No resource path is set, so the manager prepares this asset on each creation. A test
        // that wants the prepared form kept has to call SetResourcePath itself.
        BT::TreeInfo tree;
        tree.NodeList = {Record(1, 0, "BT.Sequence"), Recording(3, 1, "three"), Recording(2, 1, "two")};
        return tree;
    }
};

// Needs a live tree whose root has more than i children, with a RecordingAction at place i.
// Nothing is checked here, so callers assert the tree first.
RecordingAction& Child(BT::BTTree& tree, size_t i) {
    return *dynamic_cast<RecordingAction*>((*tree.Root->children())[i]);
}

}  // namespace

TEST_F(TreeManagerTest, ChildrenFollowRecordOrderNotIds) {
    BT::TreeInfo asset = SequenceAsset();
    auto tree = BT::BTTreeManager::Instance().CreateTree(asset);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->Root->ChildCount(), 2u);
    // Ids 3 and 2 were listed in that order; sorting by id would put "two" first.
    EXPECT_EQ(Child(*tree, 0).Name, "three");
    EXPECT_EQ(Child(*tree, 1).Name, "two");
    EXPECT_TRUE(Child(*tree, 1).IsActivated());
    // Creation also activates the nodes, and it does so with the blackboard that belongs to this
    // tree.
    EXPECT_EQ(Child(*tree, 1).GetBlackboard(), &tree->blackboard);
    EXPECT_FALSE(tree->isRunning) << "a new tree is not running";
}

TEST_F(TreeManagerTest, TreeThatIsNotWokenIsNeverEvaluated) {
    BT::TreeInfo asset = SequenceAsset();
    BT::BTAgent agent;
    agent.Init(&asset);
    ASSERT_NE(agent.tree, nullptr);
    // Init has built the tree but not started it, so this update must not reach an action. After
    // WakeUp a single update gives exactly one Execute.
    agent.FrameUpdate();
    EXPECT_EQ(Child(*agent.tree, 0).Executes, 0);
    agent.WakeUp();
    agent.FrameUpdate();
    EXPECT_EQ(Child(*agent.tree, 0).Executes, 1);
}

// By path, the second tree comes from the prototype the first creation left on the asset; made in
// code, the asset is prepared again. Either way the trees are alike and share nothing.
TEST_F(TreeManagerTest, TwoAgentsFromOneAssetAreIndependent) {
    for (const char* path : {"", "Trees/Sequence"}) {
        SCOPED_TRACE(*path ? "by path" : "made in code");
        // A new asset in each round keeps anything the first round left on it out of the second.
        BT::TreeInfo asset = SequenceAsset();
        asset.Variables = {{"1003", "0.5", "float"}};
        asset.SetResourcePath(path);
        BT::BTAgent a, b;
        a.Init(&asset);
        b.Init(&asset);
        ASSERT_TRUE(a.tree && b.tree);
        EXPECT_NE(a.tree->Root, b.tree->Root);
        EXPECT_NE(&a.tree->blackboard, &b.tree->blackboard);
        for (BT::BTTree* t : {a.tree.get(), b.tree.get()}) {
            ASSERT_EQ(t->Nodes().size(), 3u);
            ASSERT_EQ(t->Root->children()->size(), 2u);
            EXPECT_EQ(Child(*t, 0).Name, "three") << "children in record order";
            EXPECT_EQ(Child(*t, 1).Name, "two");
            EXPECT_TRUE(t->Root->IsActivated());
        }

        // Two kinds of write are tried on a: a key the asset does not have, and an in-place change
        // through the pointer to an asset variable. If b shared storage with a or with the
        // prototype, it would contain 1006 or read 7.0 instead of 0.5.
        a.tree->blackboard.SetValueData<int>(1006, 9);
        EXPECT_FALSE(b.tree->blackboard.ContainData(1006));
        *a.tree->blackboard.GetReferenceData<float>(1003) = 7.0f;
        EXPECT_EQ(*b.tree->blackboard.GetReferenceData<float>(1003), 0.5f);

        a.WakeUp();
        a.FrameUpdate();
        EXPECT_EQ(Child(*a.tree, 0).Executes, 1);
        // b is not awake yet, so an Execute counted here would mean that a's update had reached
        // b's nodes.
        EXPECT_EQ(Child(*b.tree, 0).Executes, 0);
        b.WakeUp();
        b.FrameUpdate();
        EXPECT_EQ(Child(*b.tree, 0).Executes, 1);
    }
}

// Content loaded by path does not change during a run: its errors are logged once, and each later
// creation says only that there is no tree.
TEST_F(TreeManagerTest, ABrokenAssetByPathReportsItsErrorsOnce) {
    BT::TreeInfo asset;
    asset.NodeList = {Record(1, 0, "BT.Sequence"), Record(2, 1, "BT.Wandr")};
    asset.SetResourcePath("Trees/Broken");
    // The first creation logs the cause and then the outcome. Later ones log the outcome alone, so
    // a failed preparation has to be remembered just as a successful one is.
    const std::vector<std::string> first{
        "[BTLoader] Trees/Broken: node 2 (BT.Wandr): no node class is registered under that name",
        "[BTTree] Trees/Broken: the tree was not created"};
    const std::vector<std::string> later{"[BTTree] Trees/Broken: the tree was not created"};
    Engine::LogCapture capture;
    EXPECT_EQ(BT::BTTreeManager::Instance().CreateTree(asset), nullptr);
    EXPECT_EQ(capture.Errors(), first);
    for (int i = 0; i < 2; ++i) {
        // Without clearing, each round would also see the errors of the creations before it.
        capture.Clear();
        EXPECT_EQ(BT::BTTreeManager::Instance().CreateTree(asset), nullptr);
        EXPECT_EQ(capture.Errors(), later);
    }
}

TEST_F(TreeManagerTest, TreeVariablesAreInTheBlackboardBeforeTheAgentWrites) {
    BT::TreeInfo asset = SequenceAsset();
    asset.Variables = {{"1004", "3", "int"},
                       {"1005", "(1.0, 2.0, 3.0)", "glm.vec3"},
                       {"1004", "8", "int"},  // a later record with the same key replaces the earlier
                       {"-2", "True", "bool"},
                       {"7", "GreaterThan", "BT.ECompareFunction"}};
    auto tree = BT::BTTreeManager::Instance().CreateTree(asset);
    ASSERT_NE(tree, nullptr);
    // Capturing starts after creation, so it shows that reading each key with its stored type logs
    // nothing.
    Engine::LogCapture capture;
    EXPECT_EQ(*tree->blackboard.GetReferenceData<int32_t>(1004), 8);
    EXPECT_EQ(*tree->blackboard.GetReferenceData<glm::vec3>(1005), glm::vec3(1, 2, 3));
    EXPECT_EQ(*tree->blackboard.GetReferenceData<bool>(-2), true);
    // An enumeration variable is stored as its 32-bit number, so it is read as int32_t and not as
    // the enumeration type.
    EXPECT_EQ(*tree->blackboard.GetReferenceData<int32_t>(7), 2);
    EXPECT_TRUE(capture.Errors().empty());
    // Five records give four entries, because 1004 occurs twice.
    EXPECT_EQ(tree->blackboard.Count(), 4u);

    // The key held an int32_t until now; SetData replaces the type along with the value.
    tree->blackboard.SetData(1004, std::string("the creature"));  // the agent's own entry wins
    EXPECT_EQ(*tree->blackboard.GetReferenceData<std::string>(1004), "the creature");
}

TEST_F(TreeManagerTest, ClearThenWakeUpRestartsFromTheRootWithEveryActionReady) {
    BT::TreeInfo asset;
    // The root selector has the sequence of a and b first and the fallback second. a succeeds at
    // once and b keeps running, so two updates bring the tree to rest inside b.
    asset.NodeList = {Record(1, 0, "BT.PrioritySelector"), Record(2, 1, "BT.Sequence"),
                      Recording(3, 2, "a", "Success"), Recording(4, 2, "b"), Recording(5, 1, "fallback")};
    BT::BTAgent agent;
    agent.Init(&asset);
    ASSERT_NE(agent.tree, nullptr);
    agent.WakeUp();
    agent.FrameUpdate();  // a succeeds
    // The sequence moves on by one child per update: had b already run in the first update, its
    // Executes would be 2 by now and the later checks for 1 would fail.
    agent.FrameUpdate();  // b entered, running
    auto& seq = *dynamic_cast<BT::Sequence*>((*agent.tree->Root->children())[0]);
    auto& b = *dynamic_cast<RecordingAction*>((*seq.children())[1]);
    ASSERT_EQ(b.Status(), BT::BTActionStatus::Running);

    // Clear has to work down from the root: the running b gets its Exit, and the sequence forgets
    // which child was active.
    agent.Clear();
    EXPECT_FALSE(agent.tree->isRunning);
    EXPECT_EQ(b.Exits, 1);
    // Looks at every node of the tree, not just b; the cast passes over the composites, which have
    // no action status.
    for (const auto& n : agent.tree->Nodes()) {
        if (auto* action = dynamic_cast<BT::ActionBase*>(n)) {
            EXPECT_EQ(action->Status(), BT::BTActionStatus::Ready);
        }
    }
    EXPECT_EQ(seq.ActiveChild(), nullptr);
    agent.FrameUpdate();
    EXPECT_EQ(b.Executes, 1) << "a stopped tree is not updated";

    auto& a = *dynamic_cast<RecordingAction*>((*seq.children())[0]);
    agent.WakeUp();
    agent.FrameUpdate();
    // The second Enter of a together with the unchanged Executes of b shows that the sequence did
    // not resume at b.
    EXPECT_EQ(a.Enters, 2) << "the restart begins at the first action";
    EXPECT_EQ(b.Executes, 1);
}

TEST_F(TreeManagerTest, ContentErrorsLeaveTheAgentWithoutATree) {
    struct Case {
        const char* name;
        BT::TreeInfo asset;
        const char* error;
    };
    std::vector<Case> cases;
    // All cases use the same path but separate asset objects. Each must report its own cause, so a
    // remembered failure belongs to the asset object and not to its path.
    auto add = [&](const char* name, std::vector<BT::TreeNodeInfo> nodes, const char* error,
                   std::vector<BT::VariableInfo> vars = {}) {
        Case c{name, {}, error};
        c.asset.NodeList = std::move(nodes);
        c.asset.Variables = std::move(vars);
        c.asset.SetResourcePath("Trees/Broken");
        cases.push_back(std::move(c));
    };
    add("unknown class", {Record(1, 0, "BT.Sequence"), Record(2, 1, "BT.Wandr")},
        "[BTLoader] Trees/Broken: node 2 (BT.Wandr): no node class is registered under that name");
    add("not a node", {Record(1, 0, "BTTest.NotANode")},
        "[BTLoader] Trees/Broken: node 1 (BTTest.NotANode): the class is not a behaviour-tree node");
    add("abstract", {Record(1, 0, "BT.CompositeBase")},
        "[BTLoader] Trees/Broken: node 1 (BT.CompositeBase): the class is abstract and cannot be created");
    // The same name serves as a field type in other records, yet a lookup for a node class must
    // not find it.
    add("an enumeration", {Record(1, 0, "BT.BTResult")},
        "[BTLoader] Trees/Broken: node 1 (BT.BTResult): no node class is registered under that name");
    // The root is found by its id: this record has parent 0 but id 2, so it does not count as one.
    add("no root", {Record(2, 0, "BT.Sequence")},
        "[BTLoader] Trees/Broken: no node record has the root id 1");
    add("repeated id", {Record(1, 0, "BT.Sequence"), Record(1, 0, "BT.Sequence")},
        "[BTLoader] Trees/Broken: two node records have the id 1");
    add("missing parent", {Record(1, 0, "BT.Sequence"), Record(2, 9, "BT.Sequence")},
        "[BTLoader] Trees/Broken: node 2 (BT.Sequence): parent 9 is not in the tree");
    add("bad value", {Record(1, 0, "BT.CheckCD", {{"Interval", "two", "float"}})},
        "[BTLoader] Trees/Broken: node 1 (BT.CheckCD) field 'Interval': 'two' is not a number");
    // The value is a well-formed vector, so parsing succeeds and the comparison with the field's
    // type has to reject it.
    add("value of the wrong type", {Record(1, 0, "BT.CheckCD", {{"Interval", "(1.0, 2.0)", "glm.vec2"}})},
        "[BTLoader] Trees/Broken: node 1 (BT.CheckCD) field 'Interval': a glm.vec2 value does not fit a "
        "float field");
    // Parent 2 does exist, so the check for missing parents lets this through; only following the
    // chain finds the loop.
    add("own parent", {Record(1, 0, "BT.Sequence"), Record(2, 2, "BT.Sequence")},
        "[BTLoader] Trees/Broken: node 2: its parent chain loops back to itself");
    // The chain runs 1, 3, 2 and back to 1. There is a root id and every parent exists, so neither
    // of those checks can catch it.
    add("loop through the root",
        {Record(1, 3, "BT.Sequence"), Record(2, 1, "BT.Sequence"), Record(3, 2, "BT.Sequence")},
        "[BTLoader] Trees/Broken: node 1: its parent chain loops back to itself");
    // The node list is valid in this case and the next, which leaves the variable as the only
    // cause of failure.
    add("variable name", {Record(1, 0, "BT.Sequence")},
        "[BTLoader] Trees/Broken: variable name 'Speed' is not a decimal integer key",
        {{"Speed", "1", "float"}});
    add("bad variable value", {Record(1, 0, "BT.Sequence")},
        "[BTLoader] Trees/Broken: variable '1003': 'lots' is not a 32-bit integer",
        {{"1003", "lots", "int"}});

    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        BT::BTAgent agent;
        agent.Init(&c.asset);
        EXPECT_EQ(agent.tree, nullptr);
        ASSERT_FALSE(capture.Errors().empty());
        // The first error names the cause and the last one the outcome; what a case logs in
        // between is not compared.
        EXPECT_EQ(capture.Errors().front(), c.error);
        EXPECT_EQ(capture.Errors().back(), "[BTTree] Trees/Broken: the tree was not created");

        // Without a tree, waking, updating and clearing are silent, while each contact call logs
        // one error. Clearing the capture first keeps the loading errors out of that comparison.
        capture.Clear();
        agent.WakeUp();
        agent.FrameUpdate();
        agent.Clear();
        EXPECT_TRUE(capture.Errors().empty());
        agent.OnTriggerBegin(*reinterpret_cast<Engine::Collider2D*>(&agent));  // never dereferenced
        agent.OnCollisionBegin(*reinterpret_cast<const Engine::Collision2D*>(&agent));
        EXPECT_EQ(capture.Errors(), (std::vector<std::string>{"tree == null", "tree == null"}));
    }

    Engine::LogCapture capture;
    BT::BTAgent agent;
    // A null asset ends like a broken one: the agent has no tree, and its contact calls still log
    // and return.
    agent.Init(nullptr);
    EXPECT_EQ(agent.tree, nullptr);
    agent.OnTriggerBegin(*reinterpret_cast<Engine::Collider2D*>(&agent));
    EXPECT_TRUE(capture.Contains("tree == null"));
}

TEST_F(TreeManagerTest, AgentContactsReachTheBlackboardEvents) {
    BT::TreeInfo asset = SequenceAsset();
    BT::BTAgent agent;
    agent.Init(&asset);
    int triggers = 0, collisions = 0;
    agent.tree->blackboard.OnTriggerBegin.Subscribe([&](Engine::Collider2D&) { ++triggers; });
    agent.tree->blackboard.OnCollisionBegin.Subscribe([&](const Engine::Collision2D&) { ++collisions; });
    // The agent was never woken, so contacts reach subscribers whether or not the tree runs. One
    // trigger against two collisions would also show the two events being mixed up.
    agent.OnTriggerBegin(*reinterpret_cast<Engine::Collider2D*>(&agent));
    agent.OnCollisionBegin(*reinterpret_cast<const Engine::Collision2D*>(&agent));
    agent.OnCollisionBegin(*reinterpret_cast<const Engine::Collision2D*>(&agent));
    EXPECT_EQ(triggers, 1);
    EXPECT_EQ(collisions, 2);
}

TEST_F(TreeManagerTest, CreatesTreesFromAssetFiles) {
    // Has to come before Init, which loads the asset by a path relative to this root.
    Engine::Resources::SetRoot(GOBBLE_TEST_FIXTURES);
    BT::AgentBase agent;
    agent.Init("Trees/Representative");
    ASSERT_NE(agent.tree, nullptr);
    EXPECT_EQ(agent.tree->Nodes().size(), 18u);
    EXPECT_EQ(*agent.tree->blackboard.GetReferenceData<float>(1004), 2.5f);
    agent.WakeUp();
    BTTest::ConfigureRepresentative(*agent.tree);
    // Nothing is asserted about the step or the shutdown after it; both only have to run through
    // on a tree that was loaded from a file.
    agent.OnPhysicsStep();
    agent.OnDestroyed();

    Engine::LogCapture capture;
    BT::AgentBase missing;
    missing.Init("Trees/NoSuchTree");
    EXPECT_EQ(missing.tree, nullptr);
    EXPECT_TRUE(capture.Contains("[BTTree] no tree asset 'Trees/NoSuchTree': the tree was not created"));
    capture.Clear();
    missing.Init("../Trees/Representative");
    EXPECT_EQ(missing.tree, nullptr) << "resource paths never leave the asset root";
    Engine::Resources::SetRoot({});
}

TEST_F(TreeManagerTest, EvaluateAndTickAllocateNothing) {
    Engine::Resources::SetRoot(GOBBLE_TEST_FIXTURES);
    BT::AgentBase agent;
    agent.Init("Trees/Representative");
    // The root can go straight after Init, because the tree no longer needs the asset's file.
    Engine::Resources::SetRoot({});
    ASSERT_NE(agent.tree, nullptr);
    BTTest::ConfigureRepresentative(*agent.tree);
    int step = 0;
    // These 200 uncounted steps give lists and buffers time to reach their working size, so that
    // first-time growth is not taken for a steady cost.
    for (; step < 200; ++step) {
        Engine::Time::BeginFrame(0.02f);
        BTTest::Step(*agent.tree, step);
    }
    Engine::LogCapture capture;  // made before counting: capturing allocates
    Gobble::Test::AllocScope scope;
    // Goes on from step 200 and does not start over, so the 2000 counted steps continue the same
    // course of steps and game time.
    for (; step < 2200; ++step) {
        Engine::Time::BeginFrame(0.02f);
        BTTest::Step(*agent.tree, step);
    }
    EXPECT_EQ(scope.Count(), 0u);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front();

    // Every branch ran: each counting action was ticked.
    for (const auto& n : agent.tree->Nodes()) {
        // A branch that never ran would add nothing to the count, and the zero above would prove
        // nothing about it.
        if (auto* c = dynamic_cast<BTTest::CountingAction*>(n)) {
            EXPECT_GT(c->Ticks, 0) << c->Period;
        }
    }
}

// A tree lives in one block with its nodes: once the asset is prepared and a block is spare (a tree
// of that asset went away, or blocks were reserved), creating a tree makes no heap call.
TEST_F(TreeManagerTest, CreationFromAPreparedAssetMakesNoHeapCallWithABlockAtHand) {
    Engine::Resources::SetRoot(GOBBLE_TEST_FIXTURES);
    std::shared_ptr<BT::TreeInfo> asset = Engine::Resources::Load<BT::TreeInfo>("Trees/Representative");
    Engine::Resources::SetRoot({});
    ASSERT_NE(asset, nullptr);
    auto& manager = BT::BTTreeManager::Instance();
    manager.CreateTree(*asset).reset();  // prepares the asset and leaves one block
    ASSERT_TRUE(manager.Reserve(*asset, 3));
    std::vector<std::unique_ptr<BT::BTTree>> trees;
    // Room for three is taken here, so that push_back inside the counted scopes makes no heap call
    // of its own.
    trees.reserve(3);
    // Once, so that the engine's table of object handles has room for three trees' nodes.
    for (int i = 0; i < 3; ++i) trees.push_back(manager.CreateTree(*asset));
    trees.clear();
    {
        Gobble::Test::AllocScope scope(Gobble::Test::EHeapCalls::All);
        // Three creations, three returns and a fourth creation: the zero covers taking blocks,
        // giving them back and taking one again. clear() keeps the vector's capacity.
        for (int i = 0; i < 3; ++i) trees.push_back(manager.CreateTree(*asset));
        trees.clear();
        trees.push_back(manager.CreateTree(*asset));
        EXPECT_EQ(scope.Count(), 0u);
    }
    // Checked after counting, since a creation that failed and returned null could also make no
    // heap call.
    ASSERT_NE(trees[0], nullptr);
    EXPECT_EQ(trees[0]->Nodes().size(), 18u);
    EXPECT_EQ(*trees[0]->blackboard.GetReferenceData<float>(1004), 2.5f) << "the variables of a reused block";
    // Only spare blocks are dropped; the tree in trees[0] is alive and keeps its own.
    manager.ReleaseSpares(*asset);

    // A node that subscribes to a contact event when activated: the first tree shows it, and the
    // later trees' blocks hold the handlers too.
    BT::TreeInfo contacts;
    contacts.NodeList = {Record(1, 0, "BT.Parallel_Endless"), Record(2, 1, "BTTest.ContactAction")};
    contacts.SetResourcePath("Trees/Contacts");
    std::unique_ptr<BT::BTTree> first = manager.CreateTree(contacts);
    ASSERT_NE(first, nullptr);
    // The first tree has shown how much room the handlers need, so this one gets a larger block,
    // and destroying it leaves that block for the counted creation.
    manager.CreateTree(contacts).reset();  // a block of the grown size, left spare
    {
        Gobble::Test::AllocScope scope(Gobble::Test::EHeapCalls::All);
        // The vector holds one tree and has room for three, so any call counted here would come
        // from creating the tree.
        trees.push_back(manager.CreateTree(contacts));
        EXPECT_EQ(scope.Count(), 0u);
    }
    const auto* contact = reinterpret_cast<const Engine::Collision2D*>(&trees);  // never dereferenced
    // Each tree gets one contact. A handler tied to the wrong tree, or lost when the block was
    // reused, would show as a count of 2 or 0.
    for (BT::BTTree* t : {first.get(), trees.back().get()}) {
        t->OnCollisionBegin(*contact);
        EXPECT_EQ(dynamic_cast<BTTest::ContactAction&>(*t->Nodes()[1]).Contacts, 1);
    }
    first.reset();  // its block, made before the plan grew, is freed rather than kept
    trees.clear();

    BT::TreeInfo inCode = SequenceAsset();
    Engine::LogCapture capture;
    EXPECT_FALSE(manager.Reserve(inCode, 2)) << "a tree made in code is prepared on every creation";
}

// What a tree's block holds is sized for the asset: more keys, more entries and more children than
// that go to the heap and everything keeps working; the tree may also outlive its asset.
TEST_F(TreeManagerTest, TreesGrowPastTheirBlockAndOutliveTheirAsset) {
    Engine::Resources::SetRoot(GOBBLE_TEST_FIXTURES);
    std::shared_ptr<BT::TreeInfo> asset = Engine::Resources::Load<BT::TreeInfo>("Trees/Representative");
    Engine::Resources::SetRoot({});
    ASSERT_NE(asset, nullptr);
    // Declared before the tree and therefore destroyed after it: the tree holds a plain pointer to
    // extraRoot until its end and does not own it.
    RecordingAction extraRoot("extraRoot", nullptr), extraWander("extraWander", nullptr);
    std::unique_ptr<BT::BTTree> tree = BT::BTTreeManager::Instance().CreateTree(*asset);
    ASSERT_NE(tree, nullptr);
    BT::Blackboard& bb = tree->blackboard;
    for (int key = 0; key < 40; ++key)
        bb.SetValueData<glm::vec3>(2000 + key, glm::vec3(static_cast<float>(key)));
    bb.SetData(1004, std::string(64, 'x'));  // a variable's key rewritten with another type
    // 40 new keys and the asset's own 1004 and 1005 make 42; rewriting 1004 as a string adds no
    // entry.
    EXPECT_EQ(bb.Count(), 42u);
    for (int key = 0; key < 40; ++key)
        EXPECT_EQ(bb.GetValueData<glm::vec3>(2000 + key).y, static_cast<float>(key));
    EXPECT_EQ(*bb.GetReferenceData<std::string>(1004), std::string(64, 'x'));
    EXPECT_EQ(bb.GetReferenceData<glm::vec3>(1005)->x, 1.0f);

    BT::BTNode* root = tree->Root;
    // The pointers are copied because adding a child may move the list to new storage, and the
    // comparison needs the order from before.
    const std::vector<BT::BTNode*> before(root->children()->begin(), root->children()->end());
    root->AddChild(&extraRoot);
    ASSERT_EQ(root->ChildCount(), 5u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), root->children()->begin()));
    EXPECT_EQ((*root->children())[4], &extraRoot);
    auto* wander = dynamic_cast<BT::Parallel_Endless*>(before[3]);
    ASSERT_NE(wander, nullptr);
    wander->AddChild(&extraWander);
    // Creation activated the tree before this child was added, so the child has to be activated by
    // hand; a node that was never activated evaluates false.
    extraWander.Activate(bb);
    ASSERT_EQ(wander->ChildCount(), 3u);
    EXPECT_TRUE(wander->Evaluate());
    EXPECT_EQ(wander->ActiveList().size(), 3u);
    // Evaluate keeps one entry per child, and the third belongs to the added action, whose
    // precondition is true.
    EXPECT_EQ(wander->ActiveList()[2], 1);
    wander->RemoveChild(&extraWander);
    EXPECT_EQ(wander->ChildCount(), 2u);

    // The asset has two holders, this pointer and the resource cache. Both let go, so the steps
    // below run on a tree that can no longer lean on its asset.
    asset.reset();
    Engine::Resources::ReleaseAll();
    BTTest::ConfigureRepresentative(*tree);
    for (int step = 0; step < 50; ++step) BTTest::Step(*tree, step);
    tree.reset();  // its block goes back to a plan that only the tree still held
}

TEST(BTObjectPool, SpawnReusesRecycledObjects) {
    // A type local to this test, so no other code can have put objects of it into the pool.
    struct Scratch {
        std::vector<int> Items;
    };
    BT::ObjectPool::Clear();
    auto first = BT::ObjectPool::Spawn<Scratch>();
    ASSERT_NE(first, nullptr);
    Scratch* raw = first.get();
    // Marks the object, so that a reset during recycling would be noticed later.
    first->Items.push_back(3);
    BT::ObjectPool::Recycle(std::move(first));
    BT::ObjectPool::Recycle(std::unique_ptr<Scratch>());  // ignored
    auto again = BT::ObjectPool::Spawn<Scratch>();
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->Items, std::vector<int>{3}) << "recycled objects are not reset";
    // The only pooled object is in use as again, so the pool is empty and has to make a new one at
    // another address.
    auto fresh = BT::ObjectPool::Spawn<Scratch>();
    EXPECT_NE(fresh.get(), raw);
    BT::ObjectPool::Recycle(std::move(again));
    BT::ObjectPool::Clear();
    // Spawning has to work after Clear has emptied the pool, again by making a new object.
    EXPECT_NE(BT::ObjectPool::Spawn<Scratch>().get(), nullptr);
}

TEST_F(TreeManagerTest, GlobalBlackboardLoadsOnceFromItsAsset) {
    // One folder deeper than in the other tests, because the global blackboard's asset is
    // requested by its bare name, without a folder.
    Engine::Resources::SetRoot(std::string(GOBBLE_TEST_FIXTURES) + "/Trees");
    // Initialize keeps a blackboard that already exists, so one left by earlier code would stop
    // the asset from being loaded here.
    BT::GlobalBlackboard::Shutdown();
    Engine::LogCapture capture;
    BT::BTTreeManager::Instance().Initialize();
    // A bad variable name costs only that variable: it is logged and the others are still loaded.
    // In a tree asset the same mistake prevents the whole tree.
    EXPECT_EQ(capture.Errors(),
              (std::vector<std::string>{"[BTLoader] GlobalBlackboard: variable name 'speed' is "
                                        "not a decimal integer key"}));
    EXPECT_EQ(*BT::GlobalBlackboard::GetReferenceData<float>(2001), 0.75f);
    EXPECT_EQ(*BT::GlobalBlackboard::GetReferenceData<glm::vec3>(2002), glm::vec3(0, 1, 0));
    // This key is not from the asset, so if it survives the second Initialize, nothing was loaded
    // afresh.
    BT::GlobalBlackboard::SetData(2003, 5);
    BT::GlobalBlackboard::Initialize();  // already there: kept as it is
    EXPECT_TRUE(BT::GlobalBlackboard::ContainData(2003));

    BT::BTAgent agent;
    BT::TreeInfo asset = SequenceAsset();
    agent.Init(&asset);
    EXPECT_FALSE(agent.tree->blackboard.ContainData(2001))
        << "trees never fall back to the global blackboard";
    // Leaves no global blackboard behind, so later tests do not meet the values set here.
    BT::GlobalBlackboard::Shutdown();
    Engine::Resources::SetRoot({});
}
