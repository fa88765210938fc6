#pragma once
// The game's tuning numbers, resource paths, stored-settings keys, sound and effect names and the
// skill table. Path templates take a name in place of {0}.

#include <array>
#include <string_view>

#include "engine/core/Layers.h"
#include "game/core/Enums.h"
#include "game/core/SkillInfo.h"

namespace GameLogic {

struct Const {
    // Level table bounds are taken from the table itself; these are the designed defaults.
    static constexpr int NorLvID_Min = 1;
    static constexpr int NorLvID_Max = 1;

    static constexpr float EatAniTime = 1.0f;       // seconds of the eat animation
    static constexpr float ChangeScaleTime = 0.3f;  // player's scale change between growth layers
    static constexpr float CameraScaleTime = 0.3f;  // camera zoom between growth layers
    static constexpr float HurtPlayerCD = 2.0f;     // minimum seconds between two hurts of the player
    static constexpr float NewGuideTime = 30.0f;    // seconds without input before the guide reappears
    static constexpr float PlayerSpeedByCameraSizeFactor = 1.0f;
    static constexpr float GuideSizeByPlayerSizeFactor = 1.0f;

    // Indexed by ESkillType value.
    static constexpr std::array<SkillInfo, 3> SkillInfos{{
        {ESkillType::SpeedUp, 11, 11, 30, 1.0f, 60},
        {ESkillType::Magnet, 12, 12, 15, 3.0f, 60},
        {ESkillType::Guider, 23, 23, 60, 0.3f, 120},
    }};

    struct Tags {
        static constexpr std::string_view Player = "Player";
    };

    struct Sound {
        static constexpr std::string_view BtnClick = "btn1";
        static constexpr std::string_view BGM = "Bgm";
        static constexpr std::string_view Eat = "eat";
        // Preloaded by the sound loader, in this order.
        static constexpr std::array<std::string_view, 2> AllEffectSounds{BtnClick, Eat};
    };

    struct EffectName {
        static constexpr std::string_view SpeedUp = "SpeedUp";
        static constexpr std::string_view Magnet = "P_Attract";
    };

    struct AnimParams {
        static constexpr std::string_view Empty = "empty";  // state that resets a creature model
        static constexpr std::string_view Eat = "eat";
        static constexpr std::string_view Level = "level";  // integer: the model's growth level
        static constexpr std::string_view Upgrade = "upgrade";
    };

    struct Path {
        static constexpr std::string_view LvPoint = "Prefabs/LvPoint/{0}";
        static constexpr std::string_view LevelIcon = "Image/LvIcon/{0}";
        static constexpr std::string_view Effect = "Prefabs/Effect/{0}";
    };

    struct LayerName {
        static constexpr std::string_view Player = "Player";
        static constexpr std::string_view LevelObj = "LevelObj";
        static constexpr std::string_view LevelObj_BeingEat = "LevelObj_BeingEat";
        static constexpr std::string_view LevelObj_Hide = "LevelObj_Hide";

        // The layer indices of the names above, -1 while the layer table has no such name. Each is
        // looked up by name on first use and kept; it is looked up again only when the table no
        // longer gives the kept index that name (the project settings were loaded anew).
        static int iLevelObj() { return Cached(LevelObj, _iLevelObj); }
        static int iLevelObj_BeingEat() { return Cached(LevelObj_BeingEat, _iLevelObj_BeingEat); }
        static int iLevelObj_Hide() { return Cached(LevelObj_Hide, _iLevelObj_Hide); }

    private:
        static int Cached(std::string_view name, int& index) {
            if (index < 0 || Engine::Layers::LayerToName(index) != name)
                index = Engine::Layers::NameToLayer(name);
            return index;
        }
        static inline int _iLevelObj = -1;
        static inline int _iLevelObj_BeingEat = -1;
        static inline int _iLevelObj_Hide = -1;
    };

    struct SettingsKey {
        static constexpr std::string_view CurLv_Nor = "CurLv_Nor";
        static constexpr std::string_view PassLv_Nor = "PassLv_Nor";
        static constexpr std::string_view LvStars_Nor = "LvStars_Nor";  // "1:3,2:2,": most stars per level
        static constexpr std::string_view LvBest_Nor = "LvBest_Nor";  // "1:74,2:95,": best seconds per level
        static constexpr std::string_view EndlessBest = "EndlessBest";  // int, the best endless score
    };

    struct TimerConfig {
        static constexpr float Delay_ToSettlement = 3.5f;  // seconds between winning and settlement
    };
};

static_assert(Const::SkillInfos[0].Type == ESkillType::SpeedUp &&
                  Const::SkillInfos[1].Type == ESkillType::Magnet &&
                  Const::SkillInfos[2].Type == ESkillType::Guider,
              "the skill table is indexed by skill type");

}  // namespace GameLogic
