/*
 * Fills the type registry with the enemies' behaviour-tree nodes, in one function that runs from
 * top to bottom. Each entry ties a C++ class and its base to a full name, then chains on the texts
 * and tunable fields. The order runs from the engine's own node types through ActionNeedComp to
 * the nodes built on them, so a base is registered ahead of the types that derive from it. The
 * function keeps no state; its results go into TypeRegistry.
 */
#include "game/behaviours/EnemyNodeTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/behaviours/actions/ActionNeedComp.h"
#include "game/behaviours/actions/ApplyMovement.h"
#include "game/behaviours/actions/ApplyRotation.h"
#include "game/behaviours/actions/AvoidObstacle.h"
#include "game/behaviours/actions/AvoidPlayer.h"
#include "game/behaviours/actions/ChasePlayer.h"
#include "game/behaviours/actions/EmptyAction.h"
#include "game/behaviours/actions/FollowPath.h"
#include "game/behaviours/actions/GetSpawnerPath.h"
#include "game/behaviours/actions/HurtPlayer.h"
#include "game/behaviours/actions/KeepInMap.h"
#include "game/behaviours/actions/RectWander.h"
#include "game/behaviours/actions/RecycleOutsideMap.h"
#include "game/behaviours/actions/Wander.h"
#include "game/behaviours/composites/EnemyMoveSelecter.h"
#include "game/behaviours/composites/IdleComposite.h"
#include "game/behaviours/conditions/CollisionPlayer.h"
#include "game/behaviours/conditions/EventCondition.h"
#include "game/behaviours/powers/DartAtPlayer.h"
#include "game/behaviours/powers/InkCloud.h"
#include "game/behaviours/powers/SchoolSplit.h"
#include "game/behaviours/powers/Swell.h"
#include "game/bt/RegisterTypes.h"
#include "game/bt/serialization/Attributes.h"

