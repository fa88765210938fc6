/*
 * Fills and animates the win screen from the result OnShow takes from LevelManager. An endless run
 * is handled wholly by ShowEndlessEnd; any other win goes through the title, the results and the
 * optional ending card. OnShow sets the starting look and DoShowAnimation plays on top of it, so
 * OnShow has to come first. The stars fill at once, or after Continue when the ending card is up.
 * Text formats are cached and read again when the language changes, which rewrites the texts
 * without touching the stars.
 */
#include "game/screens/GameWinUI.h"

#include <algorithm>
#include <exception>

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"
#include "game/audio/SoundManager.h"
#include "game/config/ConfigManger.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/formatter/StringFormatter.h"
#include "game/formatter/TextFormatter.h"
#include "game/ui/UIManager.h"
#include "game/ui/Utf16.h"

namespace {

// A format from the text table filled in; a broken one shows as written rather than stopping the
// screen.
template <class... A>
std::string Formatted(const std::string& fmt, const A&... args) {
    try {
        // The formatter works on UTF-16 while the texts here are UTF-8, so the format is converted
        // on the way in and the result on the way out.
        return GameLogic::Utf16::ToUtf8(StringFormatter::Format(GameLogic::Utf16::FromUtf8(fmt), args...));
    } catch (const std::exception& e) {
        Engine::Log::Error("GameWinUI: text format \"" + fmt + "\": " + e.what());
        return fmt;
    }
}

void SetActive(Engine::Transform* t, bool on) {
    if (t) t->GetSceneObject().SetActive(on);
}

}  // namespace

namespace {
// The nodes GameWinUIBase finds in its template (--validate checks the same table).
constexpr std::string_view kStarsPath = "Stars";  // found by the view when it needs it
// The index given to UIBindAt is the fill order: a win with one star lights only index 0, the left
// one. Swapping the indices changes which star lights first.
const UIBinding kGameWinUIBaseBindings[] = {
    UINeed<Engine::Transform>(kStarsPath),
    UIBind<&GameWinUIBase::Btn_Back>("Back"),
    UIBind<&GameWinUIBase::Txt_Title>("Title"),
    UIBind<&GameWinUIBase::Btn_Next>("Next"),
    UIBind<&GameWinUIBase::Txt_Results>("Results"),
    UIBind<&GameWinUIBase::Txt_NewBest>("NewBest"),
    UIBindAt<&GameWinUIBase::Tran_StarFills, 0>("Stars/Left/Fill"),
    UIBindAt<&GameWinUIBase::Tran_StarFills, 1>("Stars/Middle/Fill"),
    UIBindAt<&GameWinUIBase::Tran_StarFills, 2>("Stars/Right/Fill"),
    UIBind<&GameWinUIBase::Tran_Ending>("Ending"),
    UIBind<&GameWinUIBase::Txt_EndingSummary>("Ending/Summary"),
    UIBind<&GameWinUIBase::Btn_Continue>("Ending/Continue"),
};
}  // namespace

void GameWinUIBase::OnInitialize(Engine::Transform& uiRoot) {
    Tran_UIRoot = &uiRoot;
    BindWidgets(uiRoot, kGameWinUIBaseBindings);
}

void GameWinUIBase::CollectBindings(std::vector<std::span<const UIBinding>>& out) const {
    out.emplace_back(kGameWinUIBaseBindings);
}

void GameWinUI::OnInitialize(Engine::Transform& uiRoot) {
    GameWinUIBase::OnInitialize(uiRoot);
    BindingBtnEvent();
    ReadFormats();
    _stars = uiRoot.Find(kStarsPath);
}

void GameWinUI::ReadFormats() {
    _titleFmt = ConfigManger::Instance().GetTextContent(TitleTextID);
    _resultsFmt = ConfigManger::Instance().GetTextContent(ResultsTextID);
    _endingFmt = ConfigManger::Instance().GetTextContent(EndingTextID);
}

void GameWinUI::OnLanguageChange() {
    // Done even while the screen is hidden, because OnShow uses the cached formats without reading
    // them again; only the rewriting below can be skipped.
    ReadFormats();
    if (!UIManager::Instance().IsTheUIShowing(NAME)) return;
    WriteTitle();
    WriteResults();
    WriteEndingSummary();
}

