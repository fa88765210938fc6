#include "game/screens/LoadingUI.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "game/config/ConfigManger.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/core/Scheduler.h"
#include "game/flow/GameManager.h"
#include "game/formatter/StringFormatter.h"
#include "game/ui/UIManager.h"
#include "game/ui/Utf16.h"

using Extend::Event::MessageCenter;
using Extend::Event::MessageID;

namespace {
// The nodes LoadingUIBase finds in its template (--validate checks the same table).
constexpr std::string_view kSpinnerPath = "Spinner";  // found by the view when it needs it
const UIBinding kLoadingUIBaseBindings[] = {
    UINeed<Engine::Transform>(kSpinnerPath),
    UIBind<&LoadingUIBase::Utxt_UIText>("UIText"),
};
}  // namespace

void LoadingUIBase::OnInitialize(Engine::Transform& uiRoot) {
    Tran_UIRoot = &uiRoot;
    BindWidgets(uiRoot, kLoadingUIBaseBindings);
}

void LoadingUIBase::CollectBindings(std::vector<std::span<const UIBinding>>& out) const {
    out.emplace_back(kLoadingUIBaseBindings);
}

void LoadingUI::OnShow(UIArgs /*args*/) {
    // A timer left from an earlier show (closed by someone else) must not cut this one short.
    const OnScheduler close = OnScheduler::Bind<&LoadingUI::CloseSelf>(this);
    Scheduler::Instance().RemoveTimer(close);
    Scheduler::Instance().AddTimer(ShowTime, false, close);
    _progressHeard.Reset();
    _progressHeard = MessageCenter::Join(
        MessageID::UI_LOAD_PROGRESS, Extend::Event::Callback<float>::Bind<&LoadingUI::OnLoadProgress>(this));
    Scheduler::Instance().AddUpdator(OnScheduler::Bind<&LoadingUI::CheckLoaded>(this));
    _loaded = false;
    SetProgressText(0.0f);
}

void LoadingUI::DoShowAnimation() {
    // The spinner turns while the screen shows.
    Engine::Transform* root = Tran_UIRoot.Get();
    Engine::Transform* spinner = root ? root->Find(kSpinnerPath) : nullptr;
    if (!spinner) return;
    _spin.Kill();
    spinner->SetLocalAngle(0.0f);
    _spin = Engine::Tweens::Rotate(*spinner, -360.0f, 1.2f)
                .From(0.0f)
                .SetEase(Engine::EEase::Linear)
                .SetLoops(-1);
}

void LoadingUI::OnClose() {
    _spin.Kill();
    Scheduler::Instance().RemoveTimer(OnScheduler::Bind<&LoadingUI::CloseSelf>(this));
    Scheduler::Instance().RemoveUpdator(OnScheduler::Bind<&LoadingUI::CheckLoaded>(this));
    _progressHeard.Reset();
}

void LoadingUI::OnDestory() { OnClose(); }

void LoadingUI::CloseSelf() { UIManager::Instance().CloseGameUI(NAME); }

void LoadingUI::OnLoadProgress(float progress) {
    if (!_loaded) SetProgressText(progress);
}

void LoadingUI::CheckLoaded() {
    // The loader's last progress message comes before the load is done; the level being set up
    // is what makes it complete.
    if (_loaded || !GameManager::Instance().IsLvInited()) return;
    _loaded = true;
    SetProgressText(1.0f);
}

void LoadingUI::SetProgressText(float progress) {
    _progress = progress;
    UIText* text = Utxt_UIText.Get();
    if (!text) return;
    const int percent = static_cast<int>(std::lround(std::clamp(progress, 0.0f, 1.0f) * 100.0f));
    const std::string& fmt = ConfigManger::Instance().GetTextContent(ProgressTextID);
    try {
        text->SetText(
            GameLogic::Utf16::ToUtf8(StringFormatter::Format(GameLogic::Utf16::FromUtf8(fmt), percent)));
    } catch (const std::exception& e) {
        Engine::Log::Error("LoadingUI: progress format \"" + fmt + "\": " + e.what());
        text->SetText(fmt);
    }
    // Gray until the level is in: the text lights up once there is something to play.
    text->SetGray(percent < 100);
}
