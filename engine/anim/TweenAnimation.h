#pragma once
// A tween set up in content and played on its own object, e.g. a panel that pops in:
//   {"type": "Engine.TweenAnimation", "fields": {"Kind": "Scale", "From": [0, 0, 0, 0],
//    "To": [1, 1, 1, 0], "Duration": 0.3, "Ease": "OutBack"}}
//   {"type": "Engine.TweenAnimation", "fields": {"Kind": "Fade", "From": [0, 0, 0, 0], "To": [1, 0, 0, 0]}}
// Kinds: Scale (x, y, z of the values), Move (local position x, y, z), Rotate (degrees in x), Fade
// (opacity in x: of a canvas group, a UI graphic or a sprite renderer on the object), Color (r, g,
// b, a: a UI graphic's or a sprite renderer's colour). With UseFrom off it starts from the current
// value. It plays each time the object becomes active (PlayOnEnable) and stops when it goes
// inactive; Restart and Rewind replay it from code.

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/core/Component.h"

namespace Engine {

enum class ETweenKind { Scale, Move, Rotate, Fade, Color };

class TweenAnimation : public Component {
public:
    ETweenKind Kind = ETweenKind::Scale;
    glm::vec4 From{0.0f};
    glm::vec4 To{1.0f, 1.0f, 1.0f, 1.0f};
    bool UseFrom = true;
    float Duration = 0.3f;
    float Delay = 0.0f;
    EEase Ease = EEase::Linear;
    int Loops = 1;
    ELoopType LoopType = ELoopType::Restart;
    bool PlayOnEnable = true;
    std::string Id;  // lets code pick one of several on an object

    // Starts from the beginning (the delay included).
    void Restart();
    // Back to the start value, stopped.
    void Rewind();
    void Pause() { _tween.Pause(); }
    void Resume() { _tween.Play(); }
    // Stops where it is.
    void Kill() { _tween.Kill(); }
    bool IsPlaying() const { return _tween.IsPlaying(); }
    bool IsComplete() const { return _tween.IsComplete(); }
    // Runs each time it reaches its end.
    void SetOnComplete(std::function<void()> callback) { _onComplete = std::move(callback); }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    static void RegisterFields();

private:
    Tween Make();
    Tween _tween;
    std::function<void()> _onComplete;
};

}  // namespace Engine
