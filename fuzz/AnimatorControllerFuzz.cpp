// Fuzzes the animator controller loader: the input is a controller file. A controller that loads
// runs on an object with a sprite renderer and two children named by typical track paths, through
// parameter changes, plays of every state, uneven frame times and a child destroyed mid-run. A
// registered state behaviour fires triggers and sets integers from its fields, the way designer
// behaviours do.
//
// Promises checked: nothing crashes or hangs; every error line names the file; the playing state
// is always one of the controller's states.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace Engine;

constexpr const char* kFile = "fuzz.controller.json";

// Fires `Trigger` after `Delay` seconds in its state, and sets `Parameter` to `Level` on entry.
struct FuzzBehaviour : StateMachineBehaviour {
    std::string Trigger;
    std::string Parameter;
    float Delay = 0.0f;
    int Level = 0;
    bool Flag = false;
    float Timer = 0.0f;
    void OnStateEnter(Animator& a, const AnimatorStateInfo&) override {
        Timer = Delay;
        if (!Parameter.empty()) a.SetInteger(Parameter, Level);
    }
    void OnStateUpdate(Animator& a, const AnimatorStateInfo& s) override {
        Timer -= Time::DeltaTime();
        if (Timer <= 0.0f && !Trigger.empty()) a.SetTrigger(Trigger);
        if (Flag && !Parameter.empty()) a.SetBool(Parameter, s.NormalizedTime > 0.5f);
    }
    void OnStateExit(Animator& a, const AnimatorStateInfo&) override {
        if (!Trigger.empty()) a.ResetTrigger(Trigger);
    }
};

void CheckState(const Animator& animator, const AnimatorController& controller) {
    const std::string_view name = animator.CurrentStateName();
    GOBBLE_FUZZ_CHECK(name.empty() || controller.FindState(name) >= 0, std::string(name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Gobble::Fuzz::Init();
        RegisterCoreTypes();
        RegisterRenderTypes();
        RegisterAnimTypes();
        TypeRegistry::Register<FuzzBehaviour, StateMachineBehaviour>("Fuzz.Behaviour")
            .Field("Trigger", &FuzzBehaviour::Trigger)
            .Field("Parameter", &FuzzBehaviour::Parameter)
            .Field("Delay", &FuzzBehaviour::Delay)
            .Field("Level", &FuzzBehaviour::Level)
            .Field("Flag", &FuzzBehaviour::Flag);
        Resources::SetRoot(GOBBLE_FUZZ_ASSETS);
        return true;
    }();
    (void)ready;
    const std::string_view text = Gobble::Fuzz::AsText(data, size);

    LogCapture log;
    std::shared_ptr<AnimatorController> controller = AnimatorController::Parse(text, kFile);
    for (const std::string& e : log.Errors())
        GOBBLE_FUZZ_CHECK(e.find(kFile) != std::string::npos || e.rfind("Resources", 0) == 0, e);
    if (!controller) return 0;
    GOBBLE_FUZZ_CHECK(!controller->States.empty(), "a controller without states");
    GOBBLE_FUZZ_CHECK(controller->DefaultState >= 0 &&
                          static_cast<size_t>(controller->DefaultState) < controller->States.size(),
                      "default state");

    Time::Reset();
    SceneObject* fish = SceneObject::Create("Fish");
    fish->AddComponent<SpriteRenderer>();
    SceneObject* body = SceneObject::Create("Body", &fish->GetTransform());
    body->AddComponent<SpriteRenderer>();
    SceneObject::Create("Fin", &body->GetTransform());
    auto* animator = fish->AddComponent<Animator>();
    animator->Controller = controller;
    World::RunPendingStarts();

    const float steps[] = {0.016f, 0.5f, 0.0f, 2.0f, 0.001f, 10.0f, 0.016f, 0.25f};
    int frame = 0;
    const auto update = [&] {
        const float dt = steps[frame++ % 8];
        Time::BeginFrame(dt);
        animator->Update(dt);
        CheckState(*animator, *controller);
    };
    update();
    for (const AnimParameter& p : controller->Parameters) {
        animator->SetTrigger(p.Name);
        animator->SetInteger(p.Name, frame);
        animator->SetBool(p.Name, frame % 2 == 0);
        (void)animator->GetInteger(p.Name);
        (void)animator->GetBool(p.Name);
        update();
    }
    for (size_t i = 0; i < controller->States.size() && i < 16; ++i) {
        animator->Play(controller->States[i].Name, static_cast<float>(i) * 0.3f);
        update();
        update();
    }
    SceneObject::Destroy(body);
    World::ProcessDestroyQueue();
    animator->Speed = -1.0f;
    update();
    animator->Speed = 3.0f;
    for (int i = 0; i < 8; ++i) update();
    World::Clear();
    return 0;
}
