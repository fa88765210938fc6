/*
 * Plays the swallowing of eaten creatures. PerformanceEat takes a record from the pool and queues
 * it, OnFrame steps the queued records, and a finished one goes back to the pool. Several swallows
 * can overlap, each with its own timer.
 */
#include "game/units/PlayerEatPerformance.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/core/Const.h"
#include "game/core/ObjectPool.h"
#include "game/units/Enemy.h"

namespace GameLogic::Units {

bool EatPerformance::Step(float dt) {
    GameLogic::Units::Enemy* enemy = Enemy.Get();
    Engine::Transform* trans = EnemyTrans.Get();
    if (!enemy || !trans || enemy->IsDestroyed()) return true;
    _timerFactor += dt;
    const float t = Duration > 0.0f ? std::clamp(_timerFactor / Duration, 0.0f, 1.0f) : 1.0f;
    // The factor applies to the current scale, so the shrink compounds. With Duration 1 and steps
    // of 0.25, t is 0.25, 0.5, 0.75 and 1, and a scale of 1 becomes 0.75, 0.375, 0.094 and 0.
    const float s = trans->LocalScale().x * (1.0f - t);
    trans->SetLocalScale(glm::vec3(s));
    if (Engine::Transform* mouth = Mouth.Get()) {
        const glm::vec3 from = trans->LocalPosition();
        // The mouth is read anew each step, so the creature follows a swimming player; at t = 1 it
        // lands exactly on it.
        trans->SetLocalPosition(from + (mouth->Position() - from) * t);
    }
    if (Duration <= _timerFactor) {
        enemy->SetDead();
        return true;
    }
    return false;
}

PlayerEatPerformance::~PlayerEatPerformance() {
    for (auto& record : EatPerformances) Extend::Pool::ObjectPool::Recycle(std::move(record));
}

void PlayerEatPerformance::OnCreated() {
    for (size_t n = Extend::Pool::ObjectPool::IdleCount<EatPerformance>(); n < Capacity; ++n)
        Extend::Pool::ObjectPool::Recycle(std::make_unique<EatPerformance>());
}

void PlayerEatPerformance::PerformanceEat(Engine::Transform* mouth, Enemy* enemy) {
    if (!enemy) return;
    std::unique_ptr<EatPerformance> record = Extend::Pool::ObjectPool::Spawn<EatPerformance>();
    record->Mouth = mouth;
    record->Enemy = enemy;
    record->EnemyTrans = &enemy->Trans();
    record->Duration = Const::EatAniTime;
    // A reused record may carry the timer of its last swallow, which would end this one at once.
    record->_timerFactor = 0.0f;
    EatPerformances.push_back(std::move(record));
}

void PlayerEatPerformance::OnFrame() {
    const float dt = Engine::Time::DeltaTime();
    // Going backwards, an erase shifts only records that have already been stepped.
    for (size_t i = EatPerformances.size(); i-- > 0;) {
        if (i >= EatPerformances.size()) continue;
        if (!EatPerformances[i]->Step(dt)) continue;
        std::unique_ptr<EatPerformance> done = std::move(EatPerformances[i]);
        EatPerformances.erase(EatPerformances.begin() + static_cast<std::ptrdiff_t>(i));
        Extend::Pool::ObjectPool::Recycle(std::move(done));
    }
}

}  // namespace GameLogic::Units
