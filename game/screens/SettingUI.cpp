/*
 * Drives the settings view: a gear button and an options panel that opens and shuts. Clicks,
 * toggle events and the pause key come in here and are passed on to the managers that hold the
 * settings; InitUI and ShowRows read the values back to fill the widgets. Opening the panel during
 * a level takes the Options pause, and closing it goes through CloseOptions, which gives that
 * pause back. The listeners are added once in OnInitialize, while the pause key is polled from
 * OnShow until OnClose.
 */
#include "game/screens/SettingUI.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VibratorTool.h"
#include "game/config/ConfigManger.h"
#include "game/core/Scheduler.h"
#include "game/flow/GameManager.h"
#include "game/input/JoystickManager.h"
#include "game/input/KeyBindings.h"
#include "game/localization/LanguageSetting.h"
#include "game/ui/AccessibilityOptions.h"
#include "game/ui/UIManager.h"

namespace {

// The toggle's own target image is its off look: shown exactly while the toggle is off.
void ShowOffLook(Engine::Toggle* toggle, bool isOn) {
    if (!toggle) return;
    if (Engine::Graphic* off = toggle->TargetGraphic.Get()) off->SetEnabled(!isOn);
}

void SetToggle(Engine::Toggle* toggle, bool isOn) {
    if (!toggle) return;
    // Set without notifying, because the value was just read from its owner and an event would
    // send it straight back through the change handlers. With no event fired, the off look has to
    // be updated here as well.
    toggle->SetIsOnWithoutNotify(isOn);
    ShowOffLook(toggle, isOn);
}

}  // namespace

namespace {
// The nodes SettingUIBase finds in its template (--validate checks the same table).
const UIBinding kSettingUIBaseBindings[] = {
    UIBind<&SettingUIBase::Gobj_OptionRoot>("OptionRoot"),
    UIBind<&SettingUIBase::Tog_Vibrate>("OptionRoot/Vibrate"),
    UIBind<&SettingUIBase::Tog_Sound>("OptionRoot/Sound"),
    UIBind<&SettingUIBase::Tog_Music>("OptionRoot/Music"),
    UIBind<&SettingUIBase::Tog_Joystick>("OptionRoot/Joystick"),
    UIBind<&SettingUIBase::Tog_Fullscreen>("OptionRoot/Fullscreen"),
    UIBind<&SettingUIBase::Btn_Gear>("Gear"),
    UIBind<&SettingUIBase::Btn_Close>("OptionRoot/Panel/Close"),
    UIBind<&SettingUIBase::Btn_Shade>("OptionRoot/Shade"),
    UIBind<&SettingUIBase::Btn_Menu>("OptionRoot/Menu"),
    UIBind<&SettingUIBase::Btn_Restart>("OptionRoot/Restart"),
    UIBind<&SettingUIBase::Btn_Controls>("OptionRoot/Panel/Controls"),
    UIBind<&SettingUIBase::Btn_Language>("OptionRoot/Language"),
    UIBind<&SettingUIBase::Btn_TextSize>("OptionRoot/TextSize"),
    UIBind<&SettingUIBase::Btn_DangerMarks>("OptionRoot/DangerMarks"),
    UIBind<&SettingUIBase::Btn_BiteFlash>("OptionRoot/BiteFlash"),
    UIBind<&SettingUIBase::Btn_Motion>("OptionRoot/Motion"),
    UIBind<&SettingUIBase::Txt_Language>("OptionRoot/Language/Value"),
    UIBind<&SettingUIBase::Txt_TextSize>("OptionRoot/TextSize/Value"),
    UIBind<&SettingUIBase::Txt_DangerMarks>("OptionRoot/DangerMarks/Value"),
    UIBind<&SettingUIBase::Txt_BiteFlash>("OptionRoot/BiteFlash/Value"),
    UIBind<&SettingUIBase::Txt_Motion>("OptionRoot/Motion/Value"),
};
}  // namespace

void SettingUIBase::OnInitialize(Engine::Transform& uiRoot) {
    Tran_UIRoot = &uiRoot;
    BindWidgets(uiRoot, kSettingUIBaseBindings);
}

void SettingUIBase::CollectBindings(std::vector<std::span<const UIBinding>>& out) const {
    out.emplace_back(kSettingUIBaseBindings);
}

void SettingUI::OnInitialize(Engine::Transform& uiRoot) {
    // Fills the widget handles that everything after it uses; before this call they are empty and
    // no listener would be added.
    SettingUIBase::OnInitialize(uiRoot);
    BindingBtnEvent();
    // Hidden directly and not through CloseOptions, so setting up the view does not touch the
    // game's pause.
    if (Engine::SceneObject* options = Gobj_OptionRoot.Get()) options->SetActive(false);
    // The shade round the panel closes it for the pointer; navigation has "Close" for that.
    if (UIButton* shade = Btn_Shade.Get()) shade->Navigable = false;
}

