#include "game/main/AutoPlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Const.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelContainer.h"
#include "game/ui/UIManager.h"
#include "game/units/Enemy.h"
#include "game/units/GameLayerControl.h"
#include "game/units/Player.h"
#include "game/units/PlayerEatDetector.h"
#include "game/units/SightCover.h"

namespace GameLogic {

namespace {

constexpr std::string_view kMenuUI = "MenuUI";
constexpr std::string_view kLoadingUI = "LoadingUI";
constexpr std::string_view kGameWinUI = "GameWinUI";

// Steering weights: the target pulls with 1; a predator at the edge of contact pushes with
// kPredatorPush, fading to nothing at the danger radius.
constexpr float kPredatorPush = 3.0f;
// Danger radius and wall margin as shares of the camera's half-height: both grow with the view.
constexpr float kDangerShare = 0.45f;
constexpr float kWallShare = 0.12f;
// Breaking out of a stall, the danger radius shrinks to this share of its usual size.
constexpr float kBreakOutDanger = 0.25f;
// A wander point this close counts as reached.
constexpr float kWanderReach = 1.0f;

glm::vec2 Normalized(glm::vec2 v) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : glm::vec2(0.0f);
}

// What a player can see of a creature: it is on screen, alive, not being swallowed and not faded
// out to the hidden layer.
// Some of the creature lies in the rectangle.
bool Touches(const Units::Enemy& enemy, const Engine::Rect& rect) {
    const glm::vec2 p(enemy.Trans().Position());
    const float r = enemy.Radius();
    return p.x + r >= rect.XMin() && p.x - r <= rect.XMax() && p.y + r >= rect.YMin() &&
           p.y - r <= rect.YMax();
}

bool IsVisible(const Units::Enemy& enemy, int hiddenLayer, const Engine::Rect& view) {
    if (enemy.IsDestroyed() || enemy.IsDead || enemy.IsBeingEat) return false;
    const Engine::SceneObject& obj = enemy.Obj();
    if (!obj.ActiveInHierarchy() || obj.Layer() == hiddenLayer) return false;
    const glm::vec2 p(enemy.Trans().Position());
    // A creature in a cloud of ink is out of a player's sight, and so out of the bot's.
    if (Units::SightCover::Hides(p)) return false;
    return Touches(enemy, view);
}

}  // namespace

glm::vec2 AutoPlay::Steer(const SteerInput& in) {
    glm::vec2 want(0.0f);
    if (in.HasTarget) want += Normalized(in.Target - in.Player);

    glm::vec2 away(0.0f);
    for (const Threat& t : in.Predators) {
        const glm::vec2 d = in.Player - t.Position;
        const float dist = glm::length(d);
        // The gap between the two bodies; at or below zero they touch.
        const float gap = dist - t.Radius - in.PlayerRadius;
        if (gap >= in.DangerRadius) continue;
        const float closeness = 1.0f - std::max(gap, 0.0f) / in.DangerRadius;
        // Right on top of it there is no direction to flee along: any fixed one beats none.
        const glm::vec2 dir = dist > 1e-6f ? d / dist : glm::vec2(0.0f, 1.0f);
        away += dir * (kPredatorPush * closeness * closeness);
    }
    want += away;

    // Near the map's edge the part of the wish that points out of the map fades away: the game
    // holds the player inside anyway, and pressing against the edge only pins it there.
    if (in.WallMargin > 0.0f) {
        const float m = in.WallMargin;
        const Engine::Rect& r = in.Map;
        const auto room = [m](float distance) { return std::clamp(distance / m, 0.0f, 1.0f); };
        if (want.x < 0.0f) want.x *= room(in.Player.x - r.XMin());
        if (want.x > 0.0f) want.x *= room(r.XMax() - in.Player.x);
        if (want.y < 0.0f) want.y *= room(in.Player.y - r.YMin());
        if (want.y > 0.0f) want.y *= room(r.YMax() - in.Player.y);
    }

    const glm::vec2 dir = Normalized(want);
    if (dir != glm::vec2(0.0f) || glm::length(away) <= 1e-6f) return dir;
    // Flight cancelled by the pull or by the edge leaves the bot still next to a predator: slip
    // sideways, along the side that leads towards the middle of the map.
    const glm::vec2 a = Normalized(away);
    const glm::vec2 side(-a.y, a.x);
    return glm::dot(side, in.Map.Center() - in.Player) >= 0.0f ? side : -side;
}

