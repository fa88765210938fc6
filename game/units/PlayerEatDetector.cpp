/*
 * Points an arrow and a frame at the nearest creature the player can eat while a level is being
 * played. The level's start and completion events switch it on and off through ActiveDetector.
 * While it is on, work is split by cost: a weight change rebuilds the candidate list, a repeating
 * timer picks the nearest candidate, and each frame redraws the guide around that pick, so the
 * guide follows a moving target between timer ticks. The late frame rescales the guide when the
 * player's size changes.
 */
#include "game/units/PlayerEatDetector.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/CommonFunction.h"
#include "game/core/Const.h"
#include "game/core/Scheduler.h"
#include "game/units/Enemy.h"
#include "game/units/GameLayerControl.h"
#include "game/units/LevelContext.h"
#include "game/units/Player.h"

namespace GameLogic::Units {

namespace {
// Used twice: the arrow's distance from the player's centre in player scales, and the frame's size
// relative to the target's bounds.
constexpr float kGuideMargin = 1.2f;

LevelUnits* CurrentContainer() { return LevelContext::Container(); }
}  // namespace

void PlayerEatDetector::OnStart() {
    _isActive = false;
    if (LevelHost* lm = LevelContext::Host()) {
        _host.Keep(
            lm->OnLevelStart.Join(Extend::Event::MakeCallback<&PlayerEatDetector::OnLevelStart>(this)));
        _host.Keep(
            lm->OnLevelComplete.Join(Extend::Event::MakeCallback<&PlayerEatDetector::OnLevelComplete>(this)));
    }
}

void PlayerEatDetector::OnDestroyed() {
    // Switching off removes the timer and the weight subscription, whose callbacks point at this
    // object.
    if (_isActive) ActiveDetector(false);
    _host.Clear();
}

void PlayerEatDetector::OnLevelStart() {
    LevelUnits* container = CurrentContainer();
    _gameLayerControl = container ? container->GameLayerCtrl.Get() : nullptr;
    // Room for every creature of the level as a candidate, so that building the list in play
    // does not grow it.
    if (container) _canEatUnits.reserve(container->Units.capacity());
    ActiveDetector(true, DefaultInterval);
}

void PlayerEatDetector::OnLevelComplete() {
    if (_isActive) ActiveDetector(false);
}

// A call that does not change the state returns at once, so a new interval has no effect while the
// detector is already on.
void PlayerEatDetector::ActiveDetector(bool active, float interval) {
    if (_isActive == active) return;
    _isActive = active;
    const auto refresh = Extend::Event::MakeCallback<&PlayerEatDetector::UpdateShowGuider>(this);
    if (!active) {
        Scheduler::Instance().RemoveTimer(refresh);
        _weight.Reset();
        _canEatUnits.clear();
        _curNearest.Reset();
        SetRenderers(false, false);
        return;
    }
    if (!_player) {
        _player = LevelContext::Player();
    }
    // The list comes first because the nearest is picked from it; doing both here shows a target
    // without waiting for the first tick.
    UpdateList();
    UpdateShowGuider();
    Scheduler::Instance().AddTimer(interval, true, refresh);
    if (Player* player = _player.Get())
        _weight =
            player->OnWeightChange.Join(Extend::Event::MakeCallback<&PlayerEatDetector::UpdateList>(this));
}

// The argument is ignored and the weight is read from the player, so the direct call and the event
// share one path. An enemy registered after a rebuild becomes a candidate at the next one.
void PlayerEatDetector::UpdateList(int32_t /*weight*/) {
    _canEatUnits.clear();
    Player* player = _player.Get();
    LevelUnits* container = CurrentContainer();
    if (!player || !container) return;
    const int32_t weight = player->CurWeight;
    for (const auto& handle : container->Units) {
        Enemy* enemy = handle.Get();
        // Equal weight counts: a player at 10 takes an enemy at 10 and leaves one at 11.
        if (enemy && !enemy->IsDestroyed() && enemy->CanBeEat() && enemy->CurWeight <= weight)
            _canEatUnits.emplace_back(enemy);
    }
}

void PlayerEatDetector::UpdateShowGuider() {
    _curNearest.Reset();
    Player* player = _player.Get();
    if (!player) return;
    const glm::vec3 from = player->Trans().LocalPosition();
    float best = 0.0f;
    // The list can outlive its units between rebuilds, so gone ones are skipped here.
    for (const auto& handle : _canEatUnits) {
        Unit* unit = handle.Get();
        if (!unit || unit->IsDestroyed()) continue;
        const glm::vec3 d = unit->Trans().LocalPosition() - from;
        // Squared distance gives the same order without a root: offsets (3, 4, 0) and (0, 6, 0)
        // compare as 25 and 36. On a tie the earlier unit stays.
        const float dist = glm::dot(d, d);
        if (!_curNearest || dist < best) {
            _curNearest = unit;
            best = dist;
        }
    }
}

void PlayerEatDetector::SetRenderers(bool arrow, bool frame) {
    if (Engine::SpriteRenderer* s = SptsArrow.Get()) s->SetEnabled(arrow);
    if (Engine::SpriteRenderer* s = SptRect.Get()) s->SetEnabled(frame);
}

void PlayerEatDetector::OnFrame() {
    if (_isActive) ShowGuide();
}

void PlayerEatDetector::ShowGuide() {
    Unit* target = _curNearest.Get();
    Player* player = _player.Get();
    // The target may have been eaten since the last tick; the guide then hides until the timer
    // picks another.
    if (!target || target->IsDestroyed() || !target->CanBeEat() || !player) {
        SetRenderers(false, false);
        return;
    }
    if (Engine::SpriteRenderer* s = SptsArrow.Get()) s->SetEnabled(true);
    const glm::vec3 from = player->Trans().LocalPosition();
    const glm::vec3 d = target->Trans().LocalPosition() - from;
    if (Engine::Transform* arrow = TransArrow.Get()) {
        const float len = glm::length(glm::vec2(d));
        // A target exactly on the player has no direction, and dividing by a zero length would
        // spoil the position.
        if (len > 0.0f) {
            arrow->SetLocalRotation(CommonFunction::Get2DQuaternion(d));
            // With player scale 2 and offset (3, 4, 0), the length is 5 and the arrow sits at
            // (0.6, 0.8) times 2.4, which is (1.44, 1.92) from the player.
            arrow->SetLocalPosition(from + d / len * (player->Trans().LocalScale().x * kGuideMargin));
        } else {
            arrow->SetLocalPosition(from);
        }
    }
    Engine::Collider2D* collider = target->Collider.Get();
    if (!collider) return;
    const Engine::Rect bounds = collider->Bounds();
    // Before the first guide scale of the frame the size is still unset; use the one it will get.
    const float size = _guiderSize > 0.0f
                           ? _guiderSize
                           : player->Trans().LocalScale().x * Const::GuideSizeByPlayerSizeFactor;
    if (Engine::Transform* frame = TransRect.Get()) {
        const glm::vec2 c = bounds.Center();
        frame->SetLocalPosition(glm::vec3(c.x, c.y, frame->LocalPosition().z));
    }
    if (Engine::SpriteRenderer* s = SptRect.Get()) {
        // The frame's transform is scaled by size, so dividing cancels it: bounds 2 by 1 at size
        // 0.5 give 4.8 by 2.4, drawn as 2.4 by 1.2.
        if (size > 0.0f) s->Size = bounds.Size() * kGuideMargin / size;
        s->SetEnabled(true);
    }
}

void PlayerEatDetector::OnLateFrame() {
    if (!_isActive) return;
    Player* player = _player.Get();
    if (!player) return;
    const float s = player->Trans().LocalScale().x * Const::GuideSizeByPlayerSizeFactor;
    // Exact comparison is enough, because an unchanged player scale yields the same product and
    // the transforms need no new scale.
    if (s == _guiderSize) return;
    _guiderSize = s;
    if (Engine::Transform* t = TransRect.Get()) t->SetLocalScale(glm::vec3(s));
    if (Engine::Transform* t = TransArrow.Get()) t->SetLocalScale(glm::vec3(s));
}

}  // namespace GameLogic::Units
