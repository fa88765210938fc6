/*
 * Fills the type registry with what a tree asset can name: enumerations first, then node classes
 * with their direct base, texts and fields, and finally the asset loaders. Each base class is
 * registered above the classes derived from it. Titles sit on the base classes, descriptions on
 * the concrete ones. Class and field names are plain strings here, so renaming one breaks the
 * assets that use it without any compile error.
 */
#include "game/bt/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/bt/ActionBase.h"
#include "game/bt/ConditionBase.h"
#include "game/bt/blackboard/BBCheckVector3.h"
#include "game/bt/blackboard/ConditionUseBlackboard.h"
#include "game/bt/composites/Parallel.h"
#include "game/bt/composites/PrioritySelector.h"
#include "game/bt/composites/Sequence.h"
#include "game/bt/conditions/CheckCD.h"
#include "game/bt/conditions/CheckChance.h"
#include "game/bt/serialization/Attributes.h"
#include "game/bt/serialization/TreeAssetJson.h"

namespace BT {

// An asset naming a class that is not registered gives no tree, so a new node class needs an entry
// here, below its base. Taking the address of a private field compiles because the node class
// befriends this function, as BBCheckVector3 does.
void RegisterNodeTypes() {
    using Engine::TypeRegistry;
    using Vector3Check = BT::Ex::BBCheckVector3;
    // Marks a field as serialized although it is private; Interval and RightValue are registered
    // without it.
    constexpr uint32_t kPrivate = Engine::FieldPrivateSerialized;
    const char* desc = DescriptionAttribute::Key;
    const char* title = MenuTitleAttribute::Key;

    // Numbering starts at 1, so a zeroed value matches no name of this enumeration.
    TypeRegistry::RegisterEnum<BTResult>("BT.BTResult", {{"Running", 1}, {"Success", 2}, {"Failure", 3}});
    TypeRegistry::RegisterEnum<BTActionStatus>("BT.BTActionStatus", {{"Ready", 1}, {"Running", 2}});
    TypeRegistry::RegisterEnum<ECompareFunction>("BT.ECompareFunction",
                                                 {{"LessThan", 1}, {"GreaterThan", 2}, {"EqualTo", 3}});
    TypeRegistry::RegisterEnum<NullFunction>("BT.NullFunction", {{"NotNull", 1}, {"Null", 2}});
    // GreaterThan is 0 here but 2 in ECompareFunction, so numbers cannot be carried from one
    // enumeration to the other.
    TypeRegistry::RegisterEnum<CheckChanceParam>("BT.CheckChanceParam",
                                                 {{"GreaterThan", 0}, {"LessThan", 1}});
    // The numbers repeat the C++ enumerators and must stay in step with them, because
    // BBCheckVector3::Test computes the axis and the comparison from values 2 to 19. For 10,
    // YPositive, (10 - 2) / 6 = 1 picks y and (10 - 2) % 6 = 2 picks the "above 0" test; a name
    // inserted in the middle would shift every later one.
    TypeRegistry::RegisterEnum<Vector3Check::Function>(
        "BT.BT.Ex.BBCheckVector3.Function",
        {{"NotZero", 0},       {"Zero", 1},          {"XNotZero", 2},      {"XZero", 3},
         {"XPositive", 4},     {"XNegative", 5},     {"XNotPositive", 6},  {"XNotNegative", 7},
         {"YNotZero", 8},      {"YZero", 9},         {"YPositive", 10},    {"YNegative", 11},
         {"YNotPositive", 12}, {"YNotNegative", 13}, {"ZNotZero", 14},     {"ZZero", 15},
         {"ZPositive", 16},    {"ZNegative", 17},    {"ZNotPositive", 18}, {"ZNotNegative", 19},
         {"MatchAny", 20},     {"MatchNone", 21}});

    // The root of the hierarchy: it has no base, and each class below leads back to it.
    TypeRegistry::Register<BTNode>("BT.BTNode");
    TypeRegistry::Register<ActionBase, BTNode>("BT.ActionBase").Attribute(title, "行为");
    TypeRegistry::Register<ConditionBase, BTNode>("BT.ConditionBase").Attribute(title, "条件");
    TypeRegistry::Register<CompositeBase, BTNode>("BT.CompositeBase").Attribute(title, "组合方式");

    TypeRegistry::Register<SequenceBase, CompositeBase>("BT.SequenceBase").Attribute(title, "顺序");
    TypeRegistry::Register<Sequence, SequenceBase>("BT.Sequence")
        .Attribute(
            desc,
            "Runs the children in order, one child per update.\n"
            "A child's success activates the next child (Running); the last child's success is Success.\n"
            "A child's failure is Failure; the next run starts at the first child.\n"
            "An active child that stops evaluating true is cleared.");
    TypeRegistry::Register<PrioritySelectorBase, CompositeBase>("BT.PrioritySelectorBase")
        .Attribute(title, "选择");
    TypeRegistry::Register<PrioritySelector, PrioritySelectorBase>("BT.PrioritySelector")
        .Attribute(desc,
                   "Runs the first child that evaluates true, re-deciding on every update.\n"
                   "A newly winning child clears the one that ran before it.\n"
                   "A failing child gives Running, or Failure when it is the last child.");

    // The end rule of a parallel is chosen by class name, not by a field: the four variants below
    // share this base and register no fields.
    TypeRegistry::Register<ParallelBase, CompositeBase>("BT.ParallelBase").Attribute(title, "并行");
    TypeRegistry::Register<Parallel_Endless, ParallelBase>("BT.Parallel_Endless")
        .Attribute(desc, "Ticks every child that evaluates true.\nAlways Running.");
    TypeRegistry::Register<Parallel_UntilOneFailed, ParallelBase>("BT.Parallel_UntilOneFailed")
        .Attribute(desc,
                   "Ticks the children that evaluate true until one fails.\n"
                   "Failure when one fails; else Running while one runs; else Success.");
    TypeRegistry::Register<Parallel_UntilOneFinish, ParallelBase>("BT.Parallel_UntilOneFinish")
        .Attribute(desc,
                   "Ticks the children that evaluate true until one finishes.\n"
                   "The first finished child's result; else Running.");
    TypeRegistry::Register<Parallel_UntilOneSuccess, ParallelBase>("BT.Parallel_UntilOneSuccess")
        .Attribute(desc,
                   "Ticks the children that evaluate true until one succeeds.\n"
                   "Success when one succeeds; else Running while one runs; else Success. Never Failure.");

    // The first text describes the class; the one after Field describes Interval.
    TypeRegistry::Register<CheckCD, ConditionBase>("BT.CheckCD")
        .Attribute(desc, "给节点增加判断CD")
        .Field("Interval", &CheckCD::Interval)
        .FieldAttribute(desc, "Cool-down in seconds");
    TypeRegistry::Register<CheckChance, ConditionBase>("BT.CheckChance")
        .Attribute(desc, "检测随机概率")
        .Field("_chance", &CheckChance::_chance, kPrivate)
        .Field("_param", &CheckChance::_param, kPrivate);

    // The key field is registered once, on this base; the five blackboard checks below name it as
    // their base and add only their own settings.
    TypeRegistry::Register<ConditionUseBlackboard, ConditionBase>("BT.ConditionUseBlackboard")
        .Attribute(title, "检查黑板数据")
        .Field("_dataToCheck", &ConditionUseBlackboard::_dataToCheck, kPrivate);
    TypeRegistry::Register<BBCheckBool, ConditionUseBlackboard>("BT.BBCheckBool")
        .Attribute(desc, "bool判断")
        .Field("RightValue", &BBCheckBool::RightValue);
    TypeRegistry::Register<BBCheckFloat, ConditionUseBlackboard>("BT.BBCheckFloat")
        .Attribute(desc, "float判断")
        .Field("RightValue", &BBCheckFloat::RightValue)
        .Field("func", &BBCheckFloat::func, kPrivate);
    TypeRegistry::Register<BBCheckInt, ConditionUseBlackboard>("BT.BBCheckInt")
        .Attribute(desc, "int判断")
        .Field("RightValue", &BBCheckInt::RightValue)
        .Field("func", &BBCheckInt::func, kPrivate);
    // No RightValue, since a null test has no second operand; func alone configures it.
    TypeRegistry::Register<BBCheckNull, ConditionUseBlackboard>("BT.BBCheckNull")
        .Attribute(desc, "判空")
        .Field("func", &BBCheckNull::func, kPrivate);
    // BT appears twice because the class lives in BT::BT::Ex: inside namespace BT, the alias's
    // BT::Ex resolves to the nested namespace.
    TypeRegistry::Register<Vector3Check, ConditionUseBlackboard>("BT.BT.Ex.BBCheckVector3")
        .Field("_function", &Vector3Check::_function, kPrivate)
        .Field("_targets", &Vector3Check::_targets, kPrivate);
}

void RegisterTypes() {
    // Types go in before the loaders, so a loader never becomes available while the node classes
    // are still unknown.
    RegisterNodeTypes();
    TreeAssetJson::RegisterLoaders();
}

}  // namespace BT
