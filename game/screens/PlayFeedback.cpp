#include "game/screens/PlayFeedback.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/config/ConfigManger.h"
#include "game/flow/LevelManager.h"
#include "game/formatter/StringFormatter.h"
#include "game/localization/LocalizeManager.h"
#include "game/ui/AccessibilityOptions.h"
#include "game/ui/Utf16.h"
#include "game/units/GameLayerControl.h"
#include "game/units/LevelContext.h"
#include "game/units/Player.h"

namespace GameLogic {

namespace {

constexpr float kFadeIn = 0.25f;
constexpr float kFadeOut = 0.5f;
constexpr float kBannerSlide = 40.0f;  // reference pixels the banner rises while it shows

// Opacity of a card shown for `total` seconds, `t` seconds in.
float CardAlpha(float t, float total) {
    if (t < kFadeIn) return t / kFadeIn;
    if (t > total - kFadeOut) return std::max(0.0f, (total - t) / kFadeOut);
    return 1.0f;
}

// The popup's size over its life: a quick pop past full size, then settled; for a player who asked
// for less motion, full size from the start.
float PopScale(float t) {
    if (AccessibilityOptions::Instance().ReduceMotion()) return 1.0f;
    if (t < 0.1f) return 0.5f + 6.5f * t;              // 0.5 → 1.15
    if (t < 0.22f) return 1.15f - 1.25f * (t - 0.1f);  // → 1.0
    return 1.0f;
}

std::string FormatWithNumber(const std::string& format, int32_t number) {
    try {
        return Utf16::ToUtf8(StringFormatter::Format(Utf16::FromUtf8(format), number));
    } catch (const std::exception& e) {
        // A broken format in the text table shows as written rather than stopping the level.
        Engine::Log::Error("PlayFeedback: text format \"" + format + "\": " + e.what());
        return format;
    }
}

}  // namespace

void PlayFeedback::OnStart() {
    _canvas = GetComponent<Engine::Canvas>();
    if (Engine::Transform* t = GetTransform().Find("Title")) _title = t->GetComponent<Engine::Text>();
    if (Engine::Transform* t = GetTransform().Find("Banner")) _banner = t->GetComponent<Engine::Text>();
    if (Engine::Transform* t = GetTransform().Find("Sea")) _sea = t->GetComponent<Engine::Text>();
    if (Engine::Text* t = _title.Get()) _titleColor = t->GetColor(), t->SetEnabled(false);
    if (Engine::Text* t = _sea.Get()) _seaColor = t->GetColor(), t->SetEnabled(false);
    if (Engine::Text* t = _banner.Get()) {
        _bannerColor = t->GetColor();
        t->SetEnabled(false);
        if (auto* r = dynamic_cast<Engine::RectTransform*>(&t->GetTransform()))
            _bannerHome = r->AnchoredPosition();
    }
    std::shared_ptr<Engine::Font> font = FontAsset ? FontAsset : Engine::Font::Default();
    if (!font || !_digits.Build(*font, std::max(8, static_cast<int>(std::lround(PopupHeight)))))
        Engine::Log::Error("PlayFeedback: the popup digits could not be rendered");
    BuildPopups();

    if (LevelHost* host = LevelContext::Host()) {
        host->OnLevelStart.Add(Extend::Event::MakeCallback<&PlayFeedback::OnLevelStart>(this));
        host->OnLevelComplete.Add(Extend::Event::MakeCallback<&PlayFeedback::OnLevelComplete>(this));
    }
    if (auto* lm = dynamic_cast<LevelManager*>(LevelContext::Host())) {
        lm->OnLevelWin.Add(Extend::Event::MakeCallback<&PlayFeedback::OnLevelWin>(this));
        _joinedWin = true;
    }
    _language = LocalizationTool::LocalizeManager::Instance()->OnLanguageChange.Join(
        Extend::Event::MakeCallback<&PlayFeedback::OnLanguageChange>(this));
}

void PlayFeedback::OnDestroyed() {
    LeaveLevel();
    if (LevelHost* host = LevelContext::Host()) {
        host->OnLevelStart.Remove(Extend::Event::MakeCallback<&PlayFeedback::OnLevelStart>(this));
        host->OnLevelComplete.Remove(Extend::Event::MakeCallback<&PlayFeedback::OnLevelComplete>(this));
    }
    if (_joinedWin)
        if (auto* lm = dynamic_cast<LevelManager*>(LevelContext::Host()))
            lm->OnLevelWin.Remove(Extend::Event::MakeCallback<&PlayFeedback::OnLevelWin>(this));
    _language.Reset();
}

void PlayFeedback::BuildPopups() {
    const int count = std::max(0, PopupCount);
    _popups.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Popup& p = _popups[static_cast<size_t>(i)];
        Engine::SceneObject* root = Engine::SceneObject::Create("Popup" + std::to_string(i), &GetTransform(),
                                                                std::make_unique<Engine::RectTransform>());
        auto* rect = static_cast<Engine::RectTransform*>(&root->GetTransform());
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({0.0f, 0.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        p.Root = root;
        p.Rect = rect;
        p.Glyphs.reserve(MaxDigits);
        for (int g = 0; g < MaxDigits; ++g) {
            Engine::SceneObject* o = Engine::SceneObject::Create("Glyph" + std::to_string(g), rect,
                                                                 std::make_unique<Engine::RectTransform>());
            auto* image = o->AddComponent<Engine::Image>();
            image->SetRaycastTarget(false);
            auto* outline = o->AddComponent<Engine::Outline>();
            outline->EffectColor = OutlineColor;
            outline->EffectDistance = {3.0f, -3.0f};
            p.Glyphs.emplace_back(image);
        }
        root->SetActive(false);
    }
}

glm::vec2 PlayFeedback::CanvasPoint(glm::vec3 world) const {
    const Engine::Camera* camera = Engine::Camera::Main();
    const glm::vec2 screen = camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(0.0f);
    return screen / CanvasScale() + glm::vec2(0.0f, PopupHeight * 0.6f);
}

float PlayFeedback::CanvasScale() const {
    const Engine::Canvas* canvas = _canvas.Get();
    return canvas ? std::max(1e-3f, canvas->CurrentScale()) : 1.0f;
}

void PlayFeedback::LoadSounds() {
    if (_soundsLoaded) return;
    SoundManager* sm = SoundManager::Instance();
    if (!sm) return;
    sm->mSoundLoader().LoadAudioClip(HurtSound);
    sm->mSoundLoader().LoadAudioClip(SizeUpSound);
    sm->mSoundLoader().LoadAudioClip(WinSound);
    _soundsLoaded = true;
}

void PlayFeedback::PlaySound(const std::string& name) const {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayOneShot(name, 1);
}

void PlayFeedback::JoinLevel() {
    Units::Player* player = LevelContext::Player();
    if (player && _player.Get() != player) {
        if (Units::Player* old = _player.Get(); old && _joinedPlayer)
            old->OnWeightChange.Remove(Extend::Event::MakeCallback<&PlayFeedback::OnWeightChange>(this));
        _joinedPlayer = false;
    }
    if (player && !_joinedPlayer) {
        player->OnWeightChange.Add(Extend::Event::MakeCallback<&PlayFeedback::OnWeightChange>(this));
        _player = player;
        _joinedPlayer = true;
    }
    if (player) {
        _lastWeight = player->CurWeight;
        _lastHurtSeen = player->LastHurtTime();
    }
    // A level left from the options never completed: its controller is gone with its scene.
    if (_joinedLayers)
        if (GameLayerControl* old = _layers.Get())
            old->OnGameLayerChange.Remove(
                Extend::Event::MakeCallback<&PlayFeedback::OnGameLayerChange>(this));
    _joinedLayers = false;
    const LevelUnits* container = LevelContext::Container();
    if (GameLayerControl* layers = container ? container->GameLayerCtrl.Get() : nullptr) {
        layers->OnGameLayerChange.Add(Extend::Event::MakeCallback<&PlayFeedback::OnGameLayerChange>(this));
        _layers = layers;
        _joinedLayers = true;
    }
}

void PlayFeedback::LeaveLevel() {
    if (_joinedPlayer)
        if (Units::Player* p = _player.Get())
            p->OnWeightChange.Remove(Extend::Event::MakeCallback<&PlayFeedback::OnWeightChange>(this));
    _joinedPlayer = false;
    _player.Reset();
    if (_joinedLayers)
        if (GameLayerControl* l = _layers.Get())
            l->OnGameLayerChange.Remove(Extend::Event::MakeCallback<&PlayFeedback::OnGameLayerChange>(this));
    _joinedLayers = false;
    _layers.Reset();
}

void PlayFeedback::OnLevelStart() {
    LoadSounds();
    JoinLevel();
    ShowTitle();
}

void PlayFeedback::OnLevelComplete() { LeaveLevel(); }

void PlayFeedback::OnLevelWin(const Assets::Config::LevelData* /*level*/) { PlaySound(WinSound); }

void PlayFeedback::OnWeightChange(int32_t weight) {
    Units::Player* player = _player.Get();
    if (!player) return;
    const int32_t before = _lastWeight;
    _lastWeight = weight;
    // A bite is the only way down, and it stamps the player's hurt time.
    if (player->LastHurtTime() != _lastHurtSeen) {
        _lastHurtSeen = player->LastHurtTime();
        PlaySound(HurtSound);
        if (before > weight) ShowPopup(player->Trans().Position(), '-', before - weight, LossColor);
        return;
    }
    if (weight > before) {
        const Engine::Transform* mouth = player->MouthPos.Get();
        ShowPopup(mouth ? mouth->Position() : player->Trans().Position(), '+', weight - before, GainColor);
    }
}

void PlayFeedback::OnGameLayerChange(int32_t /*layer*/) {
    ShowBanner();
    PlaySound(SizeUpSound);
}

void PlayFeedback::ShowTitle() {
    Engine::Text* title = _title.Get();
    const Assets::Config::LevelData* level = LevelContext::CurLevelData();
    if (!title || !level) return;
    WriteTitleTexts();
    title->SetColor(_titleColor.WithAlpha(0.0f));
    title->SetEnabled(true);
    _titleTime = 0.0f;
    Engine::Text* sea = _sea.Get();
    if (!sea) return;
    const Assets::Config::SeaData* seaRow = ConfigManger::Instance().SeaOfLevel(level->ID);
    sea->SetEnabled(seaRow != nullptr);
    if (seaRow) sea->SetColor(_seaColor.WithAlpha(0.0f));
}

void PlayFeedback::WriteTitleTexts() {
    const Assets::Config::LevelData* level = LevelContext::CurLevelData();
    if (!level) return;
    if (Engine::Text* title = _title.Get())
        title->SetText(FormatWithNumber(ConfigManger::Instance().GetTextContent(TitleTextID),
                                        static_cast<int32_t>(level->ID)));
    const Assets::Config::SeaData* seaRow = ConfigManger::Instance().SeaOfLevel(level->ID);
    if (Engine::Text* sea = _sea.Get(); sea && seaRow)
        sea->SetText(ConfigManger::Instance().GetTextContent(seaRow->NameTextID));
}

void PlayFeedback::OnLanguageChange() {
    if (IsTitleShown()) WriteTitleTexts();
    // The banner's text is set once, at its first show: set anew now, or at that show.
    if (Engine::Text* banner = _banner.Get())
        banner->SetText(IsBannerShown() ? ConfigManger::Instance().GetTextContent(BannerTextID)
                                        : std::string());
}

void PlayFeedback::ShowBanner() {
    Engine::Text* banner = _banner.Get();
    if (!banner) return;
    // The same text every time: set once, so the banner renders it once.
    if (banner->GetText().empty()) banner->SetText(ConfigManger::Instance().GetTextContent(BannerTextID));
    banner->SetColor(_bannerColor.WithAlpha(0.0f));
    banner->SetEnabled(true);
    _bannerTime = 0.0f;
}

void PlayFeedback::ShowPopup(glm::vec3 worldPoint, char sign, int32_t amount, Engine::Color color) {
    if (_popups.empty() || !_digits.IsBuilt()) return;
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    // A free popup, else the oldest.
    Popup* slot = &_popups.front();
    for (Popup& p : _popups) {
        if (p.Time < 0.0f) {
            slot = &p;
            break;
        }
        if (p.Serial < slot->Serial) slot = &p;
    }
    // The text, right to left: at most MaxDigits - 1 digits after the sign.
    char digits[MaxDigits] = {};
    int n = 0;
    uint32_t v = static_cast<uint32_t>(std::max(0, amount));
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 && n < MaxDigits - 1);
    slot->Text[0] = sign;
    for (int i = 0; i < n; ++i) slot->Text[1 + i] = digits[n - 1 - i];
    slot->Text[n + 1] = '\0';

    const float glyphScale = PopupHeight / static_cast<float>(std::max(1, _digits.Height()));
    float width = 0.0f;
    for (int i = 0; i <= n; ++i)
        if (const auto& s = _digits.Glyph(slot->Text[i])) width += s->PixelSize().x * glyphScale;
    float x = -width * 0.5f;
    for (int g = 0; g < MaxDigits; ++g) {
        Engine::Image* image = slot->Glyphs[static_cast<size_t>(g)].Get();
        if (!image) continue;
        const std::shared_ptr<Engine::Sprite>& sprite = g <= n ? _digits.Glyph(slot->Text[g]) : nullptr;
        if (!sprite) {
            image->SetEnabled(false);
            continue;
        }
        const float w = sprite->PixelSize().x * glyphScale;
        if (auto* r = dynamic_cast<Engine::RectTransform*>(&image->GetTransform())) {
            r->SetSizeDelta({w, PopupHeight});
            r->SetAnchoredPosition({x + w * 0.5f, 0.0f});
        }
        if (image->GetSprite() != sprite) image->SetSprite(sprite);
        image->SetColor(color);
        image->SetEnabled(true);
        x += w;
    }
    slot->World = worldPoint;
    slot->Color = color;
    slot->Time = 0.0f;
    slot->Serial = ++_popupSerial;
    if (Engine::RectTransform* r = slot->Rect.Get()) {
        r->SetAnchoredPosition(CanvasPoint(worldPoint));
        // The digits are text too: the player's text size scales them.
        const float s = PopScale(0.0f) * Engine::Text::SizeScale();
        r->SetLocalScale({s, s, 1.0f});
    }
    if (Engine::SceneObject* root = slot->Root.Get(); root && !root->ActiveSelf()) root->SetActive(true);
}

void PlayFeedback::OnFrame() {
    // Cards and popups without movement for a player who asked for less (they still fade).
    const bool still = AccessibilityOptions::Instance().ReduceMotion();
    const float dt = Engine::Time::DeltaTime();
    for (Popup& p : _popups) {
        if (p.Time < 0.0f) continue;
        p.Time += dt;
        const float t = std::min(1.0f, p.Time / std::max(0.05f, PopupTime));
        if (t >= 1.0f) {
            p.Time = -1.0f;
            if (Engine::SceneObject* root = p.Root.Get()) root->SetActive(false);
            continue;
        }
        // With less motion the popup fades where it appeared.
        const float rise = still ? 0.0f : PopupRise * (1.0f - (1.0f - t) * (1.0f - t));
        const float alpha = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
        if (Engine::RectTransform* r = p.Rect.Get()) {
            r->SetAnchoredPosition(CanvasPoint(p.World) + glm::vec2(0.0f, rise));
            const float s = PopScale(p.Time) * Engine::Text::SizeScale();
            r->SetLocalScale({s, s, 1.0f});
        }
        for (const auto& h : p.Glyphs)
            if (Engine::Image* image = h.Get()) image->SetColor(p.Color.WithAlpha(p.Color.A * alpha));
    }
    if (_titleTime >= 0.0f) {
        _titleTime += dt;
        Engine::Text* sea = _sea.Get();
        if (Engine::Text* title = _title.Get()) {
            if (_titleTime >= TitleTime) {
                title->SetEnabled(false);
                if (sea) sea->SetEnabled(false);
                _titleTime = -1.0f;
            } else {
                const float alpha = CardAlpha(_titleTime, TitleTime);
                title->SetColor(_titleColor.WithAlpha(_titleColor.A * alpha));
                if (sea && sea->Enabled()) sea->SetColor(_seaColor.WithAlpha(_seaColor.A * alpha));
            }
        } else {
            _titleTime = -1.0f;
        }
    }
    if (_bannerTime >= 0.0f) {
        _bannerTime += dt;
        if (Engine::Text* banner = _banner.Get()) {
            if (_bannerTime >= BannerTime) {
                banner->SetEnabled(false);
                _bannerTime = -1.0f;
            } else {
                banner->SetColor(_bannerColor.WithAlpha(_bannerColor.A * CardAlpha(_bannerTime, BannerTime)));
                if (auto* r = dynamic_cast<Engine::RectTransform*>(&banner->GetTransform()))
                    r->SetAnchoredPosition(
                        _bannerHome +
                        glm::vec2(0.0f, still ? 0.0f : kBannerSlide * _bannerTime / BannerTime));
            }
        } else {
            _bannerTime = -1.0f;
        }
    }
}

int PlayFeedback::ActivePopups() const {
    return static_cast<int>(
        std::count_if(_popups.begin(), _popups.end(), [](const Popup& p) { return p.Time >= 0.0f; }));
}

std::string PlayFeedback::PopupText(int i) const {
    std::vector<const Popup*> live;
    for (const Popup& p : _popups)
        if (p.Time >= 0.0f) live.push_back(&p);
    std::sort(live.begin(), live.end(), [](const Popup* a, const Popup* b) { return a->Serial < b->Serial; });
    return i >= 0 && static_cast<size_t>(i) < live.size() ? std::string(live[static_cast<size_t>(i)]->Text)
                                                          : std::string();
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