void GameWinUI::WriteTitle() {
    Engine::Text* title = Txt_Title.Get();
    if (!title) return;
    const auto* lm = Engine::SceneObject::FindObjectOfType<LevelManager>();
    // WriteResults and ShowEndlessEnd make the same test. The three have to agree, or an endless
    // title could stand above a level's time and bites.
    if (lm && lm->IsEndless() && lm->LevelCtrl_Endless) {
        title->SetText(ConfigManger::Instance().GetTextContent(EndlessTitleTextID));
        return;
    }
    if (const Assets::Config::LevelData* level = GameManager::Instance().SettlementLevelData)
        title->SetText(Formatted(_titleFmt, static_cast<int32_t>(level->ID)));
}

void GameWinUI::WriteResults() {
    Engine::Text* results = Txt_Results.Get();
    if (!results) return;
    const auto* lm = Engine::SceneObject::FindObjectOfType<LevelManager>();
    if (lm && lm->IsEndless() && lm->LevelCtrl_Endless) {
        const GameLogic::LevelControl_Endless& run = *lm->LevelCtrl_Endless;
        results->SetText(
            Formatted(ConfigManger::Instance().GetTextContent(EndlessScoreTextID), run.Score(), run.Best()));
        return;
    }
    // Each time needs its own buffer, since Clock returns a view into the one it is given; with a
    // shared buffer both views would show the time written last.
    std::array<char16_t, 16> time{}, best{};
    results->SetText(Formatted(_resultsFmt, Clock(_result.Seconds, time), Clock(_result.BestSeconds, best),
                               _result.Bites));
}

void GameWinUI::WriteEndingSummary() {
    if (!_result.Ending) return;
    std::array<char16_t, 16> total{};
    if (Engine::Text* summary = Txt_EndingSummary.Get())
        summary->SetText(Formatted(_endingFmt, _result.TotalStars, _result.MaxTotalStars,
                                   Clock(_result.TotalSeconds, total)));
}

void GameWinUI::BindingBtnEvent() {
    if (UIButton* b = Btn_Back.Get()) b->OnClick.AddListener([this] { OnBackClick(); });
    if (UIButton* b = Btn_Next.Get()) b->OnClick.AddListener([this] { OnNextClick(); });
    if (UIButton* b = Btn_Continue.Get()) b->OnClick.AddListener([this] { OnContinueClick(); });
}

// The ending card has its own button, so focus starts there while the card is up and on Next
// otherwise. The result is null if the Next handle is empty.
Engine::Selectable* GameWinUI::FocusStart() const {
    if (EndingShown())
        if (UIButton* b = Btn_Continue.Get()) return b;
    return Btn_Next.Get();
}

std::u16string_view GameWinUI::Clock(int32_t seconds, std::array<char16_t, 16>& out) {
    using Extend::Formatter::TextFormatter;
    // Negative times count as zero. For example, 3725 seconds give h = 1, m = 62 % 60 = 2 and s =
    // 5, written "1:02:05", while 75 seconds have no hour and become "1:15".
    seconds = std::max(seconds, 0);
    const int32_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    const int n = h > 0 ? TextFormatter::Write(out, 0, u"{0}:{1:00}:{2:00}", h, m, s)
                        : TextFormatter::Write(out, 0, u"{0}:{1:00}", m, s);
    // Clamping keeps the view inside the buffer even if the returned count is negative or larger
    // than 16.
    return {out.data(), static_cast<size_t>(std::clamp(n, 0, static_cast<int>(out.size())))};
}

void GameWinUI::OnShow(UIArgs /*args*/) {
    // Found, never made: a win screen shown without the game flow (a view preview) has no result.
    const auto* lm = Engine::SceneObject::FindObjectOfType<LevelManager>();
    _result = lm ? lm->LastResult() : GameLogic::LevelResult{};
    if (ShowEndlessEnd()) return;
    // An endless end hides the whole row, so a level win shown after one has to bring it back.
    SetActive(_stars.Get(), true);
    WriteTitle();
    ShowResult();
    ShowEnding();
}

void GameWinUI::ShowResult() {
    // Tweens from an earlier show are stopped before the fills are hidden; one still waiting out
    // its delay would go on to scale its star and play the sound during this show.
    for (Engine::Tween& t : _starTweens) t.Kill();
    _newBestTween.Kill();
    for (auto& fill : Tran_StarFills) SetActive(fill.Get(), false);
    if (Engine::Text* best = Txt_NewBest.Get()) best->GetSceneObject().SetActive(false);
    WriteResults();
}

void GameWinUI::ShowEnding() {
    Engine::Transform* ending = Tran_Ending.Get();
    SetActive(ending, _result.Ending);
    WriteEndingSummary();
}

bool GameWinUI::EndingShown() const {
    const Engine::Transform* ending = Tran_Ending.Get();
    return ending && ending->GetSceneObject().ActiveSelf();
}

