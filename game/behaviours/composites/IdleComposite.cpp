#include "game/behaviours/composites/IdleComposite.h"

#include <algorithm>
#include <cmath>

#include "game/behaviours/NodeOwner.h"
#include "game/bt/blackboard/Blackboard.h"
#include "game/units/BTMapKey.h"

namespace GameLogic::Units::BT {

::BT::BTResult IdleComposite::Tick() {
    _force = glm::vec3(0.0f);
    _remainForce = FullForce;
    const size_t count = _children ? _children->size() : 0;
    for (size_t i = 0; i < count; ++i) {
        if (!_activeList[i]) continue;
        ::BT::BTNode* child = (*_children)[i];
        if (_remainForce <= 0.0f) {
            child->Clear();
            continue;
        }
        child->Tick();
        const IMoveEffect* effect = _sources.At(*this, i);
        if (!effect) continue;
        const glm::vec3 f = effect->GetForce();
        const float m = std::min(std::sqrt(glm::dot(f, f)), _remainForce);
        _force += SafeNormalize(f) * m;
        _remainForce -= m;
    }
    _force.z = 0.0f;
    if (glm::dot(_force, _force) > FullForce * FullForce) _force = SafeNormalize(_force) * FullForce;
    GetBlackboard()->SetValueData<glm::vec3>(BTMapKey::MovementForce, _force);
    return ::BT::BTResult::Running;
}

}  // namespace GameLogic::Units::BT
