#pragma once
// An animator controller: the state machine an Animator runs, loaded from
// "<path>.controller.json":
//   {
//     "parameters": [{"name": "eat", "type": "Trigger"}, {"name": "level", "type": "Int", "default": 0},
//                    {"name": "happy", "type": "Bool"}],
//     "defaultState": "empty",                        (else the first state)
//     "states": [
//       {"name": "empty", "speed": 1,
//        "clip": {"length": 0.5, "loop": true, "tracks": [
//          {"path": "Body", "property": "sprite", "keys": [{"time": 0, "sprite":
//          "Image/Player/player_lv0"}]},
//          {"property": "scale", "keys": [{"time": 0, "value": [1, 1]}, {"time": 0.25, "value": [1.1,
//          0.9]}]},
//          {"property": "rotation", "keys": [{"time": 0, "value": 0}]},
//          {"property": "color", "keys": [{"time": 0, "value": [1, 1, 1, 1]}]}]},
//        "behaviours": [{"type": "GameLogic.DelayToNextState", "fields": {"delayTrigger": "go"}}]}],
//     "transitions": [
//       {"from": "empty", "to": "eat", "conditions": [{"parameter": "eat", "mode": "If"}]},
//       {"from": "eat", "to": "empty", "exitTime": 1.0},
//       {"from": "Any", "to": "big", "conditions": [{"parameter": "level", "mode": "Equals", "value": 2}]}]
//   }
// Tracks animate the object at "path" below the animator's object (empty: the object itself):
// "sprite" and "color" its SpriteRenderer, "scale" and "rotation" (degrees) its transform. Keys
// are linear in between, sprites step. Condition modes: If / IfNot (bool or trigger), Equals,
// NotEqual, Greater, Less (int against "value"). A transition with "exitTime" waits until the
// state's normalized time (time / clip length, counting loops) reaches it. Transitions from "Any"
// are checked first and never lead to the state already playing.
// Content errors are logged naming the file and the entry; the bad entry is left out.

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

class Sprite;

enum class EAnimParamType { Int, Bool, Trigger };
enum class ETrackProperty { Sprite, Scale, Rotation, Color };
enum class EConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

struct AnimParameter {
    std::string Name;
    EAnimParamType Type = EAnimParamType::Trigger;
    int DefaultInt = 0;
    bool DefaultBool = false;
};

struct AnimKey {
    float Time = 0.0f;
    glm::vec4 Value{0.0f};
    std::shared_ptr<Sprite> SpriteValue;
};

struct AnimTrack {
    std::string Path;
    ETrackProperty Property = ETrackProperty::Scale;
    std::vector<AnimKey> Keys;  // by time
};

struct AnimClip {
    float Length = 1.0f;
    bool Loop = true;
    std::vector<AnimTrack> Tracks;
};

struct AnimCondition {
    int Parameter = 0;  // index into Parameters
    EConditionMode Mode = EConditionMode::If;
    int Threshold = 0;
};

struct AnimTransition {
    int From = -1;  // -1: any state
    int To = 0;
    std::vector<AnimCondition> Conditions;
    bool HasExitTime = false;
    float ExitTime = 1.0f;
};

struct BehaviourDesc {
    const TypeInfo* Type = nullptr;
    std::vector<std::pair<const FieldInfo*, Value>> Fields;
};

struct AnimState {
    std::string Name;
    float Speed = 1.0f;
    AnimClip Clip;
    std::vector<BehaviourDesc> Behaviours;
};

class AnimatorController : public Asset {
public:
    static const char* AssetTypeName() { return "AnimatorController"; }
    // Parses controller JSON text; errors are logged with `file`. nullptr when the text is not a
    // JSON object or has no usable state.
    static std::shared_ptr<AnimatorController> Parse(std::string_view text, const std::string& file);
    // Registers the ".controller.json" loader.
    static void RegisterLoader();

    std::vector<AnimParameter> Parameters;
    std::vector<AnimState> States;
    std::vector<AnimTransition> Transitions;
    int DefaultState = 0;

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
};

}  // namespace Engine
