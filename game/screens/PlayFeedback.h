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
// play itself renders no new text. The score popups
// are a fixed pool made at start whose digits are sprites of NumberGlyphs: an eat, a bite or a
// growth step allocates nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/config/LevelData.h"
#include "game/screens/NumberGlyphs.h"

namespace Engine {
class Font;
class Image;
class RectTransform;
class Text;
class Canvas;
}  // namespace Engine

namespace GameLogic {

class GameLayerControl;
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
    int ActivePopups() const;
    // The text of popup i in start order of the live ones ("+3"); empty past the live ones.
    std::string PopupText(int i) const;
    bool IsTitleShown() const { return _titleTime >= 0.0f; }
    bool IsBannerShown() const { return _bannerTime >= 0.0f; }
    Engine::Text* TitleText() const { return _title.Get(); }
    Engine::Text* SeaText() const { return _sea.Get(); }
    Engine::Text* BannerText() const { return _banner.Get(); }

    static constexpr int MaxDigits = 6;  // sign and five digits; larger numbers show their last five

    static void RegisterType();

private:
    struct Popup {
        Engine::Handle<Engine::SceneObject> Root;
        Engine::Handle<Engine::RectTransform> Rect;
        std::vector<Engine::Handle<Engine::Image>> Glyphs;
        glm::vec3 World{0.0f};  // where it happened: the popup rises from there as the camera moves
        Engine::Color Color;
        float Time = -1.0f;  // below 0: free
        uint64_t Serial = 0;
        char Text[MaxDigits + 1] = {};
    };

    void BuildPopups();
    void OnLevelStart();
    void OnLevelComplete();
    void OnLevelWin(const Assets::Config::LevelData* level);
    void OnWeightChange(int32_t weight);
    void OnGameLayerChange(int32_t layer);
    void JoinLevel();
    void LeaveLevel();
    void ShowPopup(glm::vec3 worldPoint, char sign, int32_t amount, Engine::Color color);
    // The reference-pixel position under the canvas of a world point.
    glm::vec2 CanvasPoint(glm::vec3 world) const;
    void ShowTitle();
    // The title card's and the sea's texts for the current level, shown or not.
    void WriteTitleTexts();
    // The language changed: the cards' texts are written again where they stand.
    void OnLanguageChange();
    void ShowBanner();
    void PlaySound(const std::string& name) const;
    void LoadSounds();
    float CanvasScale() const;

    NumberGlyphs _digits;
    std::vector<Popup> _popups;
    uint64_t _popupSerial = 0;
    Engine::Handle<Engine::Text> _title;
    Engine::Handle<Engine::Text> _sea;  // shown with the title while the level has a sea
    Engine::Handle<Engine::Text> _banner;
    Engine::Handle<Engine::Canvas> _canvas;
    float _titleTime = -1.0f;
    float _bannerTime = -1.0f;
    Engine::Color _titleColor;
    Engine::Color _seaColor;
    Engine::Color _bannerColor;
    glm::vec2 _bannerHome{0.0f};

    Engine::Handle<Units::Player> _player;
    Engine::Handle<GameLayerControl> _layers;
    int32_t _lastWeight = 0;
    float _lastHurtSeen = 0.0f;
    bool _joinedPlayer = false;
    bool _joinedLayers = false;
    bool _joinedWin = false;
    bool _soundsLoaded = false;
    Engine::Subscription _language;  // the game's language changes
};

}  // namespace GameLogic
