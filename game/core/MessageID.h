#pragma once
// The names of all messages sent through the message center. Each constant's value is its name;
// the comment gives the argument types a sender passes and a listener must take, in order.

#include <array>
#include <string_view>

namespace Extend::Event {

struct MessageID {
    static constexpr std::string_view UI_TEST_1 = "UI_TEST_1";                    // none (test view)
    static constexpr std::string_view UI_TEST_2 = "UI_TEST_2";                    // std::string (test view)
    static constexpr std::string_view UI_LEVEL_CHOOSE_LV = "UI_LEVEL_CHOOSE_LV";  // uint32_t level id
    static constexpr std::string_view UI_LOAD_PROGRESS = "UI_LOAD_PROGRESS";      // float scene load progress
    // ESkillType, the skill icon sprite
    static constexpr std::string_view UI_SKILL_DETAIL_SHOW = "UI_SKILL_DETAIL_SHOW";
    static constexpr std::string_view UI_GAME_SKILL_ACTIVE = "UI_GAME_SKILL_ACTIVE";  // ESkillType
    static constexpr std::string_view UI_GAME_SKILL_PLAY = "UI_GAME_SKILL_PLAY";      // ESkillType
    // ESkillType, float: remaining active time / duration
    static constexpr std::string_view UI_GAME_SKILL_PLAY_TIMER = "UI_GAME_SKILL_PLAY_TIMER";
    // ESkillType, int32_t: cool-down length in seconds
    static constexpr std::string_view UI_GAME_SKILL_CD = "UI_GAME_SKILL_CD";
    // ESkillType, int32_t: whole seconds of cool-down left
    static constexpr std::string_view UI_GAME_SKILL_CD_TIMER = "UI_GAME_SKILL_CD_TIMER";
    static constexpr std::string_view UI_GAME_SHOW_SKILL_ITEM = "UI_GAME_SHOW_SKILL_ITEM";  // none
    // int32_t: an EPower that a creature used where the player can see it
    static constexpr std::string_view UI_GAME_POWER_MET = "UI_GAME_POWER_MET";

    static constexpr std::array<std::string_view, 12> All{UI_TEST_1,
                                                          UI_TEST_2,
                                                          UI_LEVEL_CHOOSE_LV,
                                                          UI_LOAD_PROGRESS,
                                                          UI_SKILL_DETAIL_SHOW,
                                                          UI_GAME_SKILL_ACTIVE,
                                                          UI_GAME_SKILL_PLAY,
                                                          UI_GAME_SKILL_PLAY_TIMER,
                                                          UI_GAME_SKILL_CD,
                                                          UI_GAME_SKILL_CD_TIMER,
                                                          UI_GAME_SHOW_SKILL_ITEM,
                                                          UI_GAME_POWER_MET};
};

}  // namespace Extend::Event