AutoPlay* AutoPlay::Install() {
    if (auto* existing = Engine::SceneObject::FindObjectOfType<AutoPlay>()) return existing;
    Engine::SceneObject* obj = Engine::SceneObject::Create("AutoPlay");
    Engine::SceneObject::DontDestroyOnLoad(obj);
    return obj->AddComponent<AutoPlay>();
}

void AutoPlay::OnCreated() {
    uint64_t seed = 0;
    if (const auto& given = Engine::LaunchOptions::Current().Seed)
        seed = *given;
    else
        Engine::Random::EntropyBytes(&seed, sizeof(seed));
    _rng.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
    _threats.reserve(64);
    _wins.reserve(16);
    Engine::Log::Info("autoplay: on");
}

AutoPlay::EView AutoPlay::CurrentView() const {
    const UIManager& ui = UIManager::Instance();
    if (ui.IsTheUIShowing(kGameWinUI)) return EView::Win;
    if (ui.IsTheUIShowing(kLoadingUI)) return EView::Loading;
    if (ui.IsTheUIShowing(kMenuUI)) return EView::Menu;
    // The guide arrow runs from a level's start to its win: that is play.
    const Units::PlayerEatDetector* detector = _detector.Get();
    if (detector && !detector->IsDestroyed() && detector->IsActive()) return EView::Play;
    return EView::None;
}

void AutoPlay::OnViewChanged(EView view) {
    const float now = Engine::Time::GameTime();
    const uint64_t frame = Engine::Time::FrameCount();
    _view = view;
    _viewSince = now;
    if (view == EView::Play && !_inLevel) {
        _inLevel = true;
        _levelStartFrame = frame;
        _target.Reset();
        _hasWander = false;
        for (Ignored& i : _ignored) i = Ignored{};
        _measure.Begin();
        const LevelManager* lm = LevelManager::Instance();
        const Units::Player* player = lm ? lm->Player.Get() : nullptr;
        _lastHurtSeen = player ? player->LastHurtTime() : 0.0f;
        _lastWeight = player ? player->CurWeight : 0;
        _grewAt = now;
        _breakOutUntil = -1.0f;
        _breakOuts = 0;
    } else if (view == EView::Win && LevelManager::Instance() && LevelManager::Instance()->IsEndless()) {
        const LevelManager* lm = LevelManager::Instance();
        _endlessPlayed = true;
        _endlessScore = lm->LevelCtrl_Endless ? lm->LevelCtrl_Endless->Score() : 0;
        const uint64_t played = _inLevel ? frame - _levelStartFrame : 0;
        _inLevel = false;
        Engine::Log::Info("autoplay: endless run ended at frame " + std::to_string(frame) + " after " +
                          std::to_string(played) + " frames of play, score " + std::to_string(_endlessScore) +
                          " (best " +
                          std::to_string(lm->LevelCtrl_Endless ? lm->LevelCtrl_Endless->Best() : 0) + ")");
    } else if (view == EView::Win) {
        const Assets::Config::LevelData* level = GameManager::Instance().SettlementLevelData;
        Win win;
        win.Level = level ? level->ID : 0;
        win.Frame = frame;
        win.PlayFrames = _inLevel ? frame - _levelStartFrame : 0;
        _wins.push_back(win);
        _inLevel = false;
        Engine::Log::Info("autoplay: level " + std::to_string(win.Level) + " won at frame " +
                          std::to_string(win.Frame));
        Engine::Log::Info("autoplay: level " + std::to_string(win.Level) + " seen over " +
                          std::to_string(win.PlayFrames) + " frames of play: " + _measure.Summary());
    }
}

