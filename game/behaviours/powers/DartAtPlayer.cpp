/*
 * Runs a dart as a small state machine: Enter starts the wind-up, Execute aims and flashes until
 * the time is up and then swims the fixed line, and Exit returns to Cruise and starts the rest.
 * Both phases share _time, which restarts at the change, and _dir, which the wind-up keeps
 * updating and the dart only reads.
 */
#include "game/behaviours/powers/DartAtPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/behaviours/NodeOwner.h"
#include "game/behaviours/actions/FollowPath.h"
#include "game/behaviours/powers/PowerNode.h"
#include "game/units/Enemy.h"
#include "game/units/Player.h"
#include "game/units/UnitModel.h"

namespace GameLogic::Units::BT {

namespace {
constexpr float kBackOffSpeed = 0.6f;  // world units per second while winding up
constexpr float kTurnRate = 8.0f;      // share of the turn toward the player per second
constexpr float kBrake = 0.3f;         // share of the dart's speed kept when it ends
constexpr float kPi = 3.14159265f;
}  // namespace

// The result swings between 0 and 1 as a cosine of the phase. With a wind-up of 1 s, t = 0.5 gives
// 1.5 cycles and a share of 1, while t = 1 gives 4 whole cycles and a share of 0, so that flash
// ends on the base colour.
float DartAtPlayer::WarnShare(float t, float windUp) {
    if (windUp <= 0.0f || t <= 0.0f) return 0.0f;
    const float u = std::min(t / windUp, 1.0f);
    // Phase of a flash whose rate rises linearly from 2 to 6 a second: the integral of the rate.
    const float cycles = windUp * (2.0f * u + 2.0f * u * u);
    return 0.5f - 0.5f * std::cos(2.0f * kPi * cycles);
}

bool DartAtPlayer::CacheComponents(Enemy& owner) {
    _owner = &owner;
    _rigid = owner.Rigid2D;
    return static_cast<bool>(_rigid);
}

bool DartAtPlayer::ToPlayer(glm::vec2& d) { return OffsetToPlayer(_player, _rigid.Get(), d); }

bool DartAtPlayer::DoEvaluate() {
    if (!CheckComponents()) return false;
    // Range, weight and rest are tested only before a start; a player who escapes or grows during
    // the wind-up does not call the dart off.
    if (_phase != EPhase::Cruise) return true;
    if (Engine::Time::GameTime() < _readyAt) return false;
    glm::vec2 d;
    if (!ToPlayer(d) || glm::dot(d, d) > Distance * Distance) return false;
    const Enemy* owner = _owner.Get();
    const Player* player = _player.Get();
    return owner && player && owner->Weight > player->CurWeight;
}

// The colours are saved before the first Tint, because every later blend and the final restore
// start from them. Sprites past kMaxSprites are neither saved nor tinted.
void DartAtPlayer::Enter() {
    _phase = EPhase::WindUp;
    _time = 0.0f;
    _tinted = false;
    if (const Enemy* owner = _owner.Get())
        if (const UnitModel* model = owner->Renderer.Get())
            for (size_t i = 0; i < model->SpriteArr.size() && i < kMaxSprites; ++i)
                if (const Engine::SpriteRenderer* s = model->SpriteArr[i].Get()) _baseColors[i] = s->Color;
    AnnouncePower(EPower::Dart);
}

// Blends from the saved colours, not the current ones, so repeated calls do not add up and a share
// of 0 restores the base. A base red of 0.2 with a warning red of 1.0 gives 0.6 at share 0.5.
void DartAtPlayer::Tint(float share) {
    const Enemy* owner = _owner.Get();
    const UnitModel* model = owner ? owner->Renderer.Get() : nullptr;
    if (!model) return;
    for (size_t i = 0; i < model->SpriteArr.size() && i < kMaxSprites; ++i) {
        Engine::SpriteRenderer* s = model->SpriteArr[i].Get();
        if (!s) continue;
        const Engine::Color& base = _baseColors[i];
        // The opacity stays the layer rule's: only the colour flashes.
        s->Color = {base.R + (WarnColor.R - base.R) * share, base.G + (WarnColor.G - base.G) * share,
                    base.B + (WarnColor.B - base.B) * share, s->Color.A};
    }
    _tinted = share > 0.0f;
}

::BT::BTResult DartAtPlayer::Execute() {
    Engine::RigidBody2D* rigid = _rigid.Get();
    if (!rigid) return ::BT::BTResult::Failure;
    const float dt = Engine::Time::DeltaTime();
    _time += dt;
    if (_phase == EPhase::WindUp) {
        glm::vec2 d;
        // Without a player, or with one exactly on the body, the last direction stays in use.
        if (ToPlayer(d) && glm::dot(d, d) > 0.0f) _dir = SafeNormalize(d);
        const float target = std::atan2(_dir.y, _dir.x) * kRad2Deg - 90.0f;
        rigid->SetRotation(LerpAngle(rigid->Rotation(), target, kTurnRate * dt));
        rigid->SetVelocity(-_dir * kBackOffSpeed);
        Tint(WarnShare(_time, WindUpTime));
        if (_time < WindUpTime) return ::BT::BTResult::Running;
        // The line is fixed here: a player that moves after the warning can get out of the way.
        Tint(0.0f);
        // There is no return here: the tick that ends the wind-up also sets the first dart
        // velocity, with _time back at 0 so that DartTime is counted in full.
        _phase = EPhase::Dart;
        _time = 0.0f;
        rigid->SetRotation(target);
    }
    rigid->SetVelocity(_dir * DartSpeed);
    if (_time < DartTime) return ::BT::BTResult::Running;
    rigid->SetVelocity(_dir * (DartSpeed * kBrake));
    return ::BT::BTResult::Success;
}

// The colour is restored only if a flash was cut short. The rest is counted from the end of the
// dart, not from its start.
void DartAtPlayer::Exit() {
    if (_tinted) Tint(0.0f);
    _phase = EPhase::Cruise;
    _time = 0.0f;
    _readyAt = Engine::Time::GameTime() + RestTime;
}

}  // namespace GameLogic::Units::BT
