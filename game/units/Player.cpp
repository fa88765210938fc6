#include "game/units/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/audio/SoundManager.h"
#include "game/core/Const.h"
#include "game/input/InputControl.h"
#include "game/units/Enemy.h"
#include "game/units/GameLayerControl.h"
#include "game/units/LevelContext.h"
#include "game/units/PlayerEatPerformance.h"
#include "game/units/PlayerLayer.h"
#include "game/units/ShowPlayerBlood.h"
#include "game/units/UnitModel.h"

namespace GameLogic::Units {

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kMinDirLength = 0.00001f;
}  // namespace

void Player::OnCreated() {
    Unit_CanEat::OnCreated();
    _playerEat = GetComponent<PlayerEatPerformance>();
    _playerLayer = GetComponent<PlayerLayer>();
    SpeedMultipler = 1.0f;
}

PlayerLayer* Player::GetPlayerLayer() const { return _playerLayer.Get(); }

GameLayerControl* Player::GetGameLayerControl() const { return _gameLayerControl.Get(); }

void Player::Init() {
    LevelHost* host = LevelContext::Host();
    if (const Assets::Config::LevelData* data = host ? host->CurLevelData() : nullptr)
        Weight = data->PlayerInitWeight;
    CurWeight = Weight;
    _bites = 0;

    Renderer = GetSceneObject().GetComponentInChildren<UnitModel>();
    if (UnitModel* model = Renderer.Get()) model->ResetAnimState();

    LevelUnits* container = host ? host->Container() : nullptr;
    _gameLayerControl = container ? container->GameLayerCtrl.Get() : nullptr;
    if (PlayerLayer* layer = _playerLayer.Get()) layer->Init(this, _gameLayerControl.Get());

    JoinInput();
}

void Player::UnInit() {
    if (PlayerLayer* layer = _playerLayer.Get()) layer->UnInit();
    _input.Clear();
}

void Player::OnPhysicsStep() {
    if (LevelContext::IsPlaying()) {
        // The velocity is set again on every step of play, so a change of layer speed or
        // SpeedMultipler takes effect without a new pointer event.
        Move();
    } else if (Engine::RigidBody2D* body = Rigid2D.Get()) {
        body->Sleep();
    }
}

void Player::Move() {
    Engine::RigidBody2D* body = Rigid2D.Get();
    if (!body) return;
    body->SetVelocity(_moveDir * MoveSpeed * SpeedMultipler);
    GameLayerControl* ctrl = _gameLayerControl.Get();
    // A level without a layer table has no map to hold the player in.
    if (!ctrl || ctrl->GameLayers().empty()) return;
    // The centre is held inside the map shrunk by the player's own radius, so that all of the
    // creature stays inside the map, which is all the camera ever shows: held on the map's edge,
    // half of it would swim off the screen. A map narrower than the creature holds it on its middle.
    const Engine::Rect& map = ctrl->CurLayerInfo().MapRect;
    const float radius = std::max(0.0f, Radius());
    // Half the map's side caps the inset, so the two limits can meet but not cross. With x from
    // -10 to 10 and radius 1 the centre may range from -9 to 9; with x from 0 to 1 the inset is
    // 0.5 and both limits become 0.5.
    const glm::vec2 inset{std::min(radius, std::max(0.0f, map.Width) * 0.5f),
                          std::min(radius, std::max(0.0f, map.Height) * 0.5f)};
    const float xMin = map.XMin() + inset.x, xMax = map.XMax() - inset.x;
    const float yMin = map.YMin() + inset.y, yMax = map.YMax() - inset.y;
    const glm::vec2 p = body->Position();
    if (p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax) return;
    // max-then-min rather than std::clamp: a degenerate rectangle must not be undefined behaviour.
    body->SetPosition({std::min(std::max(p.x, xMin), xMax), std::min(std::max(p.y, yMin), yMax)});
}

