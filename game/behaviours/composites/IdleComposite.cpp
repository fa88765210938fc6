/*
 * Sums the forces of the flagged children in order, each cut to what the earlier ones left of the
 * budget, and publishes the total.
 */
#include "game/behaviours/composites/IdleComposite.h"

#include <algorithm>
#include <cmath>

#include "game/behaviours/NodeOwner.h"

namespace GameLogic::Units::BT {

::BT::BTResult IdleComposite::Tick() {
    glm::vec3 total(0.0f);
    float remainForce = FullForce;
    const size_t count = _children ? _children->size() : 0;
    for (size_t i = 0; i < count; ++i) {
        if (!_activeList[i]) continue;
        ::BT::BTNode* child = (*_children)[i];
        if (remainForce <= 0.0f) {
            child->Clear();
            continue;
        }
        child->Tick();
        const IMoveEffect* effect = Source(i);
        if (!effect) continue;
        const glm::vec3 f = effect->GetForce();
        // With FullForce 10 and forces of length 7 and 5, the second child adds 3 and a third
        // flagged child is cleared.
        const float m = std::min(std::sqrt(glm::dot(f, f)), remainForce);
        total += SafeNormalize(f) * m;
        remainForce -= m;
    }
    Publish(total);
    return ::BT::BTResult::Running;
}

}  // namespace GameLogic::Units::BT
