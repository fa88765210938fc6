#pragma once
// What the force composites share: a force budget (FullForce), their children's force sources
// found once at activation, and the publishing of the step's force, which takes z = 0, caps the
// length at FullForce and writes it under BTMapKey::MovementForce. `Composite` is the tree
// composite whose evaluation and Clear they keep (the priority selector or the parallel).

#include <glm/glm.hpp>

#include "game/behaviours/NodeOwner.h"
#include "game/behaviours/composites/ForceSources.h"
#include "game/bt/blackboard/Blackboard.h"
#include "game/units/BTMapKey.h"

namespace GameLogic::Units::BT {

template <class Composite>
class ForceComposite : public Composite {
public:
    float FullForce = 0.0f;  // the force budget

    void Init() override { _sources.Fill(*this); }

    glm::vec3 LastForce() const { return _force; }

protected:
    // The force source of child `index`; nullptr for a child without one.
    const IMoveEffect* Source(size_t index) const { return _sources.At(*this, index); }

    void Publish(glm::vec3 force) {
        force.z = 0.0f;
        if (glm::dot(force, force) > FullForce * FullForce) force = SafeNormalize(force) * FullForce;
        _force = force;
        this->GetBlackboard()->template SetValueData<glm::vec3>(BTMapKey::MovementForce, _force);
    }

private:
    glm::vec3 _force{0.0f};
    ForceSources _sources;
};

}  // namespace GameLogic::Units::BT
