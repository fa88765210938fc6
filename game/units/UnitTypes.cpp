/*
 * Describes the creature, player and growth-layer classes to the type registry, so that they can
 * be found by name and their listed members set from content. Each entry names its base class, and
 * the calls run from base to derived: UnitInfo, Unit, Unit_CanEat, Player. The quoted names are
 * the keys that content is matched by, so renaming a C++ member is harmless while changing its
 * string is not.
 */
#include "game/units/UnitTypes.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/ContentLimits.h"
#include "game/units/DelayToNextState.h"
#include "game/units/GameLayerControl.h"
#include "game/units/Player.h"
#include "game/units/PlayerEatDetector.h"
#include "game/units/PlayerEatPerformance.h"
#include "game/units/PlayerLayer.h"
#include "game/units/ShowPlayerBlood.h"
#include "game/units/Unit.h"
#include "game/units/UnitModel.h"

namespace GameLogic {

void RegisterUnitTypes() {
    using Engine::FieldPrivateSerialized;
    using Engine::FieldPublic;
    using Engine::TypeRegistry;
    using namespace GameLogic::Units;
    using namespace GameLogic::ContentLimits;

    TypeRegistry::Register<Engine::Component>("Engine.Component");
    // A Range limits the field named just before it, so the two must stay together; only RotSpeed
    // may be negative. ActiveLayer is stored as whole numbers but passes through its accessors as
    // a float vector, and the setter cuts fractions off: (1.0, 2.7) becomes (1, 2).
    TypeRegistry::Register<UnitInfo, Engine::Component>("GameLogic.Units.UnitInfo")
        .Field("Rigid2D", &UnitInfo::Rigid2D)
        .Field("GameObj", &UnitInfo::GameObj)
        .Field("Transform", &UnitInfo::Transform)
        .Field("Renderer", &UnitInfo::Renderer)
        .Field("Collider", &UnitInfo::Collider)
        .Property("ActiveLayer", &UnitInfo::GetActiveLayer, &UnitInfo::SetActiveLayer)
        .Field("_radius", &UnitInfo::_radius, FieldPrivateSerialized)
        .Range(0.0, kMaxLength)
        .Field("MoveSpeed", &UnitInfo::MoveSpeed)
        .Range(0.0, kMaxSpeed)
        .Field("RotSpeed", &UnitInfo::RotSpeed)
        .Range(-kMaxSpeed, kMaxSpeed)
        .Field("Weight", &UnitInfo::Weight)
        .Range(0.0, kMaxWeight)
        .Field("EatWeight", &UnitInfo::EatWeight)
        .Range(0.0, kMaxWeight);
    // Run-time state: visible, not stored in content.
    TypeRegistry::Register<Unit, UnitInfo>("GameLogic.Units.Unit")
        .Field("CurWeight", &Unit::CurWeight, FieldPublic)
        .Field("IsDead", &Unit::IsDead, FieldPublic)
        .Field("IsBeingEat", &Unit::IsBeingEat, FieldPublic);
    // Both are handles to other transforms, so a creature's content has to point them at its own
    // mouth objects.
    TypeRegistry::Register<Unit_CanEat, Unit>("GameLogic.Units.Unit_CanEat")
        .Field("MouthPos", &Unit_CanEat::MouthPos)
        .Field("EatTrigger", &Unit_CanEat::EatTrigger);
    // Marked like the run-time state of Unit above: visible, but not stored. The key carries the
    // same spelling as the member.
    TypeRegistry::Register<Player, Unit_CanEat>("GameLogic.Units.Player")
        .Field("SpeedMultipler", &Player::SpeedMultipler, FieldPublic);

    // _hasAnimator is left out because the model works it out when it starts.
    TypeRegistry::Register<UnitModel, Engine::Component>("GameLogic.Units.UnitModel")
        .Field("Animator", &UnitModel::Animator)
        .Field("SpriteArr", &UnitModel::SpriteArr);
    // The base first, whichever module registers first: a class registered before its base has none.
    TypeRegistry::Register<Engine::StateMachineBehaviour>("Engine.StateMachineBehaviour");
    // The controller data sets these two per state, so one class serves states with different
    // triggers and delays.
    TypeRegistry::Register<DelayToNextState, Engine::StateMachineBehaviour>(
        "GameLogic.Units.DelayToNextState")
        .Field("delayTrigger", &DelayToNextState::delayTrigger)
        .Field("timer", &DelayToNextState::timer);
    // The sort offset is the one value content decides; the speed, the handles and the tween are
    // filled in from Init on.
    TypeRegistry::Register<PlayerLayer, Engine::Component>("GameLogic.Units.PlayerLayer")
        .Field("SortOrderOffset", &PlayerLayer::SortOrderOffset);
    // No fields: its list of swallows exists only in play.
    TypeRegistry::Register<PlayerEatPerformance, Engine::Component>("GameLogic.Units.PlayerEatPerformance");
    // Just the arrow and the target frame come from content. The player, the candidates and the
    // nearest one are found while the detector runs.
    TypeRegistry::Register<PlayerEatDetector, Engine::Component>("GameLogic.Units.PlayerEatDetector")
        .Field("TransArrow", &PlayerEatDetector::TransArrow)
        .Field("SptsArrow", &PlayerEatDetector::SptsArrow)
        .Field("TransRect", &PlayerEatDetector::TransRect)
        .Field("SptRect", &PlayerEatDetector::SptRect);
    // This class registers itself beside its own code, so a new field of it is added there.
    ShowPlayerBlood::RegisterType();

    // Each layer is eight numbers: weight, size, animation level, camera size, map x, y, width, height.
    TypeRegistry::Register<GameLayerControl, Engine::Component>("GameLogic.GameLayerControl")
        .Property("_gameLayers", &GameLayerControl::GetLayersFlat, &GameLayerControl::SetLayersFlat,
                  FieldPrivateSerialized)
        .Check(&GameLayerControl::LayersFault);
}

}  // namespace GameLogic
