#pragma once
// The frame's animate phase: advances tweens and animators after every OnFrame. Install one with
// Application::AddSubsystem; RegisterAnimTypes() makes the animation components known to content.

#include "engine/core/Application.h"

namespace Engine {

class AnimSystem : public ISubsystem {
public:
    // Adds the one animate phase of the run to the application.
    static void Install();

    void Animate(float dt) override;
    void Shutdown() override;
};

void RegisterAnimTypes();

}  // namespace Engine
