/*
 * Answers each query by walking from the object up to the root and folding the groups it meets;
 * nothing is cached, so a changed group counts at the next call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace Engine {

namespace {
template <class F>
void ForEachGroup(const SceneObject& object, F&& f) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const auto* g = t->GetSceneObject().GetComponent<CanvasGroup>();
        // A disabled group is skipped whole, so its IgnoreParentGroups does not stop the walk
        // either.
        if (!g || !g->Enabled()) continue;
        f(*g);
        if (g->IgnoreParentGroups) return;
    }
}
}  // namespace

float CanvasGroup::AlphaFor(const SceneObject& object) {
    float a = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.Alpha; });
    return a;
}

bool CanvasGroup::InteractableFor(const SceneObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.Interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycastsFor(const SceneObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.BlocksRaycasts; });
    return on;
}

}  // namespace Engine
