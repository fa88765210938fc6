// Fuzzes the behaviour-tree asset loader: input text is read as a tree asset (and as the global
// variables asset), written back and read again, built into a running tree twice over, and the
// tree is updated for a few frames. Besides the built-in nodes, one fuzz action with fields of
// every text-form kind gives trees leaves that finish, fail and run.
//
// Promises checked: nothing crashes or recurses without end; an asset that reads also reads
// after it is written back; creating a tree twice from one asset gives the same answer; errors
// name the asset.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "fuzz/FuzzSupport.h"
#include "game/bt/ActionBase.h"
#include "game/bt/BTTreeManager.h"
#include "game/bt/RegisterTypes.h"
#include "game/bt/blackboard/Blackboard.h"
#include "game/bt/blackboard/GlobalBlackboard.h"
#include "game/bt/serialization/DeserializeTool.h"
#include "game/bt/serialization/TreeAssetJson.h"

namespace {

enum class EFuzzStep { Run = 0, Win = 1, Lose = 2 };

// Runs for `Steps` ticks, then gives `Outcome`; reads and writes the blackboard as it goes.
class FuzzAction : public BT::ActionBase {
public:
    int Steps = 0;
    EFuzzStep Outcome = EFuzzStep::Win;
    bool Flag = false;
    uint32_t Key = 1001;
    int64_t Wide = 0;
    float Speed = 0;
    double Precise = 0;
    std::string Label;
    glm::vec2 Offset{0};
    glm::vec3 Target{0};
    glm::vec4 Weights{0};
    Engine::Color Tint;
    bool Precondition = true;

    bool DoEvaluate() override { return Precondition; }

protected:
    void Enter() override { _left = Steps; }
    BT::BTResult Execute() override {
        if (BT::Blackboard* bb = GetBlackboard()) {
            const auto key = static_cast<int32_t>(Key);
            bb->SetValueData<glm::vec3>(key, Target + glm::vec3(Offset, Speed));
            (void)bb->GetValueData<glm::vec3>(key);
            (void)bb->GetValueData<float>(key + 1);
        }
        if (_left-- > 0) return BT::BTResult::Running;
        switch (Outcome) {
            case EFuzzStep::Run:
                return BT::BTResult::Running;
            case EFuzzStep::Win:
                return BT::BTResult::Success;
            default:
                return BT::BTResult::Failure;
        }
    }

private:
    int _left = 0;
};

void Register() {
    BT::RegisterTypes();
    Engine::TypeRegistry::RegisterEnum<EFuzzStep>("Fuzz.Step", {{"Run", 0}, {"Win", 1}, {"Lose", 2}});
    Engine::TypeRegistry::Register<FuzzAction, BT::ActionBase>("Fuzz.Action")
        .Field("Steps", &FuzzAction::Steps)
        .Field("Outcome", &FuzzAction::Outcome)
        .Field("Flag", &FuzzAction::Flag)
        .Field("Key", &FuzzAction::Key)
        .Field("Wide", &FuzzAction::Wide)
        .Field("Speed", &FuzzAction::Speed)
        .Field("Precise", &FuzzAction::Precise)
        .Field("Label", &FuzzAction::Label)
        .Field("Offset", &FuzzAction::Offset)
        .Field("Target", &FuzzAction::Target)
        .Field("Weights", &FuzzAction::Weights)
        .Field("Tint", &FuzzAction::Tint)
        .Field("Precondition", &FuzzAction::Precondition, Engine::FieldPrivateSerialized);
}

constexpr const char* kFile = "fuzz.tree.json";
constexpr const char* kPath = "Trees/Fuzz";

void CheckErrorLines(const Engine::LogCapture& log) {
    for (const std::string& e : log.Errors()) {
        const bool named = e.find(kFile) != std::string::npos || e.find(kPath) != std::string::npos ||
                           e.find("GlobalBlackboard") != std::string::npos ||
                           e.rfind("DeserializeVariableValue error ", 0) == 0;
        // A node's own run-time complaints (a missing blackboard value, say) need no file name.
        const bool runtime = e.rfind("[DataMap] ", 0) == 0 || e.rfind("[BTAction] ", 0) == 0;
        GOBBLE_FUZZ_CHECK(named || runtime, e);
    }
}

std::unique_ptr<BT::BTTree> Build(BT::TreeInfo& asset) {
    return BT::BTTreeManager::Instance().CreateTree(asset);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Gobble::Fuzz::Init();
        Register();
        return true;
    }();
    (void)ready;
    const std::string_view text = Gobble::Fuzz::AsText(data, size);

    Engine::LogCapture log;
    Engine::Time::Reset();

    if (auto global = BT::TreeAssetJson::ReadGlobal(text, "GlobalBlackboard.json")) {
        (void)BT::BTLoader::DeserializeGlobalVariables(*global);
        const std::string written = BT::TreeAssetJson::WriteGlobal(*global);
        GOBBLE_FUZZ_CHECK(BT::TreeAssetJson::ReadGlobal(written, "GlobalBlackboard.json") != nullptr,
                          written);
    }

    std::shared_ptr<BT::TreeInfo> tree = BT::TreeAssetJson::Read(text, kFile);
    if (tree) {
        tree->SetResourcePath(kPath);
        // Written back before the loader touches the records: what the editor would save.
        const std::string written = BT::TreeAssetJson::Write(*tree);
        std::shared_ptr<BT::TreeInfo> again = BT::TreeAssetJson::Read(written, kFile);
        GOBBLE_FUZZ_CHECK(again != nullptr, written);
        GOBBLE_FUZZ_CHECK(BT::TreeAssetJson::Write(*again) == written, written);

        std::unique_ptr<BT::BTTree> first = Build(*tree);
        std::unique_ptr<BT::BTTree> second = Build(*tree);
        GOBBLE_FUZZ_CHECK((first != nullptr) == (second != nullptr),
                          "a second creation from one asset differs");
        if (second) {
            second->isRunning = true;
            for (int frame = 0; frame < 24; ++frame) {
                Engine::Time::BeginFrame(0.25f);
                second->FrameUpdate();
                if (frame == 11) second->Reset();
            }
            second->Clear();
        }
    }
    CheckErrorLines(log);
    BT::GlobalBlackboard::Shutdown();
    return 0;
}
