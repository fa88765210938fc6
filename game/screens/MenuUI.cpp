#include "game/screens/MenuUI.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigManger.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/formatter/StringFormatter.h"
#include "game/ui/UIManager.h"
#include "game/ui/Utf16.h"
#include "game/units/Player.h"
#include "game/units/UnitModel.h"

namespace {
// The nodes MenuUIBase finds in its template (--validate checks the same table).
constexpr std::string_view kHintPath = "Hint";  // found by the view when it needs it
const UIBinding kMenuUIBaseBindings[] = {
    UINeed<Engine::Transform>(kHintPath, kOptional),
    UIBind<&MenuUIBase::Btn_StartGame>("StartGame"),
    UIBind<&MenuUIBase::Btn_Level>("Level"),
    UIBind<&MenuUIBase::Txt_StarTotal>("StarTotal/Count"),
    // Shown once endless mode is open; a template without it plays as before.
    UIBind<&MenuUIBase::Btn_Endless>("Endless", kOptional),
};
}  // namespace

void MenuUIBase::OnInitialize(Engine::Transform& uiRoot) {
    Tran_UIRoot = &uiRoot;
    BindWidgets(uiRoot, kMenuUIBaseBindings);
}

void MenuUIBase::CollectBindings(std::vector<std::span<const UIBinding>>& out) const {
    out.emplace_back(kMenuUIBaseBindings);
}

void MenuUI::OnInitialize(Engine::Transform& uiRoot) {
    MenuUIBase::OnInitialize(uiRoot);
    BindingBtnEvent();
}

void MenuUI::OnShow(UIArgs args) {
    MenuUIBase::OnShow(args);
    ShowPlayLabel();
    ShowStarTotal();
    ShowEndless();
    ShowPlayerFish(false);
}

void MenuUI::ShowEndless() {
    UIButton* endless = Btn_Endless.Get();
    UIButton* level = Btn_Level.Get();
    const auto* lm = Engine::SceneObject::FindObjectOfType<LevelManager>();
    const bool open = endless && lm && lm->IsEndlessOpen() && lm->LevelCtrl_Endless;
    if (endless) endless->GetSceneObject().SetActive(open);
    if (Engine::Transform* root = Tran_UIRoot.Get())
        if (Engine::Transform* hint = root->Find(kHintPath)) hint->GetSceneObject().SetActive(!open);
    if (auto* rect = level ? dynamic_cast<Engine::RectTransform*>(&level->GetTransform()) : nullptr) {
        glm::vec2 p = rect->AnchoredPosition();
        p.x = open ? -EndlessButtonsX : 0.0f;
        rect->SetAnchoredPosition(p);
    }
    if (open) ShowEndlessBest();
}

void MenuUI::OnLanguageChange() {
    _playFmt.clear();
    _starsFmt.clear();
    ShowPlayLabel();
    ShowStarTotal();
    ShowEndlessBest();
}

void MenuUI::ShowEndlessBest() {
    UIButton* endless = Btn_Endless.Get();
    const auto* lm = Engine::SceneObject::FindObjectOfType<LevelManager>();
    if (!endless || !endless->GetSceneObject().ActiveSelf() || !lm || !lm->LevelCtrl_Endless) return;
    Engine::Transform* bestT = endless->GetTransform().Find("Best");
    Engine::Text* best = bestT ? bestT->GetComponent<Engine::Text>() : nullptr;
    if (!best) return;
    const std::string& fmt = ConfigManger::Instance().GetTextContent(EndlessBestTextID);
    try {
        best->SetText(GameLogic::Utf16::ToUtf8(
            StringFormatter::Format(GameLogic::Utf16::FromUtf8(fmt), lm->LevelCtrl_Endless->Best())));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("MenuUI: best format \"") + fmt + "\": " + e.what());
        best->SetText(fmt);
    }
}

void MenuUI::OnClose() {
    MenuUIBase::OnClose();
    ShowPlayerFish(true);
}

