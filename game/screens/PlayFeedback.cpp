/*
 * Turns level events into cards, number popups and sounds. OnStart binds the cards, builds the
 * popup pool and joins the host's and the language manager's events for the component's life; a
 * level start then joins the current player's weight and the layer controller, and level
 * completion drops those joins again. Weight changes arrive as totals, so the last total and the
 * last hurt time are kept to work out the difference and tell a bite from a gain. Handlers only
 * start cards and popups or rewrite texts; OnFrame moves them on.
 */
#include "game/screens/PlayFeedback.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/config/ConfigManger.h"
#include "game/formatter/StringFormatter.h"
#include "game/localization/LocalizeManager.h"
#include "game/ui/AccessibilityOptions.h"
#include "game/ui/Utf16.h"
#include "game/units/GameLayerControl.h"
#include "game/units/LevelContext.h"
#include "game/units/Player.h"

namespace GameLogic {

namespace {

constexpr float kBannerSlide = 40.0f;  // reference pixels the banner rises while it shows

// The format goes through UTF-16 for the formatter and back to UTF-8 for the label: "Level {0}"
// with 4 gives "Level 4".
std::string FormatWithNumber(const std::string& format, int32_t number) {
    try {
        return Utf16::ToUtf8(StringFormatter::Format(Utf16::FromUtf8(format), number));
    } catch (const std::exception& e) {
        // A broken format in the text table shows as written rather than stopping the level.
        Engine::Log::Error("PlayFeedback: text format \"" + format + "\": " + e.what());
        return format;
    }
}

Engine::Text* ChildText(Engine::Transform& parent, std::string_view name) {
    Engine::Transform* t = parent.Find(name);
    return t ? t->GetComponent<Engine::Text>() : nullptr;
}

}  // namespace

void PlayFeedback::OnStart() {
    _titleCard.Bind(ChildText(GetTransform(), "Title"), ChildText(GetTransform(), "Sea"));
    _bannerCard.Bind(ChildText(GetTransform(), "Banner"));
    _popups.Height = PopupHeight;
    _popups.Time = PopupTime;
    _popups.Rise = PopupRise;
    std::shared_ptr<Engine::Font> font = FontAsset ? FontAsset : Engine::Font::Default();
    // A missing font or failed digit render is only logged: the pool is still built and the joins
    // below are still made, so cards and sounds go on.
    if (!font || !_popups.BuildDigits(*font))
        Engine::Log::Error("PlayFeedback: the popup digits could not be rendered");
    _popups.Build(GetTransform(), GetComponent<Engine::Canvas>(), PopupCount, OutlineColor);

    if (LevelHost* host = LevelContext::Host()) {
        _joins.Keep(host->OnLevelStart.Join(Extend::Event::MakeCallback<&PlayFeedback::OnLevelStart>(this)));
        _joins.Keep(
            host->OnLevelComplete.Join(Extend::Event::MakeCallback<&PlayFeedback::OnLevelComplete>(this)));
        _joins.Keep(host->OnLevelWin.Join(Extend::Event::MakeCallback<&PlayFeedback::OnLevelWin>(this)));
    }
    _joins.Keep(LocalizationTool::LocalizeManager::Instance()->OnLanguageChange.Join(
        Extend::Event::MakeCallback<&PlayFeedback::OnLanguageChange>(this)));
}

void PlayFeedback::OnDestroyed() {
    // The joined callbacks carry a pointer to this component, so both the level's joins and the
    // lifetime ones end here.
    LeaveLevel();
    _joins.Clear();
}

void PlayFeedback::LoadSounds() {
    if (_soundsLoaded) return;
    SoundManager* sm = SoundManager::Instance();
    if (!sm) return;
    sm->mSoundLoader().LoadAudioClip(HurtSound);
    sm->mSoundLoader().LoadAudioClip(SizeUpSound);
    sm->mSoundLoader().LoadAudioClip(WinSound);
    // Set only once a sound manager was there to load with; without one, the next level start
    // tries again.
    _soundsLoaded = true;
}

void PlayFeedback::PlaySound(const std::string& name) const {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayOneShot(name, 1);
}

void PlayFeedback::JoinLevel() {
    Units::Player* player = LevelContext::Player();
    // With a different player the old weight join belongs to another object; dropping it lets the
    // next test join the new one. The same player keeps its join, so a second start does not
    // report each change twice.
    if (player && _player.Get() != player) _weight.Reset();
    if (player && !_weight) {
        _weight =
            player->OnWeightChange.Join(Extend::Event::MakeCallback<&PlayFeedback::OnWeightChange>(this));
        _player = player;
    }
    // Baselines are taken anew at each start even when the join is kept. Otherwise the first
    // change would count from the last level's weight, or an old hurt time would pass for a new
    // bite.
    if (player) {
        _lastWeight = player->CurWeight;
        _lastHurtSeen = player->LastHurtTime();
    }
    // A level left from the options never completed: its controller is gone with its scene.
    _layers.Reset();
    const LevelUnits* container = LevelContext::Container();
    if (GameLayerControl* layers = container ? container->GameLayerCtrl.Get() : nullptr)
        _layers = layers->OnGameLayerChange.Join(
            Extend::Event::MakeCallback<&PlayFeedback::OnGameLayerChange>(this));
}

void PlayFeedback::LeaveLevel() {
    _weight.Reset();
    _player.Reset();
    _layers.Reset();
}

void PlayFeedback::OnLevelStart() {
    LoadSounds();
    JoinLevel();
    ShowTitle();
}

void PlayFeedback::OnLevelComplete() { LeaveLevel(); }

// Needs no level join, so the jingle plays whether the win is reported before or after
// OnLevelComplete.
void PlayFeedback::OnLevelWin(const Assets::Config::LevelData* /*level*/) { PlaySound(WinSound); }

void PlayFeedback::OnWeightChange(int32_t weight) {
    Units::Player* player = _player.Get();
    if (!player) return;
    const int32_t before = _lastWeight;
    // Stored before either branch returns, so the next change is measured from this weight: 20 to
    // 23 shows +3, then 23 to 18 with a new hurt time shows -5.
    _lastWeight = weight;
    // A bite is the only way down, and it stamps the player's hurt time.
    if (player->LastHurtTime() != _lastHurtSeen) {
        _lastHurtSeen = player->LastHurtTime();
        PlaySound(HurtSound);
        // A bite that takes no weight still plays its sound but shows no number.
        if (before > weight) _popups.Show(player->Trans().Position(), '-', before - weight, LossColor);
        return;
    }
    if (weight > before) {
        const Engine::Transform* mouth = player->MouthPos.Get();
        _popups.Show(mouth ? mouth->Position() : player->Trans().Position(), '+', weight - before, GainColor);
    }
}

void PlayFeedback::OnGameLayerChange(int32_t /*layer*/) {
    ShowBanner();
    PlaySound(SizeUpSound);
}

void PlayFeedback::ShowTitle() {
    const Assets::Config::LevelData* level = LevelContext::CurLevelData();
    if (!_titleCard.Text() || !level) return;
    WriteTitleTexts();
    // WriteTitleTexts leaves the sea text as it was when the level has no sea row, so the flag
    // tells the card whether that text belongs to this show.
    _titleCard.Show(TitleTime, ConfigManger::Instance().SeaOfLevel(level->ID) != nullptr);
}

void PlayFeedback::WriteTitleTexts() {
    const Assets::Config::LevelData* level = LevelContext::CurLevelData();
    if (!level) return;
    if (Engine::Text* title = _titleCard.Text())
        title->SetText(FormatWithNumber(ConfigManger::Instance().GetTextContent(TitleTextID),
                                        static_cast<int32_t>(level->ID)));
    const Assets::Config::SeaData* seaRow = ConfigManger::Instance().SeaOfLevel(level->ID);
    if (Engine::Text* sea = _titleCard.Companion(); sea && seaRow)
        sea->SetText(ConfigManger::Instance().GetTextContent(seaRow->NameTextID));
}

void PlayFeedback::OnLanguageChange() {
    // A hidden title needs nothing: ShowTitle writes its texts before each show.
    if (IsTitleShown()) WriteTitleTexts();
    // The banner's text is set once, at its first show: set anew now, or at that show.
    if (Engine::Text* banner = _bannerCard.Text())
        banner->SetText(IsBannerShown() ? ConfigManger::Instance().GetTextContent(BannerTextID)
                                        : std::string());
}

// An empty text is the sign to fetch the words; OnLanguageChange empties a hidden banner to bring
// that about.
void PlayFeedback::ShowBanner() {
    Engine::Text* banner = _bannerCard.Text();
    if (!banner) return;
    // The same text every time: set once, so the banner renders it once.
    if (banner->GetText().empty()) banner->SetText(ConfigManger::Instance().GetTextContent(BannerTextID));
    _bannerCard.Show(BannerTime);
}

void PlayFeedback::OnFrame() {
    // Cards and popups without movement for a player who asked for less (they still fade).
    const bool still = AccessibilityOptions::Instance().ReduceMotion();
    const float dt = Engine::Time::DeltaTime();
    _popups.Tick(dt, still);
    // The title passes no slide and stays in place; only the banner rises.
    _titleCard.Tick(dt, 0.0f, still);
    _bannerCard.Tick(dt, kBannerSlide, still);
}

void PlayFeedback::RegisterType() {
    Engine::TypeRegistry::Register<PlayFeedback, Engine::Component>("GameLogic.PlayFeedback")
        .Field("Font", &PlayFeedback::FontAsset)
        .Field("PopupCount", &PlayFeedback::PopupCount)
        .Field("PopupHeight", &PlayFeedback::PopupHeight)
        .Field("PopupTime", &PlayFeedback::PopupTime)
        .Field("PopupRise", &PlayFeedback::PopupRise)
        .Field("GainColor", &PlayFeedback::GainColor)
        .Field("LossColor", &PlayFeedback::LossColor)
        .Field("OutlineColor", &PlayFeedback::OutlineColor)
        .Field("TitleTextID", &PlayFeedback::TitleTextID)
        .Field("BannerTextID", &PlayFeedback::BannerTextID)
        .Field("TitleTime", &PlayFeedback::TitleTime)
        .Field("BannerTime", &PlayFeedback::BannerTime)
        .Field("HurtSound", &PlayFeedback::HurtSound)
        .Field("SizeUpSound", &PlayFeedback::SizeUpSound)
        .Field("WinSound", &PlayFeedback::WinSound);
}

}  // namespace GameLogic
