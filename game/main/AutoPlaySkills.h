#pragma once
// The autoplay bot's use of the skills. It looks at the HUD's two skill buttons the way a player
// does: a button with neither its running ring nor its cool-down mask up is ready, and the bot
// asks for a click on it (once the fish has grown its first layer and the map has opened up, a
// moment into the level, and not more than once a second). A use is counted each time a button
// turns from ready to running, whoever pressed it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

class GameUI_SkillBtn;

namespace GameLogic {

class AutoPlaySkills {
public:
    static constexpr std::array<std::string_view, 2> ButtonPaths{"/UIRoot/MiddleCanvas/GameUI/Skill_SpeedUp",
                                                                 "/UIRoot/MiddleCanvas/GameUI/Skill_Magnet"};
    static constexpr std::array<std::string_view, 2> PressPaths{
        "/UIRoot/MiddleCanvas/GameUI/Skill_SpeedUp/PlaySkill",
        "/UIRoot/MiddleCanvas/GameUI/Skill_Magnet/PlaySkill"};
    static constexpr std::array<std::string_view, 2> Names{"speed-up", "magnet"};
    // Seconds of play before the first press of a level, and between two presses.
    static constexpr float FirstPressDelay = 2.0f;
    static constexpr float PressInterval = 1.0f;
    // The growth layer from which the bot uses skills: on the first, small map the plain chase is
    // enough, and the skills are kept for the wider ones.
    static constexpr int32_t FromLayer = 1;

    // Once per frame of play; `playTime` is the seconds since the level started and `mayPress` says
    // whether the bot wants a skill now. Returns the path of the button to click now, or an empty
    // view; uses are counted either way.
    std::string_view Update(float now, float playTime, bool mayPress);
    const std::array<uint32_t, 2>& Uses() const { return _uses; }
    // "skills used: speed-up 3, magnet 2"
    std::string Summary() const;

private:
    GameUI_SkillBtn* Button(size_t i);

    std::array<Engine::Handle<GameUI_SkillBtn>, 2> _buttons;
    std::array<bool, 2> _running{};
    std::array<uint32_t, 2> _uses{};
    float _lastPress = -1000.0f;
};

}  // namespace GameLogic
