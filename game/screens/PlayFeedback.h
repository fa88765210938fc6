#pragma once
// What the player sees and hears as a level goes: a title card ("Level 4", with the name of the
// level's sea beneath it when the level has one) when play begins, a
// floating "+N" where the player eats, a red "-N" when a creature bites (with the bite's sound; the
// blood flash is the player's own), a short banner and sound when the player grows a size, and a
// jingle when the level is won.
//
// It lives on a screen canvas of the start scene with three text children, "Title", "Sea" and
// "Banner"; their texts come from the localization table (TitleTextID, a format with the level
// number; the sea's NameTextID from the sea table; BannerTextID) and are set once per level, so
// play itself renders no new text. The title and the banner are fade cards (FadeCard); the score
// popups are a fixed pool made at start whose digits are sprites (ScorePopups): an eat, a bite or
// a growth step allocates nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/config/LevelData.h"
#include "game/screens/FadeCard.h"
#include "game/screens/ScorePopups.h"

namespace Engine {
class Font;
class Text;
}  // namespace Engine

namespace GameLogic {

namespace Units {
class Player;
}

class PlayFeedback : public Engine::Component {
public:
    std::shared_ptr<Engine::Font> FontAsset;  // field "Font": the popups' digits
    int PopupCount = 12;                      // popups on screen at most; the oldest gives way
    float PopupHeight = 64.0f;                // reference pixels
    float PopupTime = 1.0f;                   // seconds
    float PopupRise = 120.0f;                 // reference pixels over PopupTime
    Engine::Color GainColor{0.55f, 1.0f, 0.45f, 1.0f};
    Engine::Color LossColor{1.0f, 0.3f, 0.25f, 1.0f};
    Engine::Color OutlineColor{0.07f, 0.15f, 0.3f, 1.0f};
    int32_t TitleTextID = 1;   // "Level {0}"
    int32_t BannerTextID = 4;  // the size-up banner
    float TitleTime = 2.2f;
    float BannerTime = 1.5f;
    std::string HurtSound = "hurt";
    std::string SizeUpSound = "levelup";
    std::string WinSound = "win";

    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // What is showing, for tests and the bot's screenshots.
    int ActivePopups() const { return _popups.Active(); }
    // The text of popup i in start order of the live ones ("+3"); empty past the live ones.
    std::string PopupText(int i) const { return _popups.Text(i); }
    bool IsTitleShown() const { return _titleCard.IsShown(); }
    bool IsBannerShown() const { return _bannerCard.IsShown(); }
    Engine::Text* TitleText() const { return _titleCard.Text(); }
    Engine::Text* SeaText() const { return _titleCard.Companion(); }
    Engine::Text* BannerText() const { return _bannerCard.Text(); }

    static constexpr int MaxDigits = ScorePopups::MaxDigits;

    static void RegisterType();

private:
    void OnLevelStart();
    void OnLevelComplete();
    void OnLevelWin(const Assets::Config::LevelData* level);
    void OnWeightChange(int32_t weight);
    void OnGameLayerChange(int32_t layer);
    void JoinLevel();
    void LeaveLevel();
    void ShowTitle();
    // The title card's and the sea's texts for the current level, shown or not.
    void WriteTitleTexts();
    // The language changed: the cards' texts are written again where they stand.
    void OnLanguageChange();
    void ShowBanner();
    void PlaySound(const std::string& name) const;
    void LoadSounds();

    ScorePopups _popups;
    FadeCard _titleCard;   // "Title", with "Sea" beneath it while the level has a sea
    FadeCard _bannerCard;  // "Banner", rising as it shows

    Engine::Handle<Units::Player> _player;
    int32_t _lastWeight = 0;
    float _lastHurtSeen = 0.0f;
    bool _soundsLoaded = false;
    // For the feedback's life: the level's start, end and win and the game's language changes.
    Engine::Subscriptions _joins;
    // For one level: the weight of _player and the growth layer changes.
    Engine::Subscription _weight;
    Engine::Subscription _layers;
};

}  // namespace GameLogic
