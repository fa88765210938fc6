/*
 * Introduces each power once, with a text card and a sound the first time it is met in play. _seen
 * holds the powers introduced so far and _stored the value last read from or written to the
 * settings; OnPowerMet changes only _seen, and Store carries it over at level start and end, on
 * pause and on destruction. _time is the card's age, negative while none shows, and OnFrame fades
 * the card by it.
 */
#include "game/screens/PowerHint.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/config/ConfigManger.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/localization/LocalizeManager.h"
#include "game/units/LevelContext.h"

namespace GameLogic {

namespace {
constexpr float kFadeIn = 0.3f;
constexpr float kFadeOut = 0.6f;
// The low PowerCount bits: four powers would give 15, binary 1111.
constexpr int32_t kAllPowers = (1 << PowerCount) - 1;
}  // namespace

void PowerHint::OnStart() {
    if (Engine::Transform* t = GetTransform().Find("Hint")) _text = t->GetComponent<Engine::Text>();
    if (Engine::Text* t = _text.Get()) {
        // Taken before any fade touches it; OnFrame scales this alpha, so a half-clear colour
        // never fades in beyond half.
        _color = t->GetColor();
        t->SetEnabled(false);
    }
    Reload();
    _joins.Keep(
        Extend::Event::MessageCenter::Join(Extend::Event::MessageID::UI_GAME_POWER_MET,
                                           Extend::Event::MakeCallback<&PowerHint::OnPowerMet>(this)));
    if (LevelHost* host = LevelContext::Host()) {
        _joins.Keep(host->OnLevelStart.Join(Extend::Event::MakeCallback<&PowerHint::OnLevelStart>(this)));
        _joins.Keep(
            host->OnLevelComplete.Join(Extend::Event::MakeCallback<&PowerHint::OnLevelComplete>(this)));
    }
    _joins.Keep(LocalizationTool::LocalizeManager::Instance()->OnLanguageChange.Join(
        Extend::Event::MakeCallback<&PowerHint::OnLanguageChange>(this)));
}

void PowerHint::OnLanguageChange() {
    if (!IsShown()) return;
    if (Engine::Text* t = _text.Get())
        t->SetText(ConfigManger::Instance().GetTextContent(FirstTextID + static_cast<int32_t>(_shown)));
}

void PowerHint::OnDestroyed() {
    Store();
    _joins.Clear();
}

void PowerHint::OnApplicationPause(bool paused) {
    if (paused) Store();
}

void PowerHint::Reload() {
    // Bits of powers this game does not have (a newer version's, or a hand edit) are kept as
    // they are, but only ours count.
    _stored = Engine::Settings::GetInt(SettingsKey, 0);
    _seen = _stored & kAllPowers;
}

void PowerHint::Store() {
    // With four powers, a stored 33 and a seen 3 give 32 | 3 = 35: the foreign bit 32 survives.
    const int32_t value = (_stored & ~kAllPowers) | _seen;
    if (value == _stored) return;
    Engine::Settings::SetInt(SettingsKey, value);
    _stored = value;
}

void PowerHint::OnLevelStart() {
    Store();
    // The card gets room for its longest text now: it shows in play.
    if (Engine::Text* t = _text.Get()) {
        size_t longest = 0;
        for (int32_t power = 0; power < PowerCount; ++power)
            longest = std::max(longest, ConfigManger::Instance().GetTextContent(FirstTextID + power).size());
        t->ReserveText(longest);
    }
    if (!_soundLoaded)
        if (SoundManager* sm = SoundManager::Instance()) {
            sm->mSoundLoader().LoadAudioClip(Sound);
            _soundLoaded = true;
        }
}

void PowerHint::OnLevelComplete() {
    Store();
    // The seen bit stays, so a card cut short here does not come back.
    _time = -1.0f;
    if (Engine::Text* t = _text.Get()) t->SetEnabled(false);
}

void PowerHint::OnPowerMet(int32_t power) {
    // A power met outside a started level is not marked as seen, so its card can still come later.
    // The range test must come before the cast and the bit.
    if (power < 0 || power >= PowerCount || !LevelContext::IsLvStart()) return;
    const auto p = static_cast<EPower>(power);
    if (WasIntroduced(p)) return;
    _seen |= Bit(p);
    // A new power takes over a card still showing, from age 0.
    _shown = p;
    _time = 0.0f;
    if (Engine::Text* t = _text.Get()) {
        t->SetText(ConfigManger::Instance().GetTextContent(FirstTextID + power));
        // Made clear before it is enabled, or it could flash at full strength until OnFrame sets
        // the fade.
        t->SetColor(_color.WithAlpha(0.0f));
        t->SetEnabled(true);
    }
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayOneShot(Sound, 1);
}

void PowerHint::OnFrame() {
    if (_time < 0.0f) return;
    // Held play (options, a zoom) holds the card too.
    if (LevelContext::IsPlaying()) _time += Engine::Time::DeltaTime();
    Engine::Text* t = _text.Get();
    if (_time >= ShowTime) {
        _time = -1.0f;
        if (t) t->SetEnabled(false);
        return;
    }
    if (!t) return;
    float a = 1.0f;
    if (_time < kFadeIn) a = _time / kFadeIn;
    // With a ShowTime of 4, age 3.7 gives 0.3 / 0.6 = 0.5.
    if (_time > ShowTime - kFadeOut) a = std::max(0.0f, (ShowTime - _time) / kFadeOut);
    t->SetColor(_color.WithAlpha(_color.A * a));
}

void PowerHint::RegisterType() {
    Engine::TypeRegistry::Register<PowerHint, Engine::Component>("GameLogic.PowerHint")
        .Field("FirstTextID", &PowerHint::FirstTextID)
        .Field("ShowTime", &PowerHint::ShowTime)
        .Field("Sound", &PowerHint::Sound);
}

}  // namespace GameLogic