namespace GameLogic {

// The leading :: marks the behaviour-tree engine's global BT namespace, as opposed to
// GameLogic::Units::BT, whose node classes the using directive brings in by their short names.
void RegisterEnemyNodeTypes() {
    using Engine::TypeRegistry;
    using namespace GameLogic::Units::BT;
    // Keys of the texts: menu, title and desc belong to a type, label to a single field.
    // FieldAttribute takes no field name, so keep it directly after the Field call it describes.
    const char* menu = ::BT::MenuItemNameAttribute::Key;
    const char* title = ::BT::MenuTitleAttribute::Key;
    const char* desc = ::BT::DescriptionAttribute::Key;
    const char* label = "label";

    ::BT::RegisterNodeTypes();

    // The pairs are written out by hand and must match the numbers in EActionValid; a value added
    // to the enum needs its own pair here.
    TypeRegistry::RegisterEnum<EActionValid>("GameLogic.Units.BT.EActionValid",
                                             {{"None", 0}, {"MissingComp", 1}, {"Valid", 2}});
    // Abstract, since CacheComponents is pure virtual, so it gets no menu name; it is listed as
    // the base of the nodes that look up parts of their owner.
    TypeRegistry::Register<ActionNeedComp, ::BT::ActionBase>("GameLogic.Units.BT.ActionNeedComp");

    // Movement.
    TypeRegistry::Register<ApplyMovement, ActionNeedComp>("GameLogic.Units.BT.ApplyMovement")
        .Attribute(menu, "将力转为移动(不带转向)");
    // Has no fields to tune, like ApplyMovement: the two work with the owner's own RotSpeed and
    // MoveSpeed.
    TypeRegistry::Register<ApplyRotation, ActionNeedComp>("GameLogic.Units.BT.ApplyRotation")
        .Attribute(menu, "根据移动方向转向");
    // The class also derives from IMoveEffect, but only its node base is named here. Distance is
    // meant to exceed the owner's radius: with Distance 3, radius 1 and a hit at 2, the push is (3
    // - 2) / (3 - 1) = 0.5 of Force.
    TypeRegistry::Register<AvoidObstacle, ActionNeedComp>("GameLogic.Units.BT.AvoidObstacle")
        .Attribute(menu, "躲避障碍")
        .Field("Force", &AvoidObstacle::Force)
        .FieldAttribute(label, "largest force, stronger the closer the obstacle")
        .Field("Distance", &AvoidObstacle::Distance)
        .FieldAttribute(label, "probe length");
    TypeRegistry::Register<AvoidPlayer, ActionNeedComp>("GameLogic.Units.BT.AvoidPlayer")
        .Attribute(menu, "躲避玩家")
        .Field("Force", &AvoidPlayer::Force)
        .FieldAttribute(label, "largest force, stronger the closer the player")
        .Field("Distance", &AvoidPlayer::Distance)
        .FieldAttribute(label, "detection distance");
    // TurnRate bounds how sharply the chase can follow: at 90 degrees a second, turning right
    // round takes at least 2 seconds.
    TypeRegistry::Register<ChasePlayer, ActionNeedComp>("GameLogic.Units.BT.ChasePlayer")
        .Attribute(menu, "追逐玩家")
        .Attribute(desc,
                   "Swims at the player at the creature's own speed, turning at most TurnRate; lets go for a "
                   "moment after any bite. Put it before the ordinary moves in a priority selector.")
        .Field("Distance", &ChasePlayer::Distance)
        .FieldAttribute(label, "sight: the player this close is chased")
        .Field("TurnRate", &ChasePlayer::TurnRate)
        .FieldAttribute(label, "degrees a second the heading turns at most")
        .Field("LetGoTime", &ChasePlayer::LetGoTime)
        .FieldAttribute(label, "seconds after a bite before chasing again");
    // FullForce in the description is the field of the two composites below, not one of this node.
    // With FullForce 10 and Radius 5 the formula gives Force = 10 / (2 x 5) = 1.
    TypeRegistry::Register<RectWander, ActionNeedComp>("GameLogic.Units.BT.RectWander")
        .Attribute(menu, "正方形区域闲逛")
        .Attribute(desc,
                   "The force reaches its maximum at a distance of 2 x Radius when Force = FullForce / (2 x "
                   "Radius).")
        .Field("Force", &RectWander::Force)
        .FieldAttribute(label, "force")
        .Field("RadomRate", &RectWander::RadomRate)
        .FieldAttribute(label, "seconds between new targets")
        .Field("Radius", &RectWander::Radius)
        .FieldAttribute(label, "radius of the square's inscribed circle");
    // Distance and CircleRadius together place the circle: with Distance 2 and CircleRadius 1, its
    // points lie between 1 and 3 units from the body.
    TypeRegistry::Register<Wander, ActionNeedComp>("GameLogic.Units.BT.Wander")
        .Attribute(menu, "闲逛")
        .Field("Force", &Wander::Force)
        .FieldAttribute(label, "force")
        .Field("Distance", &Wander::Distance)
        .FieldAttribute(label, "distance from the body to the circle's centre")
        .Field("CircleRadius", &Wander::CircleRadius)
        .FieldAttribute(label, "circle radius")
        .Field("RandomRadius", &Wander::RandomRadius)
        .FieldAttribute(label, "random range")
        .Field("RadomRate", &Wander::RadomRate)
        .FieldAttribute(label, "seconds between new directions");
    // The menu text says that one child is chosen to run, which fits the priority selector base;
    // IdleComposite, on the parallel base, is the counterpart that runs its children side by side.
    // Each has its own FullForce, so tuning one leaves the other as it was.
    TypeRegistry::Register<EnemyMoveSelecter, ::BT::PrioritySelectorBase>(
        "GameLogic.Units.BT.EnemyMoveSelecter")
        .Attribute(menu, "敌人行为选择器（子节点选一进行执行）")
        .Field<float>("FullForce", &EnemyMoveSelecter::FullForce)
        .FieldAttribute(label, "total force");
    TypeRegistry::Register<IdleComposite, ::BT::ParallelBase>("GameLogic.Units.BT.IdleComposite")
        .Attribute(menu, "敌人并行行为组合")
        .Field<float>("FullForce", &IdleComposite::FullForce)
        .FieldAttribute(label, "total force");

    // Paths, recycling and contact damage.
    TypeRegistry::Register<FollowPath, ActionNeedComp>("GameLogic.Units.BT.FollowPath")
        .Attribute(menu, "路径移动")
        .Field("ArriveDistance", &FollowPath::ArriveDistance)
        .FieldAttribute(label, "how close counts as reaching a point");
    // Derives from the plain ActionBase, so it does without the owner check of ActionNeedComp that
    // FollowPath goes through.
    TypeRegistry::Register<GetSpawnerPath, ::BT::ActionBase>("GameLogic.Units.BT.GetSpawnerPath")
        .Attribute(menu, "获取刷怪器上的路径");
    // The "inside once" rule matters because a plain outside test would recycle an enemy at its
    // spawn point.
    TypeRegistry::Register<RecycleOutsideMap, ::BT::ActionBase>("GameLogic.Units.BT.RecycleOutsideMap")
        .Attribute(menu, "超出地图回收对象")
        .Attribute(desc,
                   "Enemies are spawned outside the map: an enemy is recycled only after it has been inside "
                   "the map once and left it again.")
        .Field("StartTime", &RecycleOutsideMap::StartTime)
        .FieldAttribute(label, "delay before checking");
    TypeRegistry::Register<KeepInMap, ::BT::ActionBase>("GameLogic.Units.BT.KeepInMap")
        .Attribute(menu, "保持在地图内部（未做）");
    TypeRegistry::Register<EmptyAction, ::BT::ActionBase>("GameLogic.Units.BT.EmptyAction")
        .Attribute(menu, "空行为");
    TypeRegistry::Register<HurtPlayer, ::BT::ActionBase>("GameLogic.Units.BT.HurtPlayer")
        .Attribute(menu, "对玩家造成伤害");
    // Named through the title key instead of the menu key. It comes before CollisionPlayer, which
    // names it as its base.
    TypeRegistry::Register<EventCondition, ::BT::ConditionBase>("GameLogic.Units.BT.EventCondition")
        .Attribute(title, "引擎事件");
    TypeRegistry::Register<CollisionPlayer, EventCondition>("GameLogic.Units.BT.CollisionPlayer");

    // Powers.
    TypeRegistry::Register<Swell, ActionNeedComp>("GameLogic.Units.BT.Swell")
        .Attribute(menu, "靠近时膨胀")
        .Attribute(desc,
                   "Swells (heavier and bigger) when the player comes close, holds, shrinks back and rests.")
        .Field("Distance", &Swell::Distance)
        .FieldAttribute(label, "the player this close sets it off")
        .Field("SwellWeight", &Swell::SwellWeight)
        .FieldAttribute(label, "weight multiplier at full swell")
        .Field("SwellScale", &Swell::SwellScale)
        .FieldAttribute(label, "size multiplier at full swell")
        .Field("GrowTime", &Swell::GrowTime)
        .FieldAttribute(label, "seconds to swell, and as long to shrink")
        .Field("HoldTime", &Swell::HoldTime)
        .FieldAttribute(label, "seconds held at full size")
        .Field("RestTime", &Swell::RestTime)
        .FieldAttribute(label, "seconds calm before the next swell");
    // DartSpeed and DartTime together set the reach: speed 8 for 0.5 seconds covers 4 units. As
    // the line is fixed, a player who moves off it during the dart is not followed.
    TypeRegistry::Register<DartAtPlayer, ActionNeedComp>("GameLogic.Units.BT.DartAtPlayer")
        .Attribute(menu, "蓄力冲向玩家")
        .Attribute(desc,
                   "Winds up where the player can see it, then darts along a fixed line; put it before the "
                   "ordinary moves in a priority selector.")
        .Field("Distance", &DartAtPlayer::Distance)
        .FieldAttribute(label, "sight: the player this close is a target")
        .Field("WindUpTime", &DartAtPlayer::WindUpTime)
        .FieldAttribute(label, "seconds of warning")
        .Field("DartSpeed", &DartAtPlayer::DartSpeed)
        .FieldAttribute(label, "speed along the line")
        .Field("DartTime", &DartAtPlayer::DartTime)
        .FieldAttribute(label, "seconds the dart lasts")
        .Field("RestTime", &DartAtPlayer::RestTime)
        .FieldAttribute(label, "seconds between darts")
        .Field("WarnColor", &DartAtPlayer::WarnColor)
        .FieldAttribute(label, "the colour it flashes while winding up");
    // Two separate forces: Force pushes the fish aside while the player is within Distance, and
    // RegroupForce pulls it back until it is within RegroupRadius of where the split began.
    TypeRegistry::Register<SchoolSplit, ActionNeedComp>("GameLogic.Units.BT.SchoolSplit")
        .Attribute(menu, "鱼群分开再聚拢")
        .Field("Force", &SchoolSplit::Force)
        .FieldAttribute(label, "sideways push with the player at the fish")
        .Field("Distance", &SchoolSplit::Distance)
        .FieldAttribute(label, "the player this close splits the school")
        .Field("RegroupForce", &SchoolSplit::RegroupForce)
        .FieldAttribute(label, "pull back to where the split began")
        .Field("RegroupRadius", &SchoolSplit::RegroupRadius)
        .FieldAttribute(label, "this close counts as back");
    // Needs a child named "Ink" on the creature. EscapeTime and CloudTime are set separately, so
    // the cloud can outlast the flight. CloudSize is a diameter: 4 reaches 2 units from the
    // centre.
    TypeRegistry::Register<InkCloud, ActionNeedComp>("GameLogic.Units.BT.InkCloud")
        .Attribute(menu, "喷墨逃走")
        .Attribute(desc, "Leaves its \"Ink\" child as a cloud that hides the creatures behind it, and flees.")
        .Field("Distance", &InkCloud::Distance)
        .FieldAttribute(label, "the player this close makes it ink")
        .Field("Force", &InkCloud::Force)
        .FieldAttribute(label, "escape push")
        .Field("EscapeTime", &InkCloud::EscapeTime)
        .FieldAttribute(label, "seconds of escape")
        .Field("CloudTime", &InkCloud::CloudTime)
        .FieldAttribute(label, "seconds the cloud lasts")
        .Field("CloudSize", &InkCloud::CloudSize)
        .FieldAttribute(label, "cloud diameter, world units")
        .Field("RestTime", &InkCloud::RestTime)
        .FieldAttribute(label, "seconds between clouds");
}

}  // namespace GameLogic
