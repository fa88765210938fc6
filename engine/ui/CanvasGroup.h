#pragma once
// Settings for a whole subtree: its opacity (multiplied into every graphic below), whether its
// selectables are interactable and whether its graphics catch the pointer. Nested groups multiply
// and combine unless a group ignores its parents.

#include "engine/anim/TweenTargets.h"
#include "engine/core/Component.h"
// Callers of GetComponent<T>() on widgets need its body, which lives with SceneObject.
#include "engine/core/SceneObject.h"

namespace Engine {

class SceneObject;

class CanvasGroup : public Component, public IAlphaTarget {
public:
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool IgnoreParentGroups = false;

    float GetAlpha() const override { return Alpha; }
    void SetAlpha(float a) override { Alpha = a; }
    bool CoversChildren() const override { return true; }

    // The combined settings of every enabled group on `object` and its ancestors.
    static float AlphaFor(const SceneObject& object);
    static bool InteractableFor(const SceneObject& object);
    static bool BlocksRaycastsFor(const SceneObject& object);
};

}  // namespace Engine