// Must run once per view. A second run would add each listener again, and one click on the gear
// would then open the options and shut them at once.
void SettingUI::BindingBtnEvent() {
    if (UIButton* b = Btn_Language.Get()) b->OnClick.AddListener([this] { OnLanguageClick(); });
    if (UIButton* b = Btn_TextSize.Get()) b->OnClick.AddListener([this] { OnTextSizeClick(); });
    if (UIButton* b = Btn_DangerMarks.Get()) b->OnClick.AddListener([this] { OnDangerMarksClick(); });
    if (UIButton* b = Btn_BiteFlash.Get()) b->OnClick.AddListener([this] { OnBiteFlashClick(); });
    if (UIButton* b = Btn_Motion.Get()) b->OnClick.AddListener([this] { OnMotionClick(); });
    if (Engine::Toggle* t = Tog_Vibrate.Get())
        t->OnValueChanged.AddListener([this](bool v) { OnVibrateChange(v); });
    if (Engine::Toggle* t = Tog_Sound.Get())
        t->OnValueChanged.AddListener([this](bool v) { OnSoundChange(v); });
    if (Engine::Toggle* t = Tog_Music.Get())
        t->OnValueChanged.AddListener([this](bool v) { OnMusicChange(v); });
    if (Engine::Toggle* t = Tog_Joystick.Get())
        t->OnValueChanged.AddListener([this](bool v) { OnJoystickChange(v); });
    if (Engine::Toggle* t = Tog_Fullscreen.Get())
        t->OnValueChanged.AddListener([this](bool v) { OnFullscreenChange(v); });
    if (UIButton* b = Btn_Gear.Get()) b->OnClick.AddListener([this] { SwitchOptions(); });
    if (UIButton* b = Btn_Close.Get()) b->OnClick.AddListener([this] { CloseOptions(); });
    if (UIButton* b = Btn_Shade.Get()) b->OnClick.AddListener([this] { CloseOptions(); });
    if (UIButton* b = Btn_Menu.Get()) b->OnClick.AddListener([this] { OnMenuClick(); });
    if (UIButton* b = Btn_Restart.Get()) b->OnClick.AddListener([this] { OnRestartClick(); });
    if (UIButton* b = Btn_Controls.Get())
        b->OnClick.AddListener([] { UIManager::Instance().ShowGameUI(ControlsUIName); });
}

void SettingUI::OnShow(UIArgs /*args*/) {
    InitUI();
    // Once, however often the view is brought to the front.
    Scheduler::Instance().RemoveUpdator(OnScheduler::Bind<&SettingUI::CheckPauseKey>(this));
    Scheduler::Instance().AddUpdator(OnScheduler::Bind<&SettingUI::CheckPauseKey>(this));
}

void SettingUI::OnClose() {
    // Removed first, so the key check no longer runs for a closed view.
    Scheduler::Instance().RemoveUpdator(OnScheduler::Bind<&SettingUI::CheckPauseKey>(this));
    // Whoever hides the panel (the start of a level, a win) also ends the pause the options held.
    CloseOptions();
}

void SettingUI::CheckPauseKey() {
    // The player's pause key (P unless changed) opens and shuts the options during a level, but
    // not while the controls panel waits for a key or lies over them.
    const KeyBindings& keys = KeyBindings::Instance();
    if (keys.Capturing || !Engine::Input::GetKeyDown(keys.Key(EKeyAction::Pause))) return;
    // Outside a level the key does nothing here; the gear and back still open the options.
    if (!GameManager::Instance().IsLvStart() || UIManager::Instance().IsTheUIShowing(ControlsUIName)) return;
    SwitchOptions();
}

// The updator is bound to this object, so it must be gone before the object is. Going through
// OnClose also ends a pause the open options still hold.
void SettingUI::OnDestory() { OnClose(); }

void SettingUI::InitUI() {
    const VibratorTool* vibrator = VibratorTool::Instance();
    const SoundManager* sound = SoundManager::Instance();
    // When there is no vibrator or sound manager to ask, the toggle shows on; the fullscreen
    // toggle below shows off when there is no device.
    SetToggle(Tog_Vibrate.Get(), vibrator ? vibrator->GetVibatorState() : true);
    SetToggle(Tog_Sound.Get(), sound ? sound->SoundOn : true);
    SetToggle(Tog_Music.Get(), sound ? sound->MusicOn : true);
    SetToggle(Tog_Joystick.Get(), JoystickManager::Instance().JoystickOn);
    // F11 or the browser's own keys may have changed it since.
    const Engine::RenderSystem* render = Engine::RenderSystem::Installed();
    const Engine::RenderDevice* device = render ? render->Device() : nullptr;
    SetToggle(Tog_Fullscreen.Get(), device && device->IsFullscreen());
    ShowRows();
}