void Player::LerpRotation(glm::vec2 dir) {
    // A zero vector has no heading: atan2(0, 0) gives 0, which would turn the creature to -90
    // degrees.
    if (glm::dot(dir, dir) == 0.0f) return;
    // Rotation 0 means facing up, hence the 90 degrees taken off: (0, 1) gives 90 - 90 = 0, and
    // (1, 0) gives 0 - 90 = -90, a quarter turn clockwise.
    const float degrees = std::atan2(dir.y, dir.x) * kRadToDeg - 90.0f;
    const glm::quat target = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
    // The share of the remaining turn made by this call: RotSpeed 5, multiplier 1 and a 0.02 s
    // frame give 0.1. The clamp to 1 keeps a long frame from turning past the target.
    const float factor = std::clamp(RotSpeed * SpeedMultipler * Engine::Time::DeltaTime(), 0.0f, 1.0f);
    Engine::Transform& t = Trans();
    t.SetLocalRotation(glm::slerp(t.LocalRotation(), target, factor));
}

void Player::OnPointerMove(glm::vec2 dir) {
    const float len = glm::length(dir);
    // Dividing by the length makes the speed independent of how far the finger moved. Shorter
    // vectors than the minimum count as no movement, which also avoids a division by zero.
    _moveDir = len < kMinDirLength ? glm::vec2(0.0f) : dir / len;
    LerpRotation(dir);
}

void Player::OnTriggerBegin(Engine::Collider2D& other) { TryEat(other); }

void Player::OnTriggerStay(Engine::Collider2D& other) {
    PlayerLayer* layer = _playerLayer.Get();
    if (layer && layer->IsDoingLvUpAnim) TryEat(other);
}

void Player::TryEat(Engine::Collider2D& other) {
    if (!LevelContext::IsLvStart()) return;
    // The collider may sit on a child object of the enemy, so the search goes up through the
    // parents.
    Enemy* enemy = other.GetSceneObject().GetComponentInParent<Enemy>();
    if (!enemy || !enemy->CanBeEat()) return;
    // Equal weights pass: at CurWeight 50 an enemy of Weight 50 is eaten and one of 51 is not.
    if (CurWeight < enemy->Weight) return;
    Eat(enemy);
}

void Player::Eat(Unit* unit) {
    if (!unit) return;
    PlayerLayer* layer = _playerLayer.Get();
    // During the level-up animation the weight, sound and swallow still happen; just the eat
    // animation is left out.
    if (!(layer && layer->IsDoingLvUpAnim))
        if (UnitModel* model = Renderer.Get()) model->SetAnimTrigger(Const::AnimParams::Eat);
    PlayEatSound();
    CurWeight += unit->EatWeight;
    unit->BeEat(this);
    if (PlayerEatPerformance* eat = _playerEat.Get())
        if (auto* enemy = dynamic_cast<Enemy*>(unit)) eat->PerformanceEat(MouthPos.Get(), enemy);
    // Raised after BeEat because the detector's rebuild asks CanBeEat, so the eaten unit must have
    // been marked by then.
    OnWeightChange.Invoke(CurWeight);
}

int32_t Player::HurtFloor() const {
    const GameLayerControl* ctrl = _gameLayerControl.Get();
    return std::max(ctrl ? ctrl->CurLayerInfo().PlayerWeight : 0, Weight);
}

void Player::Hurt(int32_t damage) {
    const float now = Engine::Time::GameTime();
    if (now - _lastHurtTime < Const::HurtPlayerCD) return;
    _lastHurtTime = now;
    ++_bites;
    // Never below the layer's threshold (the layer never goes down), nor below the weight the level
    // starts the player at: the level's lightest food is never heavier than that, so a bite can
    // never leave the player unable to eat.
    CurWeight = std::max(CurWeight - damage, HurtFloor());
    OnWeightChange.Invoke(CurWeight);
    ShowPlayerBlood::ShowBloodAnim();
}

// Joined once per level: joining twice would turn the player twice per move event.
void Player::JoinInput() {
    if (!_input.Empty()) return;
    InputControl* input = InputControl::Instance();
    if (!input) return;
    _input.Keep(input->OnPointerDown.Join(Extend::Event::MakeCallback<&Player::OnPointerDown>(this)));
    _input.Keep(input->OnPointerMove.Join(Extend::Event::MakeCallback<&Player::OnPointerMove>(this)));
    _input.Keep(input->OnPointerUp.Join(Extend::Event::MakeCallback<&Player::OnPointerUp>(this)));
}

void Player::PlayEatSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShot(Const::Sound::Eat, 1);
}

}  // namespace GameLogic::Units
