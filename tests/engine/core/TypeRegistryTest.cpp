/*
 * Registers small classes under string names and checks that their fields can be found, read and
 * written through that description, with values converted or refused as the field requires. There
 * is no fixture: each registry test registers what it needs, so it can run alone, and registering
 * the same types again in one process must not duplicate fields. Fields keep the order of
 * registration with those of the base first, which the checks by index rely on. One further test
 * covers handles to objects that are gone.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/TypeRegistry.h"

namespace Engine {
namespace {

// The value 5 differs from the position 1, so mixing up an enum's value with its index in the list
// would show.
enum class EMood { Calm = 0, Angry = 5 };

struct Animal : Object {
    int Legs = 4;
    std::string Name = "x";
};
struct Fish : Animal {
    float Speed = 1.5f;
    EMood Mood = EMood::Calm;
    std::vector<int> Ids;
    glm::vec3 Home{0, 0, 0};
    Color Tint;

private:
    // Lets the function take the address of the private member. The declaration refers to a
    // function in this same unnamed namespace, so the definition has to stay in it.
    friend void RegisterFishTypes();
    int _secret = 7;
};

void RegisterFishTypes() {
    TypeRegistry::RegisterEnum<EMood>("Test.EMood", {{"Calm", 0}, {"Angry", 5}});
    TypeRegistry::Register<Animal>("Test.Animal").Field("Legs", &Animal::Legs).Field("Name", &Animal::Name);
    // Calls that describe a field apply to the one added just before: "label" belongs to Speed,
    // while "menu", given ahead of any field, belongs to the class.
    TypeRegistry::Register<Fish, Animal>("Test.Fish")
        .Attribute("menu", "Fishes/Fish")
        .Field("Speed", &Fish::Speed)
        .FieldAttribute("label", "swim speed")
        .Field("Mood", &Fish::Mood)
        .Field("Ids", &Fish::Ids)
        .Field("Home", &Fish::Home)
        .Field("Tint", &Fish::Tint)
        .Field("_secret", &Fish::_secret, FieldPrivateSerialized);
}

TEST(TypeRegistry, FindsClassesByNameAndTypeWithBaseFieldsFirst) {
    RegisterFishTypes();
    const TypeInfo* fish = TypeRegistry::Find("Test.Fish");
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish, TypeRegistry::Find<Fish>());
    EXPECT_EQ(fish->ShortName(), "Fish");
    ASSERT_NE(fish->Base, nullptr);
    EXPECT_EQ(fish->Base->FullName, "Test.Animal");
    const auto& fields = fish->AllFields();
    // Two fields from Animal and six from Fish. The base ones take indexes 0 and 1, so Fish's own
    // begin at 2 with Speed.
    ASSERT_EQ(fields.size(), 8u);
    EXPECT_EQ(fields[0]->Name, "Legs");
    EXPECT_EQ(fields[2]->Name, "Speed");
    EXPECT_EQ(*fields[2]->Attribute("label"), "swim speed");
    EXPECT_FALSE(fish->FindField("_secret")->IsPublic());
    EXPECT_EQ(*fish->Attribute("menu"), "Fishes/Fish");
    EXPECT_EQ(fish->FindField("Mood")->Enum, TypeRegistry::FindEnum("Test.EMood"));
    // The result includes the class asked about: Animal itself and Fish make 2.
    EXPECT_EQ(TypeRegistry::SubclassesOf(*TypeRegistry::Find("Test.Animal")).size(), 2u);
}

TEST(TypeRegistry, SetsAndGetsFieldsThroughValues) {
    RegisterFishTypes();
    auto obj = TypeRegistry::Find("Test.Fish")->Create();
    ASSERT_NE(obj, nullptr);
    // Valid because the object was created from the type registered for Fish.
    auto& fish = static_cast<Fish&>(*obj);
    EXPECT_EQ(obj->GetTypeInfo()->FullName, "Test.Fish");
    const TypeInfo& t = *obj->GetTypeInfo();
    EXPECT_TRUE(t.FindField("Speed")->Set(fish, Value(int64_t{3})));  // ints fit float fields
    EXPECT_FLOAT_EQ(fish.Speed, 3.0f);
    EXPECT_FALSE(t.FindField("Legs")->Set(fish, Value(2.5)));                  // but not the reverse
    EXPECT_FALSE(t.FindField("Legs")->Set(fish, Value(int64_t{9000000000})));  // nor one that would wrap
    // Neither refused value left a trace: Legs still has its default, not a truncated 2 or a
    // wrapped number.
    EXPECT_EQ(fish.Legs, 4);
    EXPECT_FALSE(t.FindField("Name")->Set(fish, Value(true)));
    EXPECT_TRUE(t.FindField("Mood")->Set(fish, Value(int64_t{5})));
    EXPECT_EQ(fish.Mood, EMood::Angry);
    EXPECT_TRUE(t.FindField("Ids")->Set(fish, Value(ValueList{int64_t{1}, int64_t{2}})));
    EXPECT_EQ(fish.Ids, (std::vector<int>{1, 2}));
    // A two-part vector fits a three-part field; z becomes 0.
    EXPECT_TRUE(t.FindField("Home")->Set(fish, Value(glm::vec2(1, 2))));
    EXPECT_EQ(fish.Home, glm::vec3(1, 2, 0));
    // The private flag changes what IsPublic reports but does not keep Get from reading the field.
    EXPECT_EQ(t.FindField("_secret")->Get(fish), Value(int64_t{7}));
}

// Since b takes over a's slot, the slot alone cannot tell the two apart. The old handle must stay
// empty and not start pointing at b, while a new handle to b works.
TEST(ObjectSlots, HandleReportsDestroyedObjectAsAbsentEvenWhenSlotIsReused) {
    auto a = std::make_unique<Animal>();
    Handle<Animal> h(a.get());
    EXPECT_EQ(h.Get(), a.get());
    a.reset();
    EXPECT_FALSE(h);
    auto b = std::make_unique<Animal>();  // takes the freed slot
    EXPECT_FALSE(h);
    EXPECT_EQ(Handle<Animal>(b.get()).Get(), b.get());
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

struct Body : Object {
    float Radius = 1.0f;
    glm::vec2 Size{1, 1};
    std::vector<float> Points;
    float Free = 0.0f;
    int Count = 0;
};

// Range applies to the field named just before it. On a vector it bounds each component and on a
// list each element; Free gets none and is limited only by what a float can hold.
void RegisterBodyTypes() {
    TypeRegistry::Register<Body>("Test.BoundedBody")
        .Field("Radius", &Body::Radius)
        .Range(0.0, 100.0)
        .Field("Size", &Body::Size)
        .Range(0.0, 100.0)
        .Field("Points", &Body::Points)
        .Range(-10.0, 10.0)
        .Field("Free", &Body::Free)
        .Field("Count", &Body::Count)
        .Range(0.0, 1000.0);
}

// Numbers that would reach the physics or size memory: only finite ones within the field's
// bounds are taken; a refused value leaves the field as it was.
TEST(TypeRegistry, BoundedAndFloatFieldsRefuseNonFiniteAndOutOfRangeNumbers) {
    RegisterBodyTypes();
    const TypeInfo* type = TypeRegistry::Find("Test.BoundedBody");
    ASSERT_NE(type, nullptr);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* Field;
        Value Given;
        bool Taken;
    };
    // Both ends of a range belong to it: 100 is taken for Radius and 1000 for Count, but 1001 is
    // not. One bad part refuses the whole value, so {1, 50} is turned down for Points because of
    // the 50. A float ends near 3.4e38, so Free takes 1e30 but not 1e39.
    const Case cases[] = {
        {"Radius", Value(2.5), true},
        {"Radius", Value(int64_t{100}), true},
        {"Radius", Value(1e30), false},
        {"Radius", Value(1000.0), false},
        {"Radius", Value(-0.5), false},
        {"Radius", Value(nan), false},
        {"Radius", Value(inf), false},
        {"Size", Value(glm::vec2(3, 4)), true},
        {"Size", Value(glm::vec2(3, 1e30f)), false},
        {"Size", Value(glm::vec2(std::numeric_limits<float>::infinity(), 1)), false},
        {"Points", Value(ValueList{Value(1.0), Value(-2.0)}), true},
        {"Points", Value(ValueList{Value(1.0), Value(50.0)}), false},
        {"Free", Value(1e30), true},   // unbounded, but a float holds it
        {"Free", Value(1e39), false},  // past what a float holds
        {"Free", Value(-inf), false},
        {"Count", Value(int64_t{1000}), true},
        {"Count", Value(int64_t{1001}), false},
        {"Count", Value(int64_t{-1}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field);
        // A new body for each case, so a value taken by one cannot influence the next.
        Body body;
        const FieldInfo* f = type->FindField(c.Field);
        ASSERT_NE(f, nullptr);
        // Holds the finite default, so comparing with == works even in the NaN case, where
        // comparing with the given value would not.
        const Value before = f->Get(body);
        EXPECT_EQ(f->Set(body, c.Given), c.Taken);
        if (!c.Taken) {
            EXPECT_EQ(f->Get(body), before) << "a refused value must leave the field alone";
        }
    }
    EXPECT_EQ(type->FindField("Radius")->BoundsText(), "0 to 100");
    // A field without a range has no bounds to describe, so its text is empty.
    EXPECT_EQ(type->FindField("Free")->BoundsText(), "");
}

}  // namespace
}  // namespace Engine