void SettingUI::ShowRows() {
    const ConfigManger& config = ConfigManger::Instance();
    const AccessibilityOptions& options = AccessibilityOptions::Instance();
    // The written-out return type keeps the reference to the table's string; a deduced one would
    // copy it on each call.
    const auto onOff = [&](bool on) -> const std::string& {
        return config.GetTextContent(on ? OnTextID : OffTextID);
    };
    // The row shows Chinese only when that is the current language; anything else, a missing
    // language manager included, reads as English.
    const LocalizationTool::LocalizeManager* language = config.localizeManager.Get();
    if (Engine::Text* t = Txt_Language.Get())
        t->SetText(config.GetTextContent(
            language && language->CurLanguage() == LocalizationTool::EAppLanguage::Chinese ? ChineseTextID
                                                                                           : EnglishTextID));
    if (Engine::Text* t = Txt_TextSize.Get()) {
        const std::string& fmt = config.GetTextContent(PercentTextID);
        const std::string number = std::to_string(options.TextSize());
        // The number replaces the placeholder, three characters long: a text of "{0}%" with 120
        // gives "120%". A text without the placeholder is dropped and the bare number shows.
        const size_t at = fmt.find("{0}");
        t->SetText(at == std::string::npos ? number : fmt.substr(0, at) + number + fmt.substr(at + 3));
    }
    if (Engine::Text* t = Txt_DangerMarks.Get())
        t->SetText(config.GetTextContent(options.HighContrastDanger() ? HighContrastTextID : StandardTextID));
    if (Engine::Text* t = Txt_BiteFlash.Get()) t->SetText(onOff(options.BiteFlash()));
    if (Engine::Text* t = Txt_Motion.Get()) t->SetText(onOff(options.ReduceMotion()));
}

void SettingUI::OnLanguageClick() {
    LocalizationTool::LocalizeManager* language = ConfigManger::Instance().localizeManager.Get();
    // Without a language manager nothing is stored either, so the setting and the shown language
    // do not drift apart.
    if (!language) return;
    // Two languages take turns: English leads to Chinese, and whatever else is current leads to
    // English.
    const LocalizationTool::EAppLanguage next =
        language->CurLanguage() == LocalizationTool::EAppLanguage::English
            ? LocalizationTool::EAppLanguage::Chinese
            : LocalizationTool::EAppLanguage::English;
    LocalizationTool::LanguageSetting::Store(next);
    // Every open view, this one included, writes its texts anew (OnLanguageChange).
    language->SetLanguage(next);
}

void SettingUI::OnTextSizeClick() {
    AccessibilityOptions& options = AccessibilityOptions::Instance();
    // The options object picks the next step. ShowRows then reads the value back, so the row shows
    // what the object holds and not what was asked for.
    options.SetTextSize(options.NextTextSize());
    ShowRows();
}

void SettingUI::OnDangerMarksClick() {
    AccessibilityOptions& options = AccessibilityOptions::Instance();
    options.SetHighContrastDanger(!options.HighContrastDanger());
    ShowRows();
}

void SettingUI::OnBiteFlashClick() {
    AccessibilityOptions& options = AccessibilityOptions::Instance();
    options.SetBiteFlash(!options.BiteFlash());
    ShowRows();
}

void SettingUI::OnMotionClick() {
    AccessibilityOptions& options = AccessibilityOptions::Instance();
    // The score popups ask for this option each time they work out their size, so numbers already
    // on the screen follow the change at their next tick.
    options.SetReduceMotion(!options.ReduceMotion());
    ShowRows();
}

bool SettingUI::IsOptionOpen() const {
    const Engine::SceneObject* options = Gobj_OptionRoot.Get();
    // The panel's own active flag is the only record of open or shut, so there is no second flag
    // to keep in step. An empty handle counts as shut.
    return options && options->ActiveSelf();
}

void SettingUI::OpenOptions() {
    Engine::SceneObject* options = Gobj_OptionRoot.Get();
    // When the panel is already open, nothing is read again, the view is not brought forward and
    // the pause is not set a second time.
    if (!options || options->ActiveSelf()) return;
    // Read afresh at each opening, since settings such as fullscreen can change while the panel is
    // shut.
    InitUI();
    GameManager& game = GameManager::Instance();
    const bool inLevel = game.IsLvStart();
    // Restart and menu act on a running level, so both entries are hidden outside one.
    if (UIButton* restart = Btn_Restart.Get()) restart->GetSceneObject().SetActive(inLevel);
    if (UIButton* menu = Btn_Menu.Get()) {
        menu->GetSceneObject().SetActive(inLevel);
        FitPanel(inLevel);
    }
    // Switched on before the view is brought forward, so that FocusScope already answers with the
    // panel.
    options->SetActive(true);
    // Over whatever opened on the same canvas since (the level list): a showing view only comes
    // to the front.
    UIManager::Instance().ShowGameUI(NAME);
    // Only a running level is paused. CloseOptions clears this reason without asking, so it need
    // not know whether it was set.
    if (inLevel) game.SetPause(GameManager::EPauseReason::Options, true);
}

