#pragma once
// The first sight of each creature power: a one-line card low on the screen ("Puffers swell when
// you come close...") with a short sting, the first time a creature uses that power where the
// player can see it. Each card shows once per player: the powers already introduced are kept in
// the stored setting "PowerHints" (one bit per EPower), written when a level starts or ends (and
// when the view goes), not in the middle of play.
//
// It lives on a screen canvas of the start scene beside PlayFeedback, with a text child "Hint";
// the texts come from the localization table, FirstTextID for EPower 0 and the next ids for the
// others. Powers met while no level plays (the menu's creatures) show nothing.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/core/Enums.h"

namespace Engine {
class Text;
}

namespace GameLogic {

class PowerHint : public Engine::Component {
public:
    static constexpr std::string_view SettingsKey = "PowerHints";

    int32_t FirstTextID = 41;
    float ShowTime = 4.0f;
    std::string Sound = "power";

    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void OnApplicationPause(bool paused) override;

    bool IsShown() const { return _time >= 0.0f; }
    // The power whose card shows; meaningful while IsShown.
    EPower ShownPower() const { return _shown; }
    // Whether the player has been told of `power` (stored or in this run).
    bool WasIntroduced(EPower power) const { return (_seen & Bit(power)) != 0; }
    Engine::Text* HintText() const { return _text.Get(); }

    // The stored bits, read again (a test's fresh settings).
    void Reload();
    void OnPowerMet(int32_t power);

    static void RegisterType();

private:
    static int32_t Bit(EPower power) { return 1 << static_cast<int32_t>(power); }
    void OnLevelStart();
    void OnLevelComplete();
    void Store();
    void OnLanguageChange();

    // The powers met, the level's start and end and the game's language changes.
    Engine::Subscriptions _joins;
    Engine::Handle<Engine::Text> _text;
    Engine::Color _color;
    float _time = -1.0f;
    EPower _shown = EPower::Swell;
    int32_t _seen = 0;
    int32_t _stored = 0;
    bool _soundLoaded = false;
};

}  // namespace GameLogic
