/*
 * Takes tree assets from text to live nodes and back: value texts are parsed and formatted, node
 * records are matched to the registered fields of their type, trees are built, and JSON is read
 * and written. Preparing a tree comes first and rewrites its records in place; creating a node
 * then uses the prepared records. Malformed text fails the load with a log line that names node
 * and field, while a value of a type without a text form is logged and leaves its field alone. The
 * suite registers its own node types up front, because types and fields are looked up by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/bt/BTTreeManager.h"
#include "game/bt/blackboard/ConditionUseBlackboard.h"
#include "game/bt/conditions/CheckCD.h"
#include "game/bt/serialization/Attributes.h"
#include "game/bt/serialization/BTUtility.h"
#include "game/bt/serialization/DeserializeTool.h"
#include "game/bt/serialization/SerializeTool.h"
#include "game/bt/serialization/TreeAssetJson.h"
#include "game/bt/serialization/ValueText.h"
#include "tests/support/TestNodes.h"

namespace {

// Shaped like the game's obstacle-avoiding steering node: two public designer fields.
class AvoidPlayer : public BT::ActionBase {
public:
    // Both fields start at values other than zero, so a test can tell an untouched field from one
    // that was set to zero.
    float Force = 1.0f;
    float Distance = 3.0f;
};

class WeightedAction : public BT::ActionBase {
public:
    // Starts non-empty so that a failed list value shows as these two numbers still being there.
    std::vector<float> Weights{1.0f, 2.0f};
    BT::ECompareFunction Compare = BT::ECompareFunction::LessThan;
    glm::vec2 Offset{0};
    Engine::Color Tint;
};

class LoaderTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The registry is shared by the tests, so the
    // registrations are not repeated for each of them.
    static void SetUpTestSuite() {
        BTTest::RegisterTestTypes();
        // This name, not the C++ one, is what a node record carries in mNodeTypeStr, and the field
        // names below are what its field records refer to.
        Engine::TypeRegistry::Register<AvoidPlayer, BT::ActionBase>("BTTest.AvoidPlayer")
            .Field("Force", &AvoidPlayer::Force)
            .Field("Distance", &AvoidPlayer::Distance);
        Engine::TypeRegistry::Register<WeightedAction, BT::ActionBase>("BTTest.WeightedAction")
            .Field("Weights", &WeightedAction::Weights)
            .Field("Compare", &WeightedAction::Compare)
            .Field("Offset", &WeightedAction::Offset)
            .Field("Tint", &WeightedAction::Tint);
    }
};

const BT::BTType& Type(const char* name) {
    const BT::BTType* t = BT::BTUtility::GetTypeWithinAssembly(name);
    EXPECT_NE(t, nullptr) << name;
    return *t;
}

std::vector<std::string> Names(const std::vector<BT::VariableInfo>& records) {
    std::vector<std::string> out;
    out.reserve(records.size());
    // Name and value are joined so that one comparison covers content and order. The value type is
    // left out and has to be checked separately.
    for (const auto& r : records) out.push_back(r.mName + "=" + r.mValueStr);
    return out;
}

}  // namespace

TEST_F(LoaderTest, ReconcileKeepsLastRecordPerFieldAndAddsMissingDefaults) {
    BT::TreeInfo tree;
    BT::TreeNodeInfo node;
    node.mID = 1;
    node.mNodeTypeStr = "BTTest.AvoidPlayer";
    // Of the two Force records the later one, 5, wins. StartTime matches no field that can be set
    // and is dropped, and Distance has no record, so one is added with the text "0".
    node.NodeFields = {{"Force", "4", "float"}, {"Force", "5", "float"}, {"StartTime", "1", "float"}};
    tree.NodeList.push_back(node);

    // Changes the tree in place, so the field list is looked up only after the call, and again
    // after the second call below.
    ASSERT_TRUE(BT::BTLoader::DeserializeTreeInfo(tree));
    const auto& fields = tree.NodeList[0].NodeFields;
    EXPECT_EQ(Names(fields), (std::vector<std::string>{"Force=5", "Distance=0"}));
    EXPECT_EQ(fields[1].mValueTypeStr, "float");

    BT::LoadReport report("test");
    auto made = BT::DeserializeTool::DeserializeTreeNodeInfo(tree.NodeList[0], report);
    auto* avoid = dynamic_cast<AvoidPlayer*>(made.get());
    ASSERT_NE(avoid, nullptr);
    EXPECT_EQ(avoid->Force, 5.0f);
    // The added record counts like one from the asset: it overwrites the 3 that the class starts
    // with.
    EXPECT_EQ(avoid->Distance, 0.0f) << "a field missing from the asset gets the zero value";

    // Preparing the same asset again (as every tree creation does) changes nothing more.
    ASSERT_TRUE(BT::BTLoader::DeserializeTreeInfo(tree));
    EXPECT_EQ(Names(tree.NodeList[0].NodeFields), (std::vector<std::string>{"Force=5", "Distance=0"}));
}

TEST_F(LoaderTest, NonPublicFieldsAreNeverSetFromAnAsset) {
    BT::TreeInfo tree;
    BT::TreeNodeInfo node;
    node.mID = 1;
    node.mNodeTypeStr = "BT.BBCheckFloat";
    // Both records name fields that are not public, so both are dropped and the node keeps its own
    // key and function. Only the public RightValue remains, added with its zero value.
    node.NodeFields = {{"_dataToCheck", "1003", "int"}, {"func", "GreaterThan", "BT.ECompareFunction"}};
    tree.NodeList.push_back(node);
    ASSERT_TRUE(BT::BTLoader::DeserializeTreeInfo(tree));
    EXPECT_EQ(Names(tree.NodeList[0].NodeFields), (std::vector<std::string>{"RightValue=0"}));
}

TEST_F(LoaderTest, ValueTextsParse) {
    struct Case {
        const char* type;
        const char* text;
        Engine::Value expected;
    };
    // Whole numbers and enums arrive as 64-bit integers, which lets the largest uint, 4294967295,
    // fit. A float is rounded to float precision and then widened, hence the cast for 1E-05, while
    // a double keeps its full precision. Spaces around numbers and enum names are ignored, but a
    // string is kept exactly. Enums can be given by name or number: GreaterThan and 2 give the
    // same value.
    const Case cases[] = {
        {"glm.vec2", "(1.5, -2.0)", glm::vec2(1.5f, -2.0f)},
        {"glm.vec2", "(1.5,-2.0)", glm::vec2(1.5f, -2.0f)},
        {"glm.vec2", "(0.25, 0.125)", glm::vec2(0.25f, 0.125f)},
        {"glm.vec3", "( 1 , 2.5 , -3 )", glm::vec3(1, 2.5f, -3)},
        {"glm.vec4", "(1.0, 2.0, 3.0, 4.0)", glm::vec4(1, 2, 3, 4)},
        {"Engine.Color", "RGBA(1.000, 0.500, 0.000, 1.000)", Engine::Color(1, 0.5f, 0, 1)},
        {"BT.ECompareFunction", "GreaterThan", int64_t{2}},
        {"BT.ECompareFunction", "2", int64_t{2}},
        {"BT.CheckChanceParam", " LessThan ", int64_t{1}},
        {"bool", "True", true},
        {"bool", "false", false},
        {"int", "-42", int64_t{-42}},
        {"int", " +7 ", int64_t{7}},
        {"uint", "4294967295", int64_t{4294967295}},
        {"long", "-9000000000", int64_t{-9000000000}},
        {"float", "0.5", 0.5},
        {"float", "1E-05", static_cast<double>(1e-05f)},
        {"double", "0.1", 0.1},
        {"string", "  kept as is ", std::string("  kept as is ")},
    };
    for (const Case& c : cases) {
        Engine::Value out;
        std::string error;
        EXPECT_EQ(BT::ValueText::Parse(Type(c.type), c.text, out, error), BT::EValueParse::Ok)
            << c.text << error;
        EXPECT_EQ(out, c.expected) << c.type << " " << c.text;
    }
}

TEST_F(LoaderTest, RejectedTextsAreContentErrors) {
    struct Case {
        const char* type;
        const char* text;
    };
    // Ranges follow the named type: 3000000000 is over the int limit of 2147483647, and -1 is
    // below what uint can hold. A vector needs its exact number of components, so both one and
    // three are wrong for vec2. Empty text is an error too, not a zero.
    const Case cases[] = {
        {"float", "fast"},
        {"float", ""},
        {"int", "3.5"},
        {"int", "3000000000"},
        {"uint", "-1"},
        {"bool", "yes"},
        {"glm.vec2", "(1.0)"},
        {"glm.vec2", "(1.0, 2.0, 3.0)"},
        {"glm.vec3", "(1, x, 3)"},
        {"Engine.Color", "RGBA(1, 1, 1)"},
        {"glm.vec2", ""},
        {"BT.ECompareFunction", "Sideways"},
    };
    for (const Case& c : cases) {
        Engine::Value out;
        std::string error;
        EXPECT_EQ(BT::ValueText::Parse(Type(c.type), c.text, out, error), BT::EValueParse::BadText)
            << c.type << " '" << c.text << "'";
        // The caller gets the reason through this string, so a rejection must not leave it empty.
        EXPECT_FALSE(error.empty());
    }

    BT::TreeInfo tree;
    BT::TreeNodeInfo node;
    node.mID = 1;
    node.mNodeTypeStr = "BT.CheckCD";
    // The same kind of bad text, now seen from the whole tree: preparation returns false, and the
    // log line gives the node id, the type, the field and the offending text.
    node.NodeFields = {{"Interval", "soon", "float"}};
    tree.NodeList.push_back(node);
    Engine::LogCapture capture;
    EXPECT_FALSE(BT::BTLoader::DeserializeTreeInfo(tree));
    EXPECT_EQ(capture.Errors(), (std::vector<std::string>{
                                    "[BTLoader] (tree made in code): node 1 (BT.CheckCD) field 'Interval': "
                                    "'soon' is not a number"}));
}

TEST_F(LoaderTest, DefaultTextFormsReadBack) {
    struct Case {
        const char* type;
        Engine::Value value;
        const char* text;
    };
    // An enum value with a name is written by name, as 3 becomes EqualTo. 0 has no name and is
    // written as a number, which the parser also accepts.
    const Case cases[] = {
        {"glm.vec2", glm::vec2(1.5f, -2.0f), "(1.5, -2.0)"},
        {"glm.vec2", glm::vec2(0.3f, 0.125f), "(0.3, 0.1)"},  // one decimal, as the editor writes
        {"glm.vec3", glm::vec3(0), "(0.0, 0.0, 0.0)"},
        {"Engine.Color", Engine::Color(1, 0.5f, 0, 1), "RGBA(1.000, 0.500, 0.000, 1.000)"},
        {"bool", true, "True"},
        {"float", 0.0, "0"},
        {"float", 0.1, "0.1"},
        {"int", int64_t{-3}, "-3"},
        {"BT.ECompareFunction", int64_t{3}, "EqualTo"},
        {"BT.ECompareFunction", int64_t{0}, "0"},
    };
    for (const Case& c : cases) {
        const BT::BTType& t = Type(c.type);
        EXPECT_EQ(BT::ValueText::Format(t, c.value), c.text);
        Engine::Value back;
        std::string error;
        ASSERT_EQ(BT::ValueText::Parse(t, c.text, back, error), BT::EValueParse::Ok) << c.text;
        // Text is compared with text because formatting can lose digits: 0.125 is written as 0.1
        // and reads back as 0.1. The text must be stable from then on, although the value is not
        // the one that went in.
        EXPECT_EQ(BT::ValueText::Format(t, back), c.text);
    }
}

TEST_F(LoaderTest, UnknownTypeNameIsNotCached) {
    // Both lookups fail before the type is registered, once directly and once as a list element.
    // If the first miss were remembered, the lookup after registration would still return null.
    // The name has to be one that nothing else registers.
    EXPECT_EQ(BT::BTUtility::GetTypeWithinAssembly("BTTest.RegisteredLater"), nullptr);
    EXPECT_EQ(BT::BTUtility::GetTypeWithinAssembly("list<BTTest.RegisteredLater>"), nullptr);
    Engine::TypeRegistry::Register<BTTest::CountingAction, BT::ActionBase>("BTTest.RegisteredLater");
    const BT::BTType* t = BT::BTUtility::GetTypeWithinAssembly("BTTest.RegisteredLater");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Kind, BT::EBTTypeKind::Class);
    EXPECT_EQ(BT::BTUtility::GetTypeWithinAssembly("BTTest.RegisteredLater"), t) << "a hit is cached";
}

TEST_F(LoaderTest, TypeLabels) {
    // Types without a label, among them enums and lists, give an empty string and not null; the
    // string comparison would fail on null.
    const std::pair<const char*, const char*> cases[] = {
        {"int", "int"},          {"float", "float"},          {"bool", "bool"},
        {"string", "string"},    {"glm.vec2", "Vector2"},     {"glm.vec3", "Vector3"},
        {"glm.vec4", "Vector4"}, {"Engine.Color", "Color"},   {"long", ""},
        {"double", ""},          {"BT.ECompareFunction", ""}, {"list<int>", ""},
    };
    for (const auto& [type, label] : cases)
        EXPECT_STREQ(BT::BTUtility::GetTypeLabel(&Type(type)), label) << type;
}

TEST_F(LoaderTest, ListValueLogsAndLeavesFieldAtDefault) {
    BT::TreeInfo tree;
    BT::TreeNodeInfo node;
    node.mID = 1;
    node.mNodeTypeStr = "BTTest.WeightedAction";
    // The list comes first so that the three records after it show that loading goes on past a
    // value that cannot be read.
    node.NodeFields = {{"Weights", "[3, 4]", "list<float>"},
                       {"Compare", "EqualTo", "BT.ECompareFunction"},
                       {"Offset", "(1.5, -2.0)", "glm.vec2"},
                       {"Tint", "RGBA(1.000, 0.500, 0.000, 1.000)", "Engine.Color"}};
    tree.NodeList.push_back(node);

    Engine::LogCapture capture;
    // Prepares the records and builds the nodes in one call, so the single logged line covers both
    // steps.
    auto built = BT::BTTreeManager::Instance().CreateTree(tree);
    ASSERT_NE(built, nullptr) << "a value without a text form is not a content error";
    EXPECT_EQ(capture.Errors(),
              (std::vector<std::string>{"DeserializeVariableValue error list<float> [3, 4]"}));
    auto* action = dynamic_cast<WeightedAction*>(built->Root);
    ASSERT_NE(action, nullptr);
    // The field keeps what the constructor gave it. This differs from a field with no record at
    // all, which is set to zero.
    EXPECT_EQ(action->Weights, (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(action->Compare, BT::ECompareFunction::EqualTo);
    EXPECT_EQ(action->Offset, glm::vec2(1.5f, -2.0f));
    EXPECT_EQ(action->Tint, Engine::Color(1, 0.5f, 0, 1));
}

TEST_F(LoaderTest, UnknownValueTypeLogsAndLeavesFieldAtDefault) {
    BT::TreeInfo tree;
    BT::TreeNodeInfo node;
    node.mID = 1;
    node.mNodeTypeStr = "BTTest.AvoidPlayer";
    // The text 8 would be a valid float and Force is a float field, but the record's own type name
    // decides how it is read. That name is unknown, so Force stays at 1.
    node.NodeFields = {{"Force", "8", "Fixed16"}};
    tree.NodeList.push_back(node);
    Engine::LogCapture capture;
    auto built = BT::BTTreeManager::Instance().CreateTree(tree);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(capture.Errors(), (std::vector<std::string>{"DeserializeVariableValue error Fixed16 8"}));
    EXPECT_EQ(dynamic_cast<AvoidPlayer*>(built->Root)->Force, 1.0f);
}

TEST_F(LoaderTest, JsonRoundTripKeepsEveryRecord) {
    BT::TreeInfo tree;
    tree.Description = "patrol, then rest";
    tree.Variables = {{"1003", "0.5", "float"}};
    BT::TreeNodeInfo root;
    root.mID = 1;
    root.mName = "Root";
    root.mPosition = {12.5f, -4};
    root.mNodeTypeStr = "BT.Sequence";
    BT::TreeNodeInfo child;
    child.mID = 2;
    // Nodes are linked by id: this refers to the root's mID above, not to a position in the list.
    child.mParentID = 1;
    child.mNodeTypeStr = "BT.CheckCD";
    child.NodeFields = {{"Interval", "2", "float"}};
    tree.NodeList = {root, child};

    const std::string text = BT::TreeAssetJson::Write(tree);
    auto back = BT::TreeAssetJson::Read(text, "memory");
    ASSERT_NE(back, nullptr);
    // Writing again and comparing texts catches anything lost between writing and reading.
    // Something left out by both writes would go unnoticed, so a position and a field value are
    // also checked directly.
    EXPECT_EQ(BT::TreeAssetJson::Write(*back), text);
    EXPECT_EQ(back->NodeList[0].mPosition, glm::vec2(12.5f, -4));
    EXPECT_EQ(back->NodeList[1].NodeFields[0].mValueStr, "2");

    auto copy = tree.CopyConfig();
    EXPECT_EQ(BT::TreeAssetJson::Write(*copy), text);
}

TEST_F(LoaderTest, MalformedJsonNamesFileAndField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Reading is strict, and each message gives the path to the offending value. Keys are
    // case-sensitive, so mParentId is unknown where mParentID is expected, and a key that is not
    // known is an error rather than ignored. A negative id is refused instead of wrapping to a
    // large unsigned one, and the number 1003 is not turned into a string.
    const Case cases[] = {
        {R"({"NodeList": [{"mNodeTypeStr": "BT.Sequence"}]})",
         "[BTLoader] t.tree.json: NodeList[0].mID: missing"},
        {R"({"NodeList": [{"mID": -1, "mNodeTypeStr": "BT.Sequence"}]})",
         "[BTLoader] t.tree.json: NodeList[0].mID: expected an unsigned 32-bit integer"},
        {R"({"NodeList": [{"mID": 1, "mParentId": 0, "mNodeTypeStr": "BT.Sequence"}]})",
         "[BTLoader] t.tree.json: NodeList[0].mParentId: unknown key"},
        {R"({"Variables": [{"mName": 1003}]})",
         "[BTLoader] t.tree.json: tree.Variables[0].mName: expected a string"},
        {R"({"NodeList": {}})", "[BTLoader] t.tree.json: NodeList: expected an array"},
        {R"([1, 2])", "[BTLoader] t.tree.json: tree: expected an object"},
    };
    for (const Case& c : cases) {
        Engine::LogCapture capture;
        EXPECT_EQ(BT::TreeAssetJson::Read(c.text, "t.tree.json"), nullptr) << c.text;
        EXPECT_EQ(capture.Errors(), std::vector<std::string>{c.error});
    }
    // The captures in the loop end with each turn, so this one sees only the error of the read
    // below.
    Engine::LogCapture capture;
    EXPECT_EQ(BT::TreeAssetJson::Read("{", "t.tree.json"), nullptr);
    ASSERT_EQ(capture.Errors().size(), 1u);
    // Only the start is compared, which leaves the wording after it free to change.
    EXPECT_TRUE(capture.Errors()[0].starts_with("[BTLoader] t.tree.json: not valid JSON"));
}

TEST_F(LoaderTest, EditorRecordsFromANode) {
    BT::TreeNodeInfo info;
    BT::CheckCD cd;
    cd.Interval = 1.5f;
    // Works in the opposite direction to loading: the type name and the field texts are taken from
    // a live node, so the changed 1.5 must appear in the record.
    info.SetNode(cd);
    EXPECT_EQ(info.mNodeTypeStr, "BT.CheckCD");
    ASSERT_EQ(info.NodeFields.size(), 1u);
    EXPECT_EQ(info.NodeFields[0].mName, "Interval");
    EXPECT_EQ(info.NodeFields[0].mValueStr, "1.5");
    EXPECT_EQ(info.NodeFields[0].mValueTypeStr, "float");

    // A record made from a name and a type starts with the type's zero value already written as
    // text; setting a value replaces that text. A string has no such start, so its record has a
    // type but no value.
    BT::VariableInfo v("Tint", BT::BTUtility::GetTypeWithinAssembly("Engine.Color"));
    EXPECT_EQ(v.mValueStr, "RGBA(0.000, 0.000, 0.000, 0.000)");
    v.SetVariable(Engine::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(v.mValueStr, "RGBA(1.000, 0.500, 0.000, 1.000)");
    BT::VariableInfo s("Label", BT::BTUtility::GetTypeWithinAssembly("string"));
    EXPECT_FALSE(s.HasValue()) << "strings have no zero value";
    EXPECT_EQ(s.mValueTypeStr, "string");
}

TEST_F(LoaderTest, SerializeToolUsesTheLoadersTypeNames) {
    std::vector<BT::VariableInfo> list = {{"1003", "(1.5, -2.0)", "glm.vec2"},
                                          {"Compare", "EqualTo", "BT.ECompareFunction"},
                                          {"Weights", "[1]", "list<float>"}};
    BT::LoadReport report("test");
    Engine::LogCapture capture;  // the list value logs its error
    // Has to come first, as it turns the texts into typed values. The serializer then writes a
    // vector as a JSON array and an enum by name.
    BT::DeserializeTool::DeserializeVariableList(list, report);
    const auto json = BT::SerializeTool::SerializeVariableList(&list);
    // The list value could not be read, but its entry stays in the output with null as its value.
    // The comparison covers the order of the keys as well.
    EXPECT_EQ(json.dump(), R"([{"mName":"1003","mValueType":"glm.vec2","mValue":[1.5,-2.0]},)"
                           R"({"mName":"Compare","mValueType":"BT.ECompareFunction","mValue":"EqualTo"},)"
                           R"({"mName":"Weights","mValueType":"list<float>","mValue":null}])");
    // A missing variable becomes JSON null, whereas a missing list becomes an empty array, so
    // readers of a list need no special case.
    EXPECT_TRUE(BT::SerializeTool::SerializeVariable(nullptr).is_null());
    EXPECT_EQ(BT::SerializeTool::SerializeVariableList(nullptr).dump(), "[]");
}

TEST_F(LoaderTest, SubclassesAndDesignerAttributes) {
    using Engine::TypeRegistry;
    const Engine::TypeInfo* parallel = TypeRegistry::Find("BT.ParallelBase");
    std::vector<std::string> names;
    // The base that was asked for is not in its own result, and the comparison below also fixes
    // the order of the subclasses.
    for (const Engine::TypeInfo* t : BT::BTUtility::GetSubClass(parallel)) names.push_back(t->FullName);
    EXPECT_EQ(names, (std::vector<std::string>{"BT.Parallel_Endless", "BT.Parallel_UntilOneFailed",
                                               "BT.Parallel_UntilOneFinish", "BT.Parallel_UntilOneSuccess"}));

    const auto title =
        BT::BTUtility::GetTypeAttribute<BT::MenuTitleAttribute>(TypeRegistry::Find("BT.ActionBase"));
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->Title, "行为");
    // The lookup returns an empty optional when the type carries no such attribute itself, so the
    // result has to be tested before it is used.
    EXPECT_FALSE(BT::BTUtility::GetTypeAttribute<BT::MenuTitleAttribute>(TypeRegistry::Find("BT.CheckCD")))
        << "attributes of base classes are not inherited";
    const auto desc =
        BT::BTUtility::GetTypeAttribute<BT::DescriptionAttribute>(TypeRegistry::Find("BT.CheckCD"));
    ASSERT_TRUE(desc.has_value());
    EXPECT_EQ(desc->Description, "给节点增加判断CD");

    // Public fields of the class and its bases, the class's own first.
    std::vector<std::string> fields;
    for (const Engine::FieldInfo* f :
         BT::BTUtility::GetAllFields(TypeRegistry::Find("BTTest.RecordingAction")))
        fields.push_back(f->Name);
    EXPECT_EQ(fields, (std::vector<std::string>{"Name", "Default", "Precondition"}));
    // Neither the class nor its bases offer a public field here, so an asset has nothing to set on
    // this node.
    EXPECT_TRUE(BT::BTUtility::GetAllFields(TypeRegistry::Find("BT.BBCheckNull")).empty());
}