void SettingUI::FitPanel(bool withMenu) {
    // Without the menu entry the panel ends below the switches; its top edge stays where it is.
    Engine::SceneObject* options = Gobj_OptionRoot.Get();
    Engine::Transform* panel = options ? options->GetTransform().Find("Panel") : nullptr;
    auto* rect = panel ? dynamic_cast<Engine::RectTransform*>(panel) : nullptr;
    // A missing panel, or one that is not a RectTransform, keeps its size; the options still open.
    if (!rect) return;
    // The full height and the top edge are measured on the first call, before any shrinking.
    // Measured later, a shortened panel could be taken for the full one and lose another row each
    // time.
    if (_panelHeight <= 0.0f) {
        _panelHeight = rect->SizeDelta().y;
        _panelTop = rect->AnchoredPosition().y + _panelHeight * 0.5f;
    }
    // Worked from the stored full size, so repeated calls give the same result. For a full height
    // of 800 centred at 0 the top is 400; with a row of 100 taken off, the height is 700 and the
    // centre 50, and the top is still 400.
    const float height = withMenu ? _panelHeight : _panelHeight - MenuRowHeight;
    rect->SetSizeDelta({rect->SizeDelta().x, height});
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, _panelTop - height * 0.5f});
}

void SettingUI::CloseOptions() {
    if (Engine::SceneObject* options = Gobj_OptionRoot.Get()) options->SetActive(false);
    // Runs even when the panel was already shut, as OnClose calls this in either case. Only the
    // Options reason is named here.
    GameManager::Instance().SetPause(GameManager::EPauseReason::Options, false);
}

void SettingUI::SwitchOptions() {
    if (IsOptionOpen())
        CloseOptions();
    else
        OpenOptions();
}

Engine::SceneObject* SettingUI::FocusScope(Engine::SceneObject& /*view*/) const {
    Engine::SceneObject* options = Gobj_OptionRoot.Get();
    // The scope is the panel and not the whole view, which keeps the gear out of the focus's
    // reach. While the panel is shut, nullptr makes FindTopView pass this view over.
    return options && options->ActiveSelf() ? options : nullptr;
}

bool SettingUI::OnBack() {
    if (!IsOptionOpen()) return false;
    CloseOptions();
    // True is needed here: on false, ScreenNavigation::Back would go on to open the options again
    // at once.
    return true;
}

void SettingUI::OnVibrateChange(bool value) {
    // The off image does not follow the toggle by itself, so each change handler updates it first,
    // whether or not there is a manager to take the value.
    ShowOffLook(Tog_Vibrate.Get(), value);
    if (VibratorTool* vibrator = VibratorTool::Instance()) vibrator->SetVibatorState(value);
}

void SettingUI::OnSoundChange(bool value) {
    ShowOffLook(Tog_Sound.Get(), value);
    if (SoundManager* sound = SoundManager::Instance()) sound->SetSoundState(value);
}

void SettingUI::OnMusicChange(bool value) {
    ShowOffLook(Tog_Music.Get(), value);
    if (SoundManager* sound = SoundManager::Instance()) sound->SetMusicState(value);
}

void SettingUI::OnJoystickChange(bool value) {
    ShowOffLook(Tog_Joystick.Get(), value);
    // Unlike the sound and vibrator managers, this one is reached by reference, so there is no
    // null case.
    JoystickManager::Instance().SetJoystickState(value);
}

void SettingUI::OnFullscreenChange(bool value) {
    ShowOffLook(Tog_Fullscreen.Get(), value);
    Engine::RenderSystem* render = Engine::RenderSystem::Installed();
    // The toggle shows what the player asked for; the device's real state is read back when InitUI
    // next runs.
    if (Engine::RenderDevice* device = render ? render->Device() : nullptr) device->SetFullscreen(value);
}

void SettingUI::OnMenuClick() {
    // Shut first, so the Options pause is lifted while the level it belongs to is still the
    // current one.
    CloseOptions();
    GameManager::Instance().BackToMenu();
}

void SettingUI::OnRestartClick() {
    // The same order as for the menu: the pause ends before the level starts over, so the new run
    // does not begin held by the options.
    CloseOptions();
    GameManager::Instance().RestartLevel();
}
