/*
 * Passes a component's state changes on to the World, which does the activating and deactivating,
 * and answers questions about its owner.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

Transform& Component::GetTransform() const { return _owner->GetTransform(); }

void Component::SkipHook(uint8_t hook) {
    // Bits accumulate: skipping the frame (1) and physics step (4) hooks leaves 5.
    _skippedHooks |= hook;
    World::NoteSkippedHook(hook);
}

void Component::StepElsewhere() { SkipHook(kHookPhysicsStep); }

const std::vector<std::unique_ptr<Component>>& Component::OwnerComponents() const {
    return _owner->Components();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // With no owner, or while the World is constructing, only the flag changes.
    if (!_owner || World::Constructing()) return;
    if (enabled)
        World::Activate(*this);
    else
        World::Deactivate(*this);
}

bool Component::IsActiveAndEnabled() const { return _enabled && _owner && _owner->ActiveInHierarchy(); }

}  // namespace Engine
