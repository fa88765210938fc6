/*
 * Shows the level-won screen and passes its two choices on to the game manager. OnInitialize finds
 * the widgets, binds the buttons and fetches the title format; OnShow then fills in the settled
 * level's number, and either button closes the view before the game moves on.
 */
#include "game/screens/GameWinUI.h"

#include <exception>

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"
#include "game/config/ConfigManger.h"
#include "game/flow/GameManager.h"
#include "game/formatter/StringFormatter.h"
#include "game/ui/UIManager.h"
#include "game/ui/Utf16.h"

void GameWinUIBase::OnInitialize(Engine::Transform& uiRoot) {
    Tran_UIRoot = &uiRoot;
    Btn_Back = FindWidget<UIButton>(uiRoot, "Back");
    Txt_Title = FindWidget<Engine::Text>(uiRoot, "Title");
    Btn_Next = FindWidget<UIButton>(uiRoot, "Next");
}

void GameWinUI::OnInitialize(Engine::Transform& uiRoot) {
    GameWinUIBase::OnInitialize(uiRoot);
    // Needs the button handles the base has just filled. The listeners are added here and not in
    // OnShow, so showing the screen again does not make a click count twice.
    BindingBtnEvent();
    _titleFmt = ConfigManger::Instance().GetTextContent(TitleTextID);
}

void GameWinUI::BindingBtnEvent() {
    if (UIButton* b = Btn_Back.Get()) b->OnClick.AddListener([this] { OnBackClick(); });
    if (UIButton* b = Btn_Next.Get()) b->OnClick.AddListener([this] { OnNextClick(); });
}

void GameWinUI::OnShow(UIArgs /*args*/) {
    Engine::Text* title = Txt_Title.Get();
    const Assets::Config::LevelData* level = GameManager::Instance().SettlementLevelData;
    // With no settled level the title keeps its earlier text.
    if (!title || !level) return;
    try {
        // The format is converted inside the try, so a throw from the conversion also ends in the
        // fallback below.
        const std::u16string text =
            StringFormatter::Format(GameLogic::Utf16::FromUtf8(_titleFmt), static_cast<int32_t>(level->ID));
        title->SetText(GameLogic::Utf16::ToUtf8(text));
    } catch (const std::exception& e) {
        // A broken title format in the text table shows as written rather than stopping the screen.
        Engine::Log::Error(std::string("GameWinUI: title format \"") + _titleFmt + "\": " + e.what());
        title->SetText(_titleFmt);
    }
}

void GameWinUI::DoShowAnimation() {
    // The screen fades in; its buttons take clicks at once, the fade is only a look.
    Engine::Transform* root = Tran_UIRoot.Get();
    Engine::CanvasGroup* group = root ? root->GetComponent<Engine::CanvasGroup>() : nullptr;
    if (!group) return;
    // Set to 0 before the tween starts, so each show fades from nothing to full over a quarter of
    // a second.
    group->SetAlpha(0.0f);
    Engine::Tweens::Fade(*group, 1.0f, 0.25f).SetEase(Engine::EEase::OutSine);
}

void GameWinUI::OnBackClick() {
    UIManager::Instance().CloseGameUI(NAME);
    GameManager::Instance().BackToMenu();
}

void GameWinUI::OnNextClick() {
    UIManager::Instance().CloseGameUI(NAME);
    GameManager::Instance().ToNextLevel();
}
