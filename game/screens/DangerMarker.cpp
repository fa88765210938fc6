/*
 * Hands a pool of sprite renderers, built once in OnStart, to the heavier creatures in view on
 * each late frame of a running level. The level and weight events place nothing; they keep the
 * player, its weight and _playing up to date for OnLateFrame. Marks are used from the front, so
 * those at index _shown and above are disabled.
 */
#include "game/screens/DangerMarker.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ui/AccessibilityOptions.h"
#include "game/units/Enemy.h"
#include "game/units/LevelContext.h"
#include "game/units/Player.h"
#include "game/units/SightCover.h"
#include "game/units/UnitModel.h"

namespace GameLogic {

namespace {
// A creature faded below this (leaving the player's growth layer) no longer counts as there.
constexpr float kMinShownAlpha = 0.3f;

// The first live renderer speaks for the whole model; with no model or no live renderer the
// creature counts as opaque and can still be marked.
float ModelAlpha(const Units::Unit& unit) {
    const Units::UnitModel* model = unit.Renderer.Get();
    if (!model) return 1.0f;
    for (const auto& h : model->SpriteArr)
        if (const Engine::SpriteRenderer* s = h.Get()) return s->Color.A;
    return 1.0f;
}
}  // namespace

void DangerMarker::OnStart() {
    // A negative count would turn into a huge size_t in reserve; 0 leaves no marks.
    const int count = std::max(0, MarkCount);
    _marks.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Engine::SceneObject* o = Engine::SceneObject::Create("Mark" + std::to_string(i), &GetTransform());
        auto* r = o->AddComponent<Engine::SpriteRenderer>();
        r->SortingOrder = SortingOrder;
        r->SetEnabled(false);
        _marks.emplace_back(r);
    }
    ApplyLook(AccessibilityOptions::Instance().HighContrastDanger());
    if (LevelHost* host = LevelContext::Host()) {
        _level.Keep(host->OnLevelStart.Join(Extend::Event::MakeCallback<&DangerMarker::OnLevelStart>(this)));
        _level.Keep(
            host->OnLevelComplete.Join(Extend::Event::MakeCallback<&DangerMarker::OnLevelComplete>(this)));
    }
}

void DangerMarker::OnDestroyed() {
    LeavePlayer();
    _level.Clear();
}

void DangerMarker::OnLevelStart() {
    Units::Player* player = LevelContext::Player();
    if (!player) return;
    // The join below is made only while _weight is empty, so another player's must be dropped
    // first; a restart with the same player keeps its join and hears each change once.
    if (_weight && _player.Get() != player) LeavePlayer();
    if (!_weight) {
        _weight =
            player->OnWeightChange.Join(Extend::Event::MakeCallback<&DangerMarker::OnWeightChange>(this));
        _player = player;
    }
    _playerWeight = player->CurWeight;
    _playing = true;
}

void DangerMarker::OnLevelComplete() {
    LeavePlayer();
    _playing = false;
    HideFrom(0);
}

void DangerMarker::LeavePlayer() {
    _weight.Reset();
    _player.Reset();
}

void DangerMarker::OnWeightChange(int32_t weight) { _playerWeight = weight; }

void DangerMarker::HideFrom(int first) {
    for (int i = first; i < _shown; ++i)
        if (Engine::SpriteRenderer* r = _marks[static_cast<size_t>(i)].Get()) r->SetEnabled(false);
    _shown = std::min(_shown, first);
}

void DangerMarker::ApplyLook(bool highContrast) {
    // Without a contrast sprite the standard look stays, whatever the option says; the check in
    // OnLateFrame allows for this, or it would reapply the look every frame.
    _highContrast = highContrast && ContrastSprite;
    const std::shared_ptr<Engine::Sprite>& sprite = _highContrast ? ContrastSprite : MarkSprite;
    for (const auto& h : _marks)
        if (Engine::SpriteRenderer* r = h.Get()) {
            r->SetSprite(sprite);
            r->SetColor(LookColor());
        }
}