void AutoPlay::OnFrame() {
    // A click lets go on the frame after its press, before anything else is decided.
    if (_clickUp) {
        Engine::Input::QueuePointer(Engine::EPointerEvent::Up, _clickPos);
        _clickUp = false;
        return;
    }
    if (!_detector) {
        _detector = Engine::SceneObject::FindObjectOfType<Units::PlayerEatDetector>();
    }
    const EView view = CurrentView();
    if (view != _view) OnViewChanged(view);
    const float now = Engine::Time::GameTime();

    switch (view) {
        case EView::Play:
            PlayFrame();
            return;
        case EView::Menu:
        case EView::Win: {
            if (_held) {
                Release();
                return;
            }
            const float delay = view == EView::Menu ? MenuDelay : WinDelay;
            if (now - _viewSince + 1e-4f < delay || now - _lastClick + 1e-4f < RetryDelay) return;
            if (view == EView::Menu) {
                Click(WantsEndless() ? EndlessButtonPath : StartButtonPath);
            } else {
                // After an endless run, or a last level won with the endless run still to play:
                // back to the menu, which offers it.
                const LevelManager* lm = LevelManager::Instance();
                const bool back = lm && (lm->IsEndless() || WantsEndless());
                Click(back ? BackButtonPath : NextButtonPath);
            }
            return;
        }
        case EView::Loading:
        case EView::None:
            Release();
            return;
    }
}

void AutoPlay::Press(glm::vec2 pixels) {
    Engine::Input::QueuePointer(Engine::EPointerEvent::Move, pixels);
    Engine::Input::QueuePointer(Engine::EPointerEvent::Down, pixels);
    _held = true;
    _pointer = pixels;
}

void AutoPlay::Drag(glm::vec2 pixels) {
    if (pixels == _pointer) return;
    Engine::Input::QueuePointer(Engine::EPointerEvent::Move, pixels);
    _pointer = pixels;
}

void AutoPlay::Release() {
    if (!_held) return;
    Engine::Input::QueuePointer(Engine::EPointerEvent::Up, _pointer);
    _held = false;
}

bool AutoPlay::Click(std::string_view path) {
    _lastClick = Engine::Time::GameTime();
    const Engine::InputScript::NodeLocator& locate = Engine::InputScript::GetNodeLocator();
    const std::optional<glm::vec2> pos = locate ? locate(path) : std::nullopt;
    if (!pos) return false;
    Engine::Input::QueuePointer(Engine::EPointerEvent::Move, *pos);
    Engine::Input::QueuePointer(Engine::EPointerEvent::Down, *pos);
    _clickUp = true;
    _clickPos = *pos;
    _pointer = *pos;
    return true;
}

bool AutoPlay::IsIgnored(const Units::Unit* unit, float now) const {
    return std::any_of(_ignored.begin(), _ignored.end(),
                       [&](const Ignored& i) { return i.Until > now && i.Unit.Get() == unit; });
}

void AutoPlay::Ignore(Units::Unit* unit, float now) {
    _ignored[_nextIgnored] = Ignored{unit, now + IgnoreTime};
    _nextIgnored = (_nextIgnored + 1) % _ignored.size();
}

