#pragma once
// The visual half of a creature: the sprites that make it up and, optionally, an animator with
// the rest state "empty", the bite trigger "eat" and the integer "level" (the growth stage).

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class SpriteRenderer;
class Animator;
}  // namespace Engine

namespace GameLogic::Units {

class UnitModel : public Engine::Component {
public:
    Engine::Handle<Engine::Animator> Animator;  // may be absent
    std::vector<Engine::Handle<Engine::SpriteRenderer>> SpriteArr;
    bool _hasAnimator = false;  // taken when the component starts

    void OnStart() override;

    void SetSortingOrder(int order);
    void SetColor(Engine::Color color);
    // Fades every sprite's opacity to endValue, linear. onComplete runs once per sprite, when that
    // sprite's fade ends: never for a model without sprites. A new fade replaces a running one on
    // the same sprite (the replaced one does not complete), so two fades never fight.
    void DoFade(float endValue, float duration, const std::function<void()>& onComplete = {});

    // These four do nothing without an animator.
    void ResetAnimState();
    void SetAnimInt(int iValue);
    void SetAnimTrigger(std::string_view trigger);
    // An empty or unknown state name does nothing.
    void PlayAnim(std::string_view animName);
};

}  // namespace GameLogic::Units
