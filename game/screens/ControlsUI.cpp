/*
 * Shows the key rows and runs the wait for a new key. A click on a row starts the wait, which adds
 * CheckKeys to the Scheduler; the key it finds goes through OnKeyPressed to KeyBindings, and the
 * outcome becomes the status line. The wait lives in three places that must change together:
 * _waiting, the Scheduler entry and KeyBindings' Capturing flag. StartWaiting and StopWaiting are
 * where the panel changes them.
 */
#include "game/screens/ControlsUI.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/config/ConfigManger.h"
#include "game/core/Scheduler.h"
#include "game/ui/UIManager.h"

namespace {

// `fmt` with {0} and {1} put in (a missing one left out), for the status line.
std::string Fill(const std::string& fmt, std::string_view first, std::string_view second) {
    std::string out = fmt;
    // Replaces the first occurrence of each mark: "{0} is now {1}" with "Swim up" and "W" gives
    // "Swim up is now W".
    for (const auto& [mark, value] :
         {std::pair<std::string_view, std::string_view>{"{0}", first}, {"{1}", second}})
        if (const size_t at = out.find(mark); at != std::string::npos) out.replace(at, mark.size(), value);
    return out;
}

// The nodes ControlsUIBase finds in its template (--validate checks the same table).
const UIBinding kControlsUIBaseBindings[] = {
    UIBind<&ControlsUIBase::Txt_Title>("Panel/Title"), UIBind<&ControlsUIBase::Txt_Keys>("Panel/Keys"),
    UIBind<&ControlsUIBase::Btn_Close>("Panel/Close"), UIBind<&ControlsUIBase::Btn_Shade>("Shade"),
    UIBind<&ControlsUIBase::Btn_Reset>("Panel/Reset"), UIBind<&ControlsUIBase::Txt_Status>("Panel/Status"),
};
}  // namespace

void ControlsUIBase::OnInitialize(Engine::Transform& uiRoot) {
    Tran_UIRoot = &uiRoot;
    BindWidgets(uiRoot, kControlsUIBaseBindings);
    // One row per key action, named after it.
    for (size_t i = 0; i < KeyBindings::ActionCount; ++i) {
        // The template's nodes have to follow ActionNames, since the row and its "/Value" child
        // are found by this built path.
        const std::string row = "Panel/Bind_" + std::string(KeyBindings::ActionNames[i]);
        Btn_Binds[i] = FindWidget<UIButton>(uiRoot, row);
        Txt_BindKeys[i] = FindWidget<Engine::Text>(uiRoot, row + "/Value");
    }
}

// Hands over the fixed table only; the Bind_ rows are looked up by built names and are not in it.
void ControlsUIBase::CollectBindings(std::vector<std::span<const UIBinding>>& out) const {
    out.emplace_back(kControlsUIBaseBindings);
}

void ControlsUI::OnInitialize(Engine::Transform& uiRoot) {
    ControlsUIBase::OnInitialize(uiRoot);
    ShowTexts();
    if (UIButton* b = Btn_Close.Get()) b->OnClick.AddListener([this] { CloseSelf(); });
    if (UIButton* b = Btn_Shade.Get()) {
        b->OnClick.AddListener([this] { CloseSelf(); });
        // The shade still takes clicks but is no stop for keyboard or gamepad navigation.
        b->Navigable = false;
    }
    // The index is captured by value because the listener runs long after the loop has ended.
    for (size_t i = 0; i < KeyBindings::ActionCount; ++i)
        if (UIButton* b = Btn_Binds[i].Get())
            b->OnClick.AddListener([this, i] { StartWaiting(static_cast<EKeyAction>(i)); });
    if (UIButton* b = Btn_Reset.Get()) b->OnClick.AddListener([this] { OnResetClick(); });
}

void ControlsUI::OnShow(UIArgs /*args*/) {
    // Drops the message left from the last time the panel was open.
    _statusId = 0;
    ShowTexts();
}

void ControlsUI::OnClose() { StopWaiting(); }

void ControlsUI::OnDestory() { StopWaiting(); }

// The status is kept as a text id and its values, not as a finished line, so its template is
// fetched anew on each call, as after a language change.
void ControlsUI::ShowTexts() {
    const ConfigManger& config = ConfigManger::Instance();
    if (Engine::Text* title = Txt_Title.Get()) title->SetText(config.GetTextContent(TitleTextID));
    if (Engine::Text* keys = Txt_Keys.Get()) keys->SetText(config.GetTextContent(KeysTextID));
    ShowKeys();
    if (Engine::Text* status = Txt_Status.Get())
        status->SetText(_statusId == 0 ? std::string()
                                       : Fill(config.GetTextContent(_statusId), _statusFirst, _statusSecond));
}