void DangerMarker::OnLateFrame() {
    // The option changes only while the options are open; the next frame shows it.
    if (const bool contrast = AccessibilityOptions::Instance().HighContrastDanger();
        contrast != _highContrast && (!contrast || ContrastSprite))
        ApplyLook(contrast);
    // Back at the menu (a level set up but not started) nothing is marked.
    if (!_playing || !LevelContext::IsLvInited()) return HideFrom(0);
    const LevelUnits* container = LevelContext::Container();
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!container || !camera) return HideFrom(0);
    const Engine::Rect view = camera->ViewRect();
    const Engine::Sprite* look = (_highContrast ? ContrastSprite : MarkSprite).get();
    const float pixelsPerUnit = look ? look->PixelsPerUnit() : 100.0f;
    // World width of the sprite at scale 1: 256 pixels at 100 per unit make 2.56. The floor of one
    // pixel keeps a zero width from becoming the divisor below.
    const float spriteSize = look ? std::max(1.0f, look->PixelSize().x) / pixelsPerUnit : 1.0f;
    const Engine::Color& color = LookColor();

    int used = 0;
    for (const auto& h : container->Units) {
        // With the pool used up, creatures later in the container go unmarked, however near they
        // are.
        if (used >= static_cast<int>(_marks.size())) break;
        const Units::Enemy* enemy = h.Get();
        // Equal weight is not marked: at a player weight of 50, a creature of 50 is skipped and
        // one of 51 gets a ring.
        if (!enemy || !enemy->CanBeEat() || enemy->Weight <= _playerWeight) continue;
        if (!enemy->GetSceneObject().ActiveInHierarchy()) continue;
        const float alpha = ModelAlpha(*enemy);
        if (alpha < kMinShownAlpha) continue;
        const glm::vec3 p = enemy->Trans().Position();
        if (Units::SightCover::Hides(glm::vec2(p))) continue;  // lurking in ink: not seen, not marked
        const float radius = enemy->Radius();
        if (p.x + radius < view.XMin() || p.x - radius > view.XMax() || p.y + radius < view.YMin() ||
            p.y - radius > view.YMax())
            continue;
        Engine::SpriteRenderer* mark = _marks[static_cast<size_t>(used)].Get();
        if (!mark) continue;
        Engine::Transform& t = mark->GetTransform();
        t.SetPosition({p.x, p.y, 0.0f});
        // With factor 2.5, radius 0.5 and a sprite 2.56 wide, the ring is 1.25 across and s about
        // 0.49.
        const float s = SizeFactor * radius / spriteSize;
        t.SetLocalScale({s, s, 1.0f});
        // Starts from the look's colour each time, so fades don't build up: 0.9 at model alpha 0.5
        // gives 0.45.
        mark->Color = color.WithAlpha(color.A * std::min(1.0f, alpha));
        if (!mark->Enabled()) mark->SetEnabled(true);
        ++used;
    }
    // If 5 marks showed last frame and 3 are used now, marks 3 and 4 go off. HideFrom can only
    // lower _shown, so a rise is stored by the next line.
    HideFrom(used);
    _shown = used;
}

void DangerMarker::RegisterType() {
    Engine::TypeRegistry::Register<DangerMarker, Engine::Component>("GameLogic.DangerMarker")
        .Field("Sprite", &DangerMarker::MarkSprite)
        .Field("MarkColor", &DangerMarker::MarkColor)
        .Field("ContrastSprite", &DangerMarker::ContrastSprite)
        .Field("ContrastColor", &DangerMarker::ContrastColor)
        .Field("MarkCount", &DangerMarker::MarkCount)
        .Field("SortingOrder", &DangerMarker::SortingOrder)
        .Field("SizeFactor", &DangerMarker::SizeFactor);
}

}  // namespace GameLogic