int GameWinUI::FilledStars() const {
    int n = 0;
    // A star counts once its scale reaches 0.999 on x. The OutBack ease overshoots 1 before it
    // settles, so a star may count slightly before its pop ends.
    for (const auto& fill : Tran_StarFills)
        if (const Engine::Transform* t = fill.Get())
            n += t->GetSceneObject().ActiveSelf() && t->LocalScale().x >= 0.999f ? 1 : 0;
    return n;
}

bool GameWinUI::ShowEndlessEnd() {
    const auto* lm = Engine::SceneObject::FindObjectOfType<LevelManager>();
    if (!lm || !lm->IsEndless() || !lm->LevelCtrl_Endless) return false;
    const GameLogic::LevelControl_Endless& run = *lm->LevelCtrl_Endless;
    // No stars, no time: the weight reached, the best, and "New best!" when it is one (it pops in as
    // a level's does, from the result the animation reads).
    for (Engine::Tween& t : _starTweens) t.Kill();
    _newBestTween.Kill();
    SetActive(_stars.Get(), false);
    if (Engine::Text* best = Txt_NewBest.Get()) best->GetSceneObject().SetActive(false);
    // With the card inactive EndingShown is false, so DoShowAnimation goes straight to FillStars,
    // which also pops in the "New best!" text.
    SetActive(Tran_Ending.Get(), false);
    // Starting from a default result keeps anything of an earlier level win from carrying over;
    // NewBest is then the one value taken from the run.
    _result = GameLogic::LevelResult{};
    _result.NewBest = run.IsNewBest();
    WriteTitle();
    WriteResults();
    return true;
}

void GameWinUI::DoShowAnimation() {
    // The screen fades in; its buttons take clicks at once, the fade is only a look.
    Engine::Transform* root = Tran_UIRoot.Get();
    if (Engine::CanvasGroup* group = root ? root->GetComponent<Engine::CanvasGroup>() : nullptr) {
        group->SetAlpha(0.0f);
        Engine::Tweens::Fade(*group, 1.0f, 0.25f).SetEase(Engine::EEase::OutSine);
    }
    // Behind the ending card the stars wait until it is put away.
    if (!EndingShown()) FillStars();
}

void GameWinUI::FillStars() {
    // Limits the count to the three fill handles, so the indexing below stays in range whatever
    // the result holds.
    const int earned = std::clamp(_result.Stars, 0, static_cast<int>(Tran_StarFills.size()));
    float delay = FirstStarDelay;
    // Three stars start at 0.35, 0.75 and 1.15 seconds. Each pop lasts 0.3, less than the 0.4 gap,
    // so one ends before the next begins. The delay also steps past the last star, so "New best!"
    // follows at 1.55, or at 0.35 when no star was earned. A missing fill is skipped but still
    // uses up its turn.
    for (int i = 0; i < earned; ++i, delay += StarGap) {
        Engine::Transform* fill = Tran_StarFills[static_cast<size_t>(i)].Get();
        if (!fill) continue;
        SetActive(fill, true);
        // Active but scaled to nothing during the delay; without this the star could show at its
        // old size before its pop starts.
        fill->SetLocalScale(glm::vec3(0.0f));
        _starTweens[static_cast<size_t>(i)] = Engine::Tweens::Scale(*fill, glm::vec3(1.0f), StarPop)
                                                  .SetDelay(delay)
                                                  .SetEase(Engine::EEase::OutBack)
                                                  .OnComplete([this] {
                                                      if (SoundManager* sm = SoundManager::Instance())
                                                          sm->PlayOneShot(StarSound, 1);
                                                  });
    }
    Engine::Text* best = Txt_NewBest.Get();
    if (!best || !_result.NewBest) return;
    Engine::Transform& t = best->GetTransform();
    best->GetSceneObject().SetActive(true);
    t.SetLocalScale(glm::vec3(0.0f));
    // Kept in a member so that the next show can kill it if it is still running.
    _newBestTween =
        Engine::Tweens::Scale(t, glm::vec3(1.0f), StarPop).SetDelay(delay).SetEase(Engine::EEase::OutBack);
}

void GameWinUI::OnBackClick() {
    UIManager::Instance().CloseGameUI(NAME);
    GameManager::Instance().BackToMenu();
}

void GameWinUI::OnNextClick() {
    UIManager::Instance().CloseGameUI(NAME);
    GameManager::Instance().ToNextLevel();
}

void GameWinUI::OnContinueClick() {
    // Hiding the card first makes EndingShown false, so FocusStart now gives Next. The stars start
    // here because DoShowAnimation held them back.
    SetActive(Tran_Ending.Get(), false);
    FillStars();
}
