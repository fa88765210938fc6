/*
 * Follows the chain from owner to spawner to path in a single tick; a missing owner or spawner
 * link ends in Failure before the blackboard is touched.
 */
#include "game/behaviours/actions/GetSpawnerPath.h"

#include "game/behaviours/NodeOwner.h"
#include "game/bt/blackboard/Blackboard.h"
#include "game/units/BTMapKey.h"
#include "game/units/Enemy.h"
#include "game/units/IPathProvider.h"

namespace GameLogic::Units::BT {

void GetSpawnerPath::Enter() { _enemy = NodeOwner(*this); }

::BT::BTResult GetSpawnerPath::Execute() {
    Enemy* enemy = _enemy.Get();
    if (!enemy || !enemy->IsFromSpawner()) return ::BT::BTResult::Failure;
    IUnitOwner* spawner = enemy->Spawner();
    // Asks at run time whether the spawner also offers paths. A null spawner casts to null, so the
    // next check covers both cases.
    const auto* provider = dynamic_cast<const IPathProvider*>(spawner);
    if (!provider) return ::BT::BTResult::Failure;
    const std::vector<glm::vec2>* path = provider->GetPath();
    if (path && !path->empty()) GetBlackboard()->SetData(BTMapKey::Path, *path);
    return ::BT::BTResult::Success;
}

}  // namespace GameLogic::Units::BT
