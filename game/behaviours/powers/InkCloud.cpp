/*
 * Drives two timelines that start together in Enter but end apart: a short escape, which pushes
 * the owner away from the player, and a cloud that stays where it was released and hides what is
 * near it. Execute and Exit handle the escape, while DoEvaluate keeps the cloud going through
 * KeepCloud, so the cloud can outlast the escape. A negative _cloudAge means that no cloud is out.
 */
#include "game/behaviours/powers/InkCloud.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/behaviours/NodeOwner.h"
#include "game/behaviours/powers/PowerNode.h"
#include "game/units/Enemy.h"
#include "game/units/Player.h"
#include "game/units/SightCover.h"

namespace GameLogic::Units::BT {

namespace {
constexpr float kFadeIn = 0.15f;     // seconds
constexpr float kFadeOut = 0.4f;     // share of the cloud's life at its end
constexpr float kGrowTime = 0.35f;   // seconds from half to full size
constexpr float kCoverShare = 0.4f;  // radius of what it hides, as a share of the drawn size
}  // namespace

// The smaller of the two fades wins, which matters when a short life makes them overlap. With a
// life of 2 s the fade-out begins at 1.2 s, so an age of 1.6 s gives 0.5.
float InkCloud::CloudAlpha(float age, float life) {
    if (age < 0.0f || life <= 0.0f || age >= life) return 0.0f;
    const float in = std::min(1.0f, age / kFadeIn);
    const float fadeFrom = life * (1.0f - kFadeOut);
    const float out = age <= fadeFrom ? 1.0f : (life - age) / (life - fadeFrom);
    return std::min(in, out);
}

float InkCloud::CloudGrowth(float age) { return 0.5f + 0.5f * SmoothStep01(age / kGrowTime); }

bool InkCloud::CacheComponents(Enemy& owner) {
    _rigid = owner.Rigid2D;
    _ownTransform = &owner.Trans();
    Engine::Transform* child = owner.Trans().Find(CloudChild);
    Engine::SpriteRenderer* cloud = child ? child->GetComponent<Engine::SpriteRenderer>() : nullptr;
    _cloudTransform = child;
    _cloud = cloud;
    if (cloud) {
        // Taken only while no cloud is out: KeepCloud writes faded values into the same alpha, and
        // reading one back would make later clouds fainter. An alpha of zero counts as 1.
        if (_cloudAge < 0.0f) _cloudAlpha = cloud->Color.A > 0.0f ? cloud->Color.A : 1.0f;
        // The width is a divisor in KeepCloud, hence its lower bound.
        if (cloud->Sprite && cloud->Sprite->PixelsPerUnit() > 0.0f)
            _spriteWidth = std::max(0.01f, cloud->Sprite->WorldSize().x);
        if (_cloudAge < 0.0f) cloud->SetEnabled(false);
    }
    return _rigid && cloud;
}

// The offset runs from the player to the owner, so a positive Force along it pushes away.
bool InkCloud::FromPlayer(glm::vec2& d) {
    const Player* player = FindPlayer(_player);
    const Engine::RigidBody2D* rigid = _rigid.Get();
    if (!player || !rigid) return false;
    d = rigid->Position() - glm::vec2(player->Trans().Position());
    return true;
}

bool InkCloud::DoEvaluate() {
    if (!CheckComponents()) return false;
    // Comes before the early returns so that the cloud also ages, fades and closes during the
    // rest.
    KeepCloud();
    if (_escaping) return true;
    if (Engine::Time::GameTime() < _readyAt) return false;
    glm::vec2 d;
    return FromPlayer(d) && glm::dot(d, d) <= Distance * Distance;
}

void InkCloud::Enter() {
    const Engine::RigidBody2D* rigid = _rigid.Get();
    _cloudCentre = rigid ? rigid->Position() : glm::vec2(0.0f);
    _cloudAge = 0.0f;
    _escape = 0.0f;
    _escaping = true;
    if (Engine::SpriteRenderer* cloud = _cloud.Get()) cloud->SetEnabled(true);
    // A cloud still out from the previous escape keeps its cover, which KeepCloud then moves to
    // the new centre. The radius of 0 lasts only until that call.
    if (_cover < 0) _cover = SightCover::Open(_cloudCentre, 0.0f);
    KeepCloud();
    AnnouncePower(EPower::Ink);
}

::BT::BTResult InkCloud::Execute() {
    // Zeroed first so that a lost player leaves no old push behind.
    _force = glm::vec2(0.0f);
    glm::vec2 d;
    if (!FromPlayer(d)) return ::BT::BTResult::Success;
    _force = SafeNormalize(d) * Force;
    _escape += Engine::Time::DeltaTime();
    return _escape < EscapeTime ? ::BT::BTResult::Running : ::BT::BTResult::Success;
}

// Leaves the cloud and its cover alone; they run on until CloudTime is over.
void InkCloud::Exit() {
    _force = glm::vec2(0.0f);
    _escape = 0.0f;
    _escaping = false;
    _readyAt = Engine::Time::GameTime() + RestTime;
}

void InkCloud::KeepCloud() {
    if (_cloudAge < 0.0f) return;
    // The age advances before the alpha is read, because an age of 0 also gives alpha 0, which is
    // taken as the end of the cloud.
    _cloudAge += Engine::Time::DeltaTime();
    const float alpha = CloudAlpha(_cloudAge, CloudTime);
    if (alpha <= 0.0f) return DropCloud();
    Engine::SpriteRenderer* cloud = _cloud.Get();
    Engine::Transform* t = _cloudTransform.Get();
    const Engine::Transform* own = _ownTransform.Get();
    if (!cloud || !t || !own) return DropCloud();
    // A child of the squid, it is held where it was left and upright, at its own size whatever
    // the squid's.
    const float size = CloudSize * CloudGrowth(_cloudAge);
    const float parentScale = std::max(0.01f, own->LossyScale().x);
    t->SetPosition({_cloudCentre.x, _cloudCentre.y, 0.0f});
    t->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Dividing by the parent's scale cancels what the child inherits: a size of 3 with a sprite
    // width of 2 and a parent scale of 1.5 gives a local scale of 1.
    const float s = size / _spriteWidth / parentScale;
    t->SetLocalScale({s, s, 1.0f});
    cloud->Color.A = _cloudAlpha * alpha;
    SightCover::Move(_cover, _cloudCentre, size * kCoverShare);
}

// Puts the full alpha back before hiding the sprite, so the next CacheComponents reads the unfaded
// value.
void InkCloud::DropCloud() {
    _cloudAge = -1.0f;
    SightCover::Close(_cover);
    if (Engine::SpriteRenderer* cloud = _cloud.Get()) {
        cloud->Color.A = _cloudAlpha;
        cloud->SetEnabled(false);
    }
}

// Unlike Exit, this takes the cloud and its cover down too, even part-way through their life.
void InkCloud::Clear() {
    DropCloud();
    _force = glm::vec2(0.0f);
    ActionNeedComp::Clear();
    _escape = 0.0f;
    _escaping = false;
}

}  // namespace GameLogic::Units::BT
