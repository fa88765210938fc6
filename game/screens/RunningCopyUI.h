#pragma once
// The notice of a copy of the game started while another runs on the same data folder: both may
// play (the stored progress merges), or this copy hands over to the other — "Switch to it" asks
// the other copy to bring its window to the front and quits this one. "Play here" and back close
// the notice. When the other copy does not answer, the notice says so and stays.

#include <string_view>

#include "game/screens/RunningCopyUIBase.h"

class RunningCopyUI : public RunningCopyUIBase {
public:
    static constexpr std::string_view NAME = "RunningCopyUI";
    static constexpr int TitleTextID = 71;
    static constexpr int MessageTextID = 72;
    static constexpr int SwitchTextID = 73;
    static constexpr int StayTextID = 74;
    static constexpr int NoAnswerTextID = 75;

    void OnInitialize(Engine::Transform& uiRoot) override;
    Engine::Selectable* FocusStart() const override { return Btn_Switch.Get(); }
    bool OnBack() override;
    void OnLanguageChange() override { ShowTexts(); }

private:
    void OnSwitch();
    void CloseSelf();
    void ShowTexts();

    bool _noAnswer = false;  // the other copy did not answer: the message says so
};
