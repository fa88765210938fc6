/*
 * Gives the power nodes the player through a handle each caller keeps, so the level is asked only
 * while that handle is empty. Also measures the offset to the player, sends the power message and
 * eases a fraction.
 */
#include "game/behaviours/powers/PowerNode.h"

#include <algorithm>

#include "engine/physics/RigidBody2D.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/units/LevelContext.h"
#include "game/units/Player.h"

namespace GameLogic::Units::BT {

Player* FindPlayer(Engine::Handle<Player>& cache) {
    if (!cache) cache = LevelContext::Player();
    return cache.Get();
}

bool OffsetToPlayer(Engine::Handle<Player>& cache, const Engine::RigidBody2D* rigid, glm::vec2& d) {
    const Player* player = FindPlayer(cache);
    if (!player || !rigid) return false;
    d = glm::vec2(player->Trans().Position()) - rigid->Position();
    return true;
}

void AnnouncePower(EPower power) {
    Extend::Event::MessageCenter::SendMessage<int32_t>(Extend::Event::MessageID::UI_GAME_POWER_MET,
                                                       static_cast<int32_t>(power));
}

float SmoothStep01(float t) {
    // Clamped first because the cubic turns back outside 0 to 1: an unclamped 2 would give -4.
    // Inside, 0.25 gives 0.0625 * 2.5, about 0.156.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace GameLogic::Units::BT