void MenuUI::ShowPlayLabel() {
    UIButton* button = Btn_StartGame.Get();
    Engine::Transform* label = button ? button->GetTransform().Find("Label") : nullptr;
    Engine::Text* text = label ? label->GetComponent<Engine::Text>() : nullptr;
    // Found, never made: a menu shown without the game flow (a view preview) names no level.
    const auto* lm = Engine::SceneObject::FindObjectOfType<LevelManager>();
    const Assets::Config::LevelData* level = lm ? lm->CurLevelData() : nullptr;
    if (!text || !level) return;
    if (_playFmt.empty()) _playFmt = ConfigManger::Instance().GetTextContent(PlayTextID);
    if (_playFmt.empty()) return;
    try {
        text->SetText(GameLogic::Utf16::ToUtf8(
            StringFormatter::Format(GameLogic::Utf16::FromUtf8(_playFmt), static_cast<int32_t>(level->ID))));
    } catch (const std::exception& e) {
        // A broken format in the text table shows as written rather than stopping the menu.
        Engine::Log::Error(std::string("MenuUI: play format \"") + _playFmt + "\": " + e.what());
        text->SetText(_playFmt);
    }
}

void MenuUI::ShowStarTotal() {
    Engine::Text* text = Txt_StarTotal.Get();
    const auto* lm = Engine::SceneObject::FindObjectOfType<LevelManager>();
    const GameLogic::LevelControlBase* control = lm ? lm->LevelCtrl_Nor.get() : nullptr;
    if (!text || !control) return;
    if (_starsFmt.empty()) _starsFmt = ConfigManger::Instance().GetTextContent(StarsTextID);
    const int32_t earned = control->Records().TotalStars();
    const auto all = static_cast<int32_t>(control->LvCount()) * GameLogic::LevelRecords::MaxStars;
    try {
        text->SetText(GameLogic::Utf16::ToUtf8(
            StringFormatter::Format(GameLogic::Utf16::FromUtf8(_starsFmt), earned, all)));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("MenuUI: stars format \"") + _starsFmt + "\": " + e.what());
        text->SetText(_starsFmt);
    }
}

void MenuUI::ShowPlayerFish(bool shown) {
    const auto* lm = Engine::SceneObject::FindObjectOfType<LevelManager>();
    GameLogic::Units::Player* player = lm ? lm->Player.Get() : nullptr;
    if (!player) return;
    // The model's sprites only: the player object and its model stay active, so the level's set-up
    // finds them as always.
    auto* model = player->GetSceneObject().GetComponentInChildren<GameLogic::Units::UnitModel>(true);
    if (!model) return;
    std::vector<Engine::SpriteRenderer*> sprites;
    model->GetSceneObject().GetComponentsInChildren(sprites, true);
    for (Engine::SpriteRenderer* s : sprites) s->SetEnabled(shown);
}

void MenuUI::BindingBtnEvent() {
    if (UIButton* b = Btn_StartGame.Get()) b->OnClick.AddListener([this] { OnStartGameClick(); });
    if (UIButton* b = Btn_Level.Get()) b->OnClick.AddListener([this] { OnLevelClick(); });
    if (UIButton* b = Btn_Endless.Get()) b->OnClick.AddListener([this] { OnEndlessClick(); });
}

void MenuUI::OnEndlessClick() {
    // As the start button: a press while the menu's level still loads waits for it, so that two
    // loads never overlap.
    if (!GameManager::Instance().IsLvInited()) return;
    UIManager::Instance().CloseGameUI("SettingUI");
    GameManager::Instance().StartEndless();
}

void MenuUI::OnStartGameClick() {
    // While the level still loads, starting would do nothing and the closed menu would leave the
    // player with neither menu nor play: the press waits for the level instead.
    if (!GameManager::Instance().IsLvInited()) return;
    UIManager::Instance().CloseGameUI(NAME);
    UIManager::Instance().CloseGameUI("SettingUI");
    GameManager::Instance().StartGame();
}

void MenuUI::OnLevelClick() { UIManager::Instance().ShowGameUI("LevelUI"); }