void AutoPlay::PlayFrame() {
    LevelManager* lm = LevelManager::Instance();
    Units::Player* player = lm ? lm->Player.Get() : nullptr;
    LevelContainer* container = lm ? lm->LevelContainer.Get() : nullptr;
    CameraControl* camCtrl = lm ? lm->GameCamera.Get() : nullptr;
    Engine::Camera* cam = camCtrl ? camCtrl->GetCamera() : Engine::Camera::Main();
    if (!player || player->IsDestroyed() || !container || container->IsDestroyed() || !cam) {
        Release();
        return;
    }
    if (player->LastHurtTime() != _lastHurtSeen) {
        _lastHurtSeen = player->LastHurtTime();
        _measure.Bite(_lastWeight - player->CurWeight);
    }
    if (player->CurWeight > _lastWeight) _grewAt = Engine::Time::GameTime();
    _lastWeight = player->CurWeight;
    // A ready skill is pressed first, as with a mouse: the drag lets go, the button is clicked on
    // the next frame (a release and a press in one frame would let go over the button, where the
    // game does not see it), and the drag takes hold again after.
    if (!_pendingSkill.empty()) {
        Click(_pendingSkill);
        _pendingSkill = {};
        return;
    }
    const GameLayerControl* grown = container->GameLayerCtrl.Get();
    if (const std::string_view skill =
            _skills.Update(Engine::Time::GameTime(), Engine::Time::GameTime() - _viewSince,
                           grown && grown->CurLayerLv >= AutoPlaySkills::FromLayer);
        !skill.empty()) {
        Release();
        _pendingSkill = skill;
        return;
    }
    if (!_held) {
        PressWhereNoUI();
        return;
    }

    const float now = Engine::Time::GameTime();
    const Engine::Rect view = cam->ViewRect();
    const glm::vec2 me(player->Trans().Position());
    Units::Unit* target = ChooseTarget(*player, *container, view, now);

    const GameLayerControl* layers = container->GameLayerCtrl.Get();
    const bool hasMap = layers && !layers->GameLayers().empty();
    const Engine::Rect map = hasMap ? layers->CurLayerInfo().MapRect : view;
    const float camSize = cam->GetOrthographicSize();

    SteerInput in;
    in.Player = me;
    in.PlayerRadius = player->Radius();
    in.Predators = _threats;
    in.Map = map;
    in.DangerRadius = std::max(kDangerShare * camSize, 0.5f);
    in.WallMargin = hasMap ? kWallShare * camSize : 0.0f;
    in.HasTarget = true;
    if (now - _grewAt >= StallTime) {
        _breakOutUntil = now + BreakOutTime;
        _grewAt = now;
        ++_breakOuts;
        _hasWander = false;  // a fresh point to head for
    }
    const bool breakingOut = now < _breakOutUntil;
    if (breakingOut) in.DangerRadius = std::max(in.DangerRadius * kBreakOutDanger, 0.25f);
    // Every second break-out heads for a fresh point of the map instead of the food.
    const bool wander = (breakingOut && _breakOuts % 2 == 0) || !target;
    if (wander) {
        in.Target = WanderPoint(me, map, in.WallMargin, now);
    } else {
        in.Target = glm::vec2(target->Trans().Position());
        _hasWander = false;
    }
    DragAlong(*cam, me, Steer(in));
}

void AutoPlay::PressWhereNoUI() {
    // A touch that begins on a button or panel never steers: press where no UI catches it, the
    // middle of the screen unless something sits there.
    const glm::vec2 screen = Engine::Camera::ScreenSize();
    constexpr std::array<glm::vec2, 5> kPressPoints{
        {{0.5f, 0.5f}, {0.3f, 0.5f}, {0.7f, 0.5f}, {0.5f, 0.3f}, {0.5f, 0.7f}}};
    _anchor = screen * kPressPoints[0];
    for (const glm::vec2 p : kPressPoints) {
        if (Engine::EventSystem::RaycastObject(screen * p) == nullptr) {
            _anchor = screen * p;
            break;
        }
    }
    Press(_anchor);
}

Units::Unit* AutoPlay::ChooseTarget(const Units::Player& player, const LevelContainer& container,
                                    const Engine::Rect& view, float now) {
    const int hidden = Const::LayerName::iLevelObj_Hide();
    const glm::vec2 me(player.Trans().Position());
    const int32_t weight = player.CurWeight;
    // The view may show the sea past the map's edge, where the fish cannot follow: food out there
    // is seen (and counted as food in view) but not chased until it swims onto the map.
    const GameLayerControl* layers = container.GameLayerCtrl.Get();
    const bool hasMap = layers && !layers->GameLayers().empty();
    const Engine::Rect map = hasMap ? layers->CurLayerInfo().MapRect : view;

    // The guide arrow's creature while it is in sight and not given up, else the nearest visible
    // creature small enough. The heavier visible ones are noted as threats on the way.
    Units::Unit* target = nullptr;
    Units::Unit* nearest = nullptr;
    if (Units::PlayerEatDetector* detector = _detector.Get()) nearest = detector->CurNearest();
    if (auto* e = dynamic_cast<Units::Enemy*>(nearest);
        e && IsVisible(*e, hidden, view) && Touches(*e, map) && !IsIgnored(e, now))
        target = e;
    const bool useDetector = target != nullptr;
    float best = 0.0f;
    _threats.clear();
    AutoPlayMeasure::Seen seen;
    for (const auto& handle : container.Units) {
        Units::Enemy* e = handle.Get();
        if (!e || !IsVisible(*e, hidden, view)) continue;
        ++seen.InView;
        const glm::vec2 p(e->Trans().Position());
        if (e->Weight > weight) {
            _threats.push_back({p, e->Radius()});
            if (e->Attack > 0) {
                ++seen.Biters;
                seen.BiterAttack += e->Attack;
            }
            continue;
        }
        ++seen.Edible;
        if (useDetector || !Touches(*e, map)) continue;
        const glm::vec2 d = p - me;
        const float dist = glm::dot(d, d);
        if (!IsIgnored(e, now) && (!target || dist < best)) {
            target = e;
            best = dist;
        }
    }

    _measure.Frame(seen);

    // A target chased for too long is given up for a while.
    if (target != _target.Get()) {
        _target = target;
        _targetSince = now;
    } else if (target && now - _targetSince >= GiveUpTime) {
        Ignore(target, now);
        _target.Reset();
        target = nullptr;
    }
    return target;
}

