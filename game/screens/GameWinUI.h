#pragma once
// The level-won screen: the title names the level just completed; the stars this win earned fill in
// one after another, each with a sound, over the three empty ones; below them the time, the best
// time and the bites, and "New best!" when the time beat an earlier best. "Next" plays the next
// level at once, "Back" loads it behind the menu.
//
// The end of an endless run shows on the same screen without stars: the weight reached and the best,
// "New best!" when the run set it, and "Next" starts a new run.
//
// The first win of the last level shows the ending first: a card with the total stars and the
// total of the best times; "Continue" puts it away and shows the win itself, whose "Next" then
// wraps round to the first level.

#include <array>
#include <string>
#include <string_view>

#include "engine/anim/Tween.h"
#include "game/flow/LevelRecords.h"
#include "game/screens/GameWinUIBase.h"

class GameWinUI : public GameWinUIBase {
public:
    static constexpr std::string_view NAME = "GameWinUI";
    static constexpr int TitleTextID = 1;
    static constexpr int ResultsTextID = 61;  // "Time {0}   Best {1}   Bites {2}"
    static constexpr int EndingTextID = 64;   // "Every level won: {0} of {1} stars, {2} in all"
    static constexpr float FirstStarDelay = 0.35f;
    static constexpr float StarGap = 0.4f;
    static constexpr float StarPop = 0.3f;
    std::string StarSound = "star";
    // The end of an endless run: the mode's name for the title, "Weight {0}   Best {1}" beneath it,
    // and "New best!" when it is one.
    static constexpr int EndlessTitleTextID = 81;
    static constexpr int EndlessScoreTextID = 83;

    void OnInitialize(Engine::Transform& uiRoot) override;
    void OnShow(UIArgs args) override;
    void DoShowAnimation() override;
    Engine::Selectable* FocusStart() const override;
    // The title, the results and the ending's summary in the new language; the stars stay as
    // they are, filled or filling.
    void OnLanguageChange() override;

    // What the screen shows, for tests.
    const GameLogic::LevelResult& Result() const { return _result; }
    // Stars filled in so far (grown to full size).
    int FilledStars() const;
    bool EndingShown() const;

    // "m:ss" (or "h:mm:ss" from an hour on) into `out`; returns the characters written.
    static std::u16string_view Clock(int32_t seconds, std::array<char16_t, 16>& out);

private:
    // The endless run's end card in the title; false when the mode is not endless.
    bool ShowEndlessEnd();
    void BindingBtnEvent();
    void OnBackClick();
    void OnNextClick();
    void OnContinueClick();
    void ShowResult();
    void FillStars();
    void ShowEnding();
    void ReadFormats();
    // The texts alone, for a show and for a change of language.
    void WriteTitle();
    void WriteResults();
    void WriteEndingSummary();

    std::string _titleFmt;
    std::string _resultsFmt;
    std::string _endingFmt;
    Engine::Handle<Engine::Transform> _stars;  // the row of stars, put away for an endless run
    GameLogic::LevelResult _result;
    std::array<Engine::Tween, 3> _starTweens{};
    Engine::Tween _newBestTween;
};