void ControlsUI::ShowKeys() {
    for (size_t i = 0; i < KeyBindings::ActionCount; ++i)
        if (Engine::Text* t = Txt_BindKeys[i].Get()) {
            // With no wait on, _waiting is Count, which no row's index equals, so each row shows
            // its key.
            const auto action = static_cast<EKeyAction>(i);
            // The row waiting for its key shows an ellipsis in place of the old one.
            t->SetText(action == _waiting
                           ? std::string("…")
                           : std::string(Engine::Input::KeyName(KeyBindings::Instance().Key(action))));
        }
}

const std::string& ControlsUI::ActionName(EKeyAction action) const {
    // The text ids must run in the order of EKeyAction: the action with value 2 reads text 403.
    return ConfigManger::Instance().GetTextContent(FirstActionTextID + static_cast<int32_t>(action));
}

// Copies both values, as OnKeyPressed passes a name that ends with the call. Redrawing through
// ShowTexts refreshes the rows too, so callers change _waiting or the bindings first.
void ControlsUI::SetStatus(int32_t id, std::string_view first, std::string_view second) {
    _statusId = id;
    _statusFirst = first;
    _statusSecond = second;
    ShowTexts();
}

void ControlsUI::StartWaiting(EKeyAction action) {
    if (action >= EKeyAction::Count) return;
    // Choosing another row during a wait only moves the wait; adding CheckKeys a second time would
    // leave one entry behind, since StopWaiting removes it once.
    if (!IsWaiting()) Scheduler::Instance().AddUpdator(OnScheduler::Bind<&ControlsUI::CheckKeys>(this));
    _waiting = action;
    _waitFrame = Engine::Time::FrameCount();
    KeyBindings::Instance().Capturing = true;
    SetStatus(WaitTextID, ActionName(action));
}

// Does nothing without a wait, so closing and destroying may both call it. Skipping it there would
// leave the Scheduler holding a callback to this panel and Capturing switched on.
void ControlsUI::StopWaiting() {
    if (!IsWaiting()) return;
    Scheduler::Instance().RemoveUpdator(OnScheduler::Bind<&ControlsUI::CheckKeys>(this));
    _waiting = EKeyAction::Count;
    KeyBindings::Instance().Capturing = false;
}

void ControlsUI::CheckKeys() {
    // A wait begun in frame 100 reads keys from frame 101 on; otherwise the press that chose the
    // row could be taken as its new key.
    if (!IsWaiting() || Engine::Time::FrameCount() == _waitFrame) return;
    // When two keys go down in the same frame, the one with the lower enum value wins.
    for (int k = 1; k < static_cast<int>(Engine::EKey::Count); ++k) {
        const auto key = static_cast<Engine::EKey>(k);
        if (Engine::Input::GetKeyDown(key)) {
            OnKeyPressed(key);
            return;
        }
    }
}

void ControlsUI::OnKeyPressed(Engine::EKey key) {
    if (!IsWaiting()) return;
    // Taken before StopWaiting, which sets _waiting back to Count.
    const EKeyAction action = _waiting;
    StopWaiting();
    if (key == Engine::EKey::Escape) {
        SetStatus(0);
        return;
    }
    const std::string name(Engine::Input::KeyName(key));
    const KeyBindings::Outcome outcome = KeyBindings::Instance().Rebind(action, key);
    switch (outcome.Result) {
        case KeyBindings::EResult::Bound:
            SetStatus(BoundTextID, ActionName(action), name);
            break;
        case KeyBindings::EResult::Unchanged:
            // The action already had this key, so only the prompt is cleared.
            SetStatus(0);
            break;
        case KeyBindings::EResult::Taken:
            // The key comes first here and the action second, the reverse of the Bound message: "W
            // is already Swim up".
            SetStatus(TakenTextID, name, ActionName(outcome.TakenBy));
            break;
        case KeyBindings::EResult::Reserved: {
            using Engine::EKey;
            // The pad test relies on the pad's buttons being the last values of EKey; a reserved
            // key that matches no test is described as an arrow.
            const int32_t why = key == EKey::Escape                                 ? KeptForBackTextID
                                : key == EKey::Return                               ? KeptForPressTextID
                                : key == EKey::F11                                  ? KeptForFullScreenTextID
                                : key >= EKey::PadLeftShoulder && key < EKey::Count ? KeptForPadTextID
                                                                                    : KeptForArrowsTextID;
            SetStatus(ReservedTextID, name, ConfigManger::Instance().GetTextContent(why));
            break;
        }
    }
}

void ControlsUI::OnResetClick() {
    // Ends a wait first, so that its row shows the default key again instead of the ellipsis.
    StopWaiting();
    KeyBindings::Instance().Reset();
    SetStatus(ResetDoneTextID);
}

bool ControlsUI::OnBack() {
    // Back while waiting only stops the waiting (Esc reaches CheckKeys too, which does the same).
    if (IsWaiting()) {
        StopWaiting();
        SetStatus(0);
        return true;
    }
    CloseSelf();
    return true;
}

void ControlsUI::CloseSelf() { UIManager::Instance().CloseGameUI(NAME); }