glm::vec2 AutoPlay::WanderPoint(glm::vec2 me, const Engine::Rect& map, float wallMargin, float now) {
    // A point of the map to look around, drawn anew when reached or after a while.
    if (!_hasWander || now - _wanderSince >= WanderTime || glm::length(_wander - me) < kWanderReach) {
        const float m = std::min({wallMargin * 2.0f, map.Width * 0.25f, map.Height * 0.25f});
        auto between = [this](float lo, float hi) {
            return hi <= lo ? lo : std::uniform_real_distribution<float>(lo, hi)(_rng);
        };
        _wander = {between(map.XMin() + m, map.XMax() - m), between(map.YMin() + m, map.YMax() - m)};
        _wanderSince = now;
        _hasWander = true;
    }
    return _wander;
}

void AutoPlay::DragAlong(const Engine::Camera& cam, glm::vec2 me, glm::vec2 dir) {
    // The drag is made on screen: turn the world direction into pixels through the camera.
    const glm::vec3 s0 = cam.WorldToScreenPoint(glm::vec3(me, 0.0f));
    const glm::vec3 s1 = cam.WorldToScreenPoint(glm::vec3(me + dir, 0.0f));
    const glm::vec2 screenDir = Normalized(glm::vec2(s1) - glm::vec2(s0));
    Drag(_anchor + screenDir * DragRadius);
}

void AutoPlay::OnApplicationQuit() { LogSummary(); }

bool AutoPlay::WantsEndless() const {
    const LevelManager* lm = LevelManager::Instance();
    if (_endlessPlayed || !lm || !lm->IsEndlessOpen() || !lm->LevelCtrl_Nor) return false;
    return lm->LevelCtrl_Nor->PassLvs().size() >= lm->LevelCtrl_Nor->LvCount();
}

void AutoPlay::LogSummary() const {
    std::string text = "autoplay: run ended at frame " + std::to_string(Engine::Time::FrameCount()) + ", " +
                       std::to_string(_wins.size()) + " level(s) won";
    for (size_t i = 0; i < _wins.size(); ++i) {
        const Win& w = _wins[i];
        text += (i == 0 ? ": " : ", ");
        text += "level " + std::to_string(w.Level) + " at frame " + std::to_string(w.Frame) + " after " +
                std::to_string(w.PlayFrames) + " frames of play";
    }
    if (_inLevel) {
        const LevelManager* lm = LevelManager::Instance();
        const Assets::Config::LevelData* level = lm ? lm->CurLevelData() : nullptr;
        const Units::Player* player = lm ? lm->Player.Get() : nullptr;
        text += (lm && lm->IsEndless() ? std::string("; endless run")
                                       : "; level " + std::to_string(level ? level->ID : 0)) +
                " in play for " + std::to_string(Engine::Time::FrameCount() - _levelStartFrame) + " frames";
        if (player) text += " at weight " + std::to_string(player->CurWeight);
    }
    if (_endlessPlayed) text += "; endless score " + std::to_string(_endlessScore);
    text += "; " + _skills.Summary();
    Engine::Log::Info(text);
}

}  // namespace GameLogic
