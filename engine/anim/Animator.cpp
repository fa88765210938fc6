/*
 * Plays a state machine on one object. Update first makes sure the assigned controller is
 * prepared, then advances time, runs the state's update behaviours, takes at most one transition
 * and writes the pose. Prepare turns the shared controller into data of this instance: parameter
 * values, behaviours and track bindings, reached by the controller's own parameter, state and
 * track numbers. A change of state goes through Enter, which calls the exit behaviours of the old
 * state and the enter behaviours of the new one; Play reaches it directly, outside the frame's
 * update.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/detail/StableRegistry.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {

namespace {

Detail::StableRegistry<Animator>& Registry() {
    static Detail::StableRegistry<Animator> all;
    return all;
}

const char* TypeName(EAnimParamType t) {
    switch (t) {
        case EAnimParamType::Int:
            return "Int";
        case EAnimParamType::Bool:
            return "Bool";
        case EAnimParamType::Trigger:
            return "Trigger";
    }
    return "?";
}

// Key value at time t: linear between keys, held before the first and after the last.
glm::vec4 Sample(const std::vector<AnimKey>& keys, float t) {
    if (t <= keys.front().Time) return keys.front().Value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t < keys[i].Time) {
            const AnimKey& a = keys[i - 1];
            const AnimKey& b = keys[i];
            const float span = b.Time - a.Time;
            // With the values 1.0 at time 0 and 1.1 at 0.25, t = 0.1 gives k = 0.4 and the result
            // 1.04. Where two later keys share a time, the second is already used at that time,
            // which makes a jump.
            const float k = span > 0.0f ? (t - a.Time) / span : 1.0f;
            return a.Value + (b.Value - a.Value) * k;
        }
    }
    return keys.back().Value;
}

// Picks the last key at or before t, or the first key when t is earlier than all of them: keys at
// 0, 0.2 and 0.4 with t = 0.3 give the one at 0.2. The list must not be empty.
const AnimKey& Step(const std::vector<AnimKey>& keys, float t) {
    size_t at = 0;
    for (size_t i = 1; i < keys.size() && keys[i].Time <= t; ++i) at = i;
    return keys[at];
}

}  // namespace

const std::vector<Animator*>& Animator::All() { return Registry().Items(); }

void Animator::OnEnabled() { Registry().Add(this); }

void Animator::OnDisabled() { Registry().Remove(this); }

bool Animator::Prepare() {
    if (!Controller) return false;
    // Compared by address, so later calls return here and keep the parameters as set until another
    // controller is assigned.
    if (_prepared == Controller.get()) return true;
    // A new controller: parameters at their defaults, behaviours and bindings made once.
    if (_state >= 0 && _prepared) Exit();
    // Set after Exit, which still reads the old controller's state through _prepared.
    _hold = Controller;
    _prepared = Controller.get();
    const AnimatorController& c = *Controller;
    _ints.assign(c.Parameters.size(), 0);
    _flags.assign(c.Parameters.size(), false);
    for (size_t i = 0; i < c.Parameters.size(); ++i) {
        _ints[i] = c.Parameters[i].DefaultInt;
        _flags[i] = c.Parameters[i].Type == EAnimParamType::Bool && c.Parameters[i].DefaultBool;
    }
    _behaviours.clear();
    _bindings.clear();
    _behaviours.resize(c.States.size());
    _bindings.resize(c.States.size());
    for (size_t s = 0; s < c.States.size(); ++s) {
        for (const BehaviourDesc& d : c.States[s].Behaviours) {
            std::unique_ptr<Object> o = d.Type->Create();
            // The check comes before release, so an object of another type is still owned by o and
            // is destroyed here.
            if (!dynamic_cast<StateMachineBehaviour*>(o.get())) continue;
            std::unique_ptr<StateMachineBehaviour> owned(static_cast<StateMachineBehaviour*>(o.release()));
            for (const auto& [field, value] : d.Fields) field->Set(*owned, value);
            _behaviours[s].push_back(std::move(owned));
        }
        for (const AnimTrack& t : c.States[s].Clip.Tracks) {
            Binding b;
            Transform* node = t.Path.empty() ? &GetTransform() : GetTransform().Find(t.Path);
            if (!node) {
                Log::Error("Animator on '" + GetSceneObject().Path() + "': state '" + c.States[s].Name +
                           "' animates '" + t.Path + "', which does not exist");
            } else {
                b.Node = node;
                b.Renderer = node->GetSceneObject().GetComponent<SpriteRenderer>();
            }
            // Added even when the node was not found, so that binding i belongs to track i in
            // ApplyPose, which skips empty ones. The missing path is thus logged once per
            // preparation, not on each frame.
            _bindings[s].push_back(b);
        }
    }
    _state = -1;
    _time = 0.0f;
    return true;
}

// Gives the parameter's index, good for both _ints and _flags, or -1 after logging when the name
// is unknown or has another type. The op text names the calling method in the log.
int Animator::Param(std::string_view name, EAnimParamType type, const char* op) const {
    const int i = _prepared ? _prepared->FindParameter(name) : -1;
    if (i < 0 || _prepared->Parameters[static_cast<size_t>(i)].Type != type) {
        Log::Error("Animator on '" + GetSceneObject().Path() + "': " + op + " '" + std::string(name) +
                   "': no " + TypeName(type) + " parameter of that name");
        return -1;
    }
    return i;
}

void Animator::SetTrigger(std::string_view name) {
    // Preparing here lets a trigger be set before the first Update; the Prepare in that Update
    // then returns early and leaves it set.
    if (!Prepare()) return;
    if (int i = Param(name, EAnimParamType::Trigger, "SetTrigger"); i >= 0)
        _flags[static_cast<size_t>(i)] = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (!Prepare()) return;
    if (int i = Param(name, EAnimParamType::Trigger, "ResetTrigger"); i >= 0)
        _flags[static_cast<size_t>(i)] = false;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (!Prepare()) return;
    if (int i = Param(name, EAnimParamType::Int, "SetInteger"); i >= 0) _ints[static_cast<size_t>(i)] = value;
}

int Animator::GetInteger(std::string_view name) const {
    // Being const, this does not prepare: it gives 0 for an unknown name and also before a
    // controller has been taken up, and logs neither.
    const int i = _prepared ? _prepared->FindParameter(name) : -1;
    return i >= 0 ? _ints[static_cast<size_t>(i)] : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (!Prepare()) return;
    if (int i = Param(name, EAnimParamType::Bool, "SetBool"); i >= 0) _flags[static_cast<size_t>(i)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = _prepared ? _prepared->FindParameter(name) : -1;
    return i >= 0 && _flags[static_cast<size_t>(i)];
}

bool Animator::HasParameter(std::string_view name) const {
    return Controller && Controller->FindParameter(name) >= 0;
}

std::string_view Animator::CurrentStateName() const {
    if (!_prepared || _state < 0) return {};
    return _prepared->States[static_cast<size_t>(_state)].Name;
}

float Animator::NormalizedTime() const {
    if (!_prepared || _state < 0) return 0.0f;
    // Not wrapped, so it counts loops: 1.25 seconds into a clip of 0.5 gives 2.5.
    return _time / _prepared->States[static_cast<size_t>(_state)].Clip.Length;
}

AnimatorStateInfo Animator::Info() const {
    AnimatorStateInfo info;
    info.StateIndex = _state;
    info.Name = CurrentStateName();
    info.NormalizedTime = NormalizedTime();
    info.Length = _state >= 0 ? _prepared->States[static_cast<size_t>(_state)].Clip.Length : 0.0f;
    return info;
}

// Calls the exit behaviours but leaves _state and _time alone; Enter and Prepare set them
// afterwards.
void Animator::Exit() {
    if (_state < 0) return;
    const AnimatorStateInfo info = Info();
    for (auto& b : _behaviours[static_cast<size_t>(_state)]) b->OnStateExit(*this, info);
}

void Animator::Enter(int state, float normalizedTime) {
    // The old state's behaviours run before _state changes, so they still see it as current.
    // Entering the playing state again also exits and restarts it.
    Exit();
    _state = state;
    _time = normalizedTime * _prepared->States[static_cast<size_t>(state)].Clip.Length;
    const AnimatorStateInfo info = Info();
    for (auto& b : _behaviours[static_cast<size_t>(state)]) b->OnStateEnter(*this, info);
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!Prepare()) return;
    const int s = _prepared->FindState(state);
    if (s < 0) {
        Log::Error("Animator on '" + GetSceneObject().Path() + "': Play '" + std::string(state) +
                   "': no such state");
        return;
    }
    Enter(s, normalizedTime);
    // Shows the new state's pose at once instead of at the next Update.
    ApplyPose();
}

// All conditions must hold; a transition without conditions holds as soon as its exit time, if it
// has one, is reached.
bool Animator::ConditionsHold(const AnimTransition& t) const {
    if (t.HasExitTime && NormalizedTime() < t.ExitTime) return false;
    for (const AnimCondition& c : t.Conditions) {
        const size_t p = static_cast<size_t>(c.Parameter);
        const bool isInt = _prepared->Parameters[p].Type == EAnimParamType::Int;
        const int v = _ints[p];
        bool ok = false;
        switch (c.Mode) {
            case EConditionMode::If:
                ok = isInt ? v != 0 : _flags[p];
                break;
            case EConditionMode::IfNot:
                ok = isInt ? v == 0 : !_flags[p];
                break;
            case EConditionMode::Equals:
                ok = v == c.Threshold;
                break;
            case EConditionMode::NotEqual:
                ok = v != c.Threshold;
                break;
            case EConditionMode::Greater:
                ok = v > c.Threshold;
                break;
            case EConditionMode::Less:
                ok = v < c.Threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Clears just the triggers named by the transition taken; others stay set for a later update.
void Animator::ConsumeTriggers(const AnimTransition& t) {
    for (const AnimCondition& c : t.Conditions)
        if (_prepared->Parameters[static_cast<size_t>(c.Parameter)].Type == EAnimParamType::Trigger)
            _flags[static_cast<size_t>(c.Parameter)] = false;
}

void Animator::Update(float dt) {
    if (!Prepare()) return;
    if (_state < 0) {
        Enter(_prepared->DefaultState, 0.0f);
    } else {
        const AnimState& s = _prepared->States[static_cast<size_t>(_state)];
        // A dt of 0.1 with Speed 2 and a state speed of 0.5 advances by 0.1; a negative product
        // runs the time backwards.
        _time += dt * Speed * s.Speed;
        const AnimatorStateInfo info = Info();
        // Indexed: a hook may Play another state, which changes the list being walked.
        const int state = _state;
        auto& list = _behaviours[static_cast<size_t>(state)];
        for (size_t i = 0; i < list.size() && _state == state; ++i) list[i]->OnStateUpdate(*this, info);
    }
    // One transition per update: from any state first, then from the current one.
    const AnimTransition* chosen = nullptr;
    // List order is priority. Without the check on To, a condition that stays true, such as an
    // integer equal to 2, would restart the playing state on each update.
    for (const AnimTransition& t : _prepared->Transitions)
        if (t.From == -1 && t.To != _state && ConditionsHold(t)) {
            chosen = &t;
            break;
        }
    if (!chosen)
        for (const AnimTransition& t : _prepared->Transitions)
            if (t.From == _state && ConditionsHold(t)) {
                chosen = &t;
                break;
            }
    if (chosen) {
        // Done before Enter, so that a trigger set by an exit or enter behaviour is kept for a
        // later transition.
        ConsumeTriggers(*chosen);
        Enter(chosen->To, 0.0f);
    }
    ApplyPose();
}

void Animator::ApplyPose() {
    if (_state < 0) return;
    const AnimState& s = _prepared->States[static_cast<size_t>(_state)];
    const AnimClip& clip = s.Clip;
    float t = _time;
    if (clip.Loop) {
        // The remainder keeps the sign of t, so time running backwards needs the shift below: -0.1
        // in a clip of 0.5 becomes 0.4.
        t = std::fmod(t, clip.Length);
        if (t < 0.0f) t += clip.Length;
    } else {
        t = std::clamp(t, 0.0f, clip.Length);
    }
    const auto& bindings = _bindings[static_cast<size_t>(_state)];
    for (size_t i = 0; i < clip.Tracks.size() && i < bindings.size(); ++i) {
        const AnimTrack& track = clip.Tracks[i];
        Transform* node = bindings[i].Node.Get();
        if (!node) continue;
        switch (track.Property) {
            case ETrackProperty::Sprite:
                if (SpriteRenderer* r = bindings[i].Renderer.Get()) {
                    const AnimKey& k = Step(track.Keys, t);
                    if (r->Sprite != k.SpriteValue) r->Sprite = k.SpriteValue;
                }
                break;
            case ETrackProperty::Color:
                if (SpriteRenderer* r = bindings[i].Renderer.Get()) {
                    const glm::vec4 c = Sample(track.Keys, t);
                    r->Color = Color(c.x, c.y, c.z, c.w);
                }
                break;
            case ETrackProperty::Scale: {
                const glm::vec3 v(Sample(track.Keys, t));
                if (node->LocalScale() != v) node->SetLocalScale(v);
                break;
            }
            case ETrackProperty::Rotation: {
                const float deg = Sample(track.Keys, t).x;
                node->SetLocalAngle(deg);
                break;
            }
        }
    }
}

void Animator::RegisterFields() {
    TypeRegistry::Register<StateMachineBehaviour>("Engine.StateMachineBehaviour");
    TypeRegistry::Register<Animator, Component>("Engine.Animator")
        .Field("Controller", &Animator::Controller)
        .Field("Speed", &Animator::Speed);
}

}  // namespace Engine
