/*
 * Turns controller JSON text into an AnimatorController whose cross references are plain indices.
 * Parse checks the root, then hands the sections to the readers in the order parameters, states,
 * default state, transitions, because the later ones look names up in what the earlier ones
 * stored. The readers share the Parser for error messages and append to the controller's vectors.
 * A reader fills a local entry and appends it once it passes its checks, so a rejected entry
 * leaves no half-built element behind. Loading a controller also loads the sprites its keys name
 * and resolves behaviour types and fields through the TypeRegistry.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialization.h"
#include "engine/render/Sprite.h"

namespace Engine {

namespace {

using json = nlohmann::ordered_json;

// Carries the file name into the messages. It holds a reference, so the string must outlive it.
// Errors are not counted or remembered here: each caller decides after logging whether to skip,
// use a default or give up.
struct Parser {
    const std::string& File;
    void Error(const std::string& where, const std::string& what) const {
        Log::Error("Animator controller " + File + ": " + where + ": " + what);
    }
};

// Reads an optional key into `out` (left as it is when the key is absent). A value of another kind
// is an error and gives false; json::value() would throw there instead.
bool OptionalFloat(const Parser& p, const json& j, const char* key, const std::string& where, float& out) {
    // The contains() test has to come first, since operator[] on a const json requires the key to
    // exist. The same order is kept wherever a key is read in these functions.
    if (!j.contains(key)) return true;
    // The comma expression assigns and then returns true. Whole numbers pass too, so a length of 2
    // reads as 2.0.
    if (j[key].is_number()) return out = j[key].get<float>(), true;
    p.Error(where + "." + key, "must be a number");
    return false;
}

bool OptionalBool(const Parser& p, const json& j, const char* key, const std::string& where, bool& out) {
    if (!j.contains(key)) return true;
    if (j[key].is_boolean()) return out = j[key].get<bool>(), true;
    p.Error(where + "." + key, "must be true or false");
    return false;
}

bool OptionalString(const Parser& p, const json& j, const char* key, const std::string& where,
                    std::string& out) {
    if (!j.contains(key)) return true;
    if (j[key].is_string()) return out = j[key].get<std::string>(), true;
    p.Error(where + "." + key, "must be a text");
    return false;
}

bool OptionalInt(const Parser& p, const json& j, const char* key, const std::string& where, int& out) {
    if (!j.contains(key)) return true;
    const json& v = j[key];
    // Numbers stored as unsigned are compared with INT_MAX before get<int64_t>(). Otherwise
    // 18446744073709551615 would wrap to -1 and pass the range test.
    if (v.is_number_integer() && !(v.is_number_unsigned() && v.get<uint64_t>() > INT_MAX) &&
        v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX)
        return out = v.get<int>(), true;
    // 2.0 counts as 2; a fraction or a number past the int range does not convert.
    if (v.is_number_float() && v.get<double>() >= INT_MIN && v.get<double>() <= INT_MAX &&
        v.get<double>() == std::trunc(v.get<double>()))
        return out = static_cast<int>(v.get<double>()), true;
    p.Error(where + "." + key, "must be a whole number");
    return false;
}

// Reads a number or an array of one to four numbers. `count` tells the caller how many were given,
// and both outputs are written only on success, as the array is built in a local first.
bool ReadVec(const json& j, glm::vec4& out, int& count) {
    if (j.is_number()) {
        out = glm::vec4(j.get<float>(), 0, 0, 0);
        count = 1;
        return true;
    }
    if (!j.is_array() || j.empty() || j.size() > 4) return false;
    // Components the array leaves out come from here: [0.5, 0.2] becomes (0.5, 0.2, 1, 1), and a
    // three-number color gets an alpha of 1. A bare number does not pass through this and has 0 in
    // the rest.
    glm::vec4 v(0.0f, 0.0f, 1.0f, 1.0f);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        v[static_cast<int>(i)] = j[i].get<float>();
    }
    out = v;
    count = static_cast<int>(j.size());
    return true;
}

// Matches the exact, case-sensitive spelling; an unknown word gives false and leaves `out`
// untouched.
bool ParseProperty(const std::string& s, ETrackProperty& out) {
    if (s == "sprite")
        out = ETrackProperty::Sprite;
    else if (s == "scale")
        out = ETrackProperty::Scale;
    else if (s == "rotation")
        out = ETrackProperty::Rotation;
    else if (s == "color")
        out = ETrackProperty::Color;
    else
        return false;
    return true;
}

bool ParseMode(const std::string& s, EConditionMode& out) {
    static const std::pair<const char*, EConditionMode> modes[] = {
        {"If", EConditionMode::If},           {"IfNot", EConditionMode::IfNot},
        {"Equals", EConditionMode::Equals},   {"NotEqual", EConditionMode::NotEqual},
        {"Greater", EConditionMode::Greater}, {"Less", EConditionMode::Less}};
    for (const auto& [name, mode] : modes)
        if (s == name) return out = mode, true;
    return false;
}

// Fills the clip in place. Problems here never reject the state that owns the clip: at worst it
// keeps a default clip without tracks.
void ParseClip(const Parser& p, const json& j, const std::string& where, AnimClip& clip) {
    if (!j.is_object()) return p.Error(where, "must be an object");
    // A bad length or loop flag is reported and left at its default, like a length of 0.
    clip.Length = 1.0f;
    if (!OptionalFloat(p, j, "length", where, clip.Length)) clip.Length = 1.0f;
    // Normalized time is time divided by this length, so zero and negative values must not get
    // through. A length of 0 or -2 is logged and becomes 1.
    if (clip.Length <= 0.0f) {
        p.Error(where + ".length", "must be above 0");
        clip.Length = 1.0f;
    }
    clip.Loop = true;
    if (!OptionalBool(p, j, "loop", where, clip.Loop)) clip.Loop = true;
    // A clip without tracks is valid; it still has a length for exit times to be measured against.
    if (!j.contains("tracks")) return;
    if (!j["tracks"].is_array()) return p.Error(where + ".tracks", "must be an array");
    for (size_t i = 0; i < j["tracks"].size(); ++i) {
        const json& t = j["tracks"][i];
        const std::string tw = where + ".tracks[" + std::to_string(i) + "]";
        AnimTrack track;
        if (!t.is_object() || !t.contains("property") || !t["property"].is_string()) {
            p.Error(tw, "needs a \"property\"");
            continue;
        }
        if (!ParseProperty(t["property"].get<std::string>(), track.Property)) {
            p.Error(tw + ".property", "unknown property '" + t["property"].get<std::string>() +
                                          "' (sprite, scale, rotation, color)");
            continue;
        }
        // A path of the wrong kind drops the track. Keeping it with the empty default path would
        // animate the animator's own object instead of the intended child.
        if (!OptionalString(p, t, "path", tw, track.Path)) continue;
        if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty()) {
            p.Error(tw + ".keys", "needs at least one key");
            continue;
        }
        // Bad keys are dropped one at a time, so the track survives on its remaining keys.
        for (size_t k = 0; k < t["keys"].size(); ++k) {
            const json& key = t["keys"][k];
            const std::string kw = tw + ".keys[" + std::to_string(k) + "]";
            AnimKey ak;
            if (!key.is_object() || !key.contains("time") || !key["time"].is_number()) {
                p.Error(kw, "needs a numeric \"time\"");
                continue;
            }
            ak.Time = key["time"].get<float>();
            if (track.Property == ETrackProperty::Sprite) {
                // An explicit null is accepted and leaves SpriteValue empty, while a missing
                // "sprite" is an error.
                if (!key.contains("sprite") || !(key["sprite"].is_string() || key["sprite"].is_null())) {
                    p.Error(kw, "needs a \"sprite\" path");
                    continue;
                }
                if (key["sprite"].is_string()) {
                    ak.SpriteValue = Resources::Load<Sprite>(key["sprite"].get<std::string>());
                    // Skipping a sprite that failed to load means that an empty SpriteValue in a
                    // kept sprite key always stems from a written null.
                    if (!ak.SpriteValue) {
                        p.Error(kw + ".sprite", "cannot load '" + key["sprite"].get<std::string>() + "'");
                        continue;
                    }
                }
            } else {
                int count = 0;
                if (!key.contains("value") || !ReadVec(key["value"], ak.Value, count)) {
                    p.Error(kw + ".value", "expected a number or [x, y(, z(, w))]");
                    continue;
                }
                // A single number means uniform scale. ReadVec turns 2 into (2, 0, 0, 0), which
                // would flatten the object in y; this makes it (2, 2, 2, 1).
                if (track.Property == ETrackProperty::Scale && count == 1)
                    ak.Value = glm::vec4(glm::vec3(ak.Value.x), 1);
            }
            track.Keys.push_back(std::move(ak));
        }
        // Keys may be written in any order but are stored by time. The stable sort keeps keys with
        // equal times in file order, so two keys at 0.5 do not swap.
        std::stable_sort(track.Keys.begin(), track.Keys.end(),
                         [](const AnimKey& a, const AnimKey& b) { return a.Time < b.Time; });
        // A track whose keys were all rejected is left out, so a stored track has at least one
        // key.
        if (!track.Keys.empty()) clip.Tracks.push_back(std::move(track));
    }
}

// Checks each entry against the type registry and stores a description: the type plus parsed field
// values. No behaviour object is created here.
void ParseBehaviours(const Parser& p, const json& j, const std::string& where, AnimState& state) {
    if (!j.is_array()) return p.Error(where, "must be an array");
    const TypeInfo* base = TypeRegistry::Find<StateMachineBehaviour>();
    for (size_t i = 0; i < j.size(); ++i) {
        const json& b = j[i];
        const std::string bw = where + "[" + std::to_string(i) + "]";
        if (!b.is_object() || !b.contains("type") || !b["type"].is_string()) {
            p.Error(bw, "needs a \"type\"");
            continue;
        }
        const std::string typeName = b["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        // `base` is null when StateMachineBehaviour itself is not registered, and then each entry
        // is refused. Abstract types are refused because they cannot be instantiated.
        if (!type || !base || !type->IsSubclassOf(*base) || type->IsAbstract()) {
            p.Error(bw + ".type", "'" + typeName + "' is not a registered state behaviour");
            continue;
        }
        BehaviourDesc desc;
        desc.Type = type;
        if (b.contains("fields")) {
            if (!b["fields"].is_object()) {
                p.Error(bw + ".fields", "must be an object");
            } else {
                // Fields fail separately: an unknown name or unreadable value loses that field,
                // and the behaviour is still added with the others.
                for (auto it = b["fields"].begin(); it != b["fields"].end(); ++it) {
                    const FieldInfo* f = type->FindField(it.key());
                    if (!f) {
                        p.Error(bw + ".fields." + it.key(), "no such field in " + typeName);
                        continue;
                    }
                    Value v;
                    std::string error;
                    if (!Serialization::ParseValue(*f, it.value(), v, error)) {
                        // ParseValue can fail without giving a text; the field is then skipped
                        // with no message from here.
                        if (!error.empty()) p.Error(bw + ".fields." + it.key(), error);
                        continue;
                    }
                    desc.Fields.emplace_back(f, std::move(v));
                }
            }
        }
        state.Behaviours.push_back(std::move(desc));
    }
}

// Each section reader below logs its own errors and skips the entry at fault; the controller keeps
// what was readable.

void ParseParameters(const Parser& p, const json& ps, AnimatorController& c) {
    for (size_t i = 0; ps.is_array() && i < ps.size(); ++i) {
        const json& j = ps[i];
        const std::string w = "parameters[" + std::to_string(i) + "]";
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
            p.Error(w, "needs a \"name\"");
            continue;
        }
        AnimParameter param;
        param.Name = j["name"].get<std::string>();
        // A parameter without a "type" is a trigger.
        std::string type = "Trigger";
        if (!OptionalString(p, j, "type", w, type)) continue;
        if (type == "Int")
            param.Type = EAnimParamType::Int;
        else if (type == "Bool")
            param.Type = EAnimParamType::Bool;
        else if (type == "Trigger")
            param.Type = EAnimParamType::Trigger;
        else {
            p.Error(w + ".type", "unknown type '" + type + "' (Int, Bool, Trigger)");
            continue;
        }
        // The JSON kind picks the member to set: true goes to DefaultBool, 3 to DefaultInt. Other
        // kinds leave both at their initial values.
        if (j.contains("default")) {
            if (j["default"].is_boolean())
                param.DefaultBool = j["default"].get<bool>();
            else if (j["default"].is_number_integer())
                param.DefaultInt = j["default"].get<int>();
        }
        // The position in this vector is the index that conditions store. Rejected entries take no
        // slot: if parameters[0] is refused, parameters[1] gets index 0.
        c.Parameters.push_back(std::move(param));
    }
}

// `states` is a non-empty array.
void ParseStates(const Parser& p, const json& states, AnimatorController& c) {
    for (size_t i = 0; i < states.size(); ++i) {
        const json& j = states[i];
        const std::string w = "states[" + std::to_string(i) + "]";
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
            p.Error(w, "needs a \"name\"");
            continue;
        }
        AnimState s;
        s.Name = j["name"].get<std::string>();
        // Names must be unique because transitions and the default state refer to states by name.
        // The first one wins, and later ones are dropped whole.
        if (c.FindState(s.Name) >= 0) {
            p.Error(w + ".name", "a second state named '" + s.Name + "'");
            continue;
        }
        if (!OptionalFloat(p, j, "speed", w, s.Speed)) s.Speed = 1.0f;
        if (j.contains("clip")) ParseClip(p, j["clip"], w + ".clip", s.Clip);
        if (j.contains("behaviours")) ParseBehaviours(p, j["behaviours"], w + ".behaviours", s);
        c.States.push_back(std::move(s));
    }
}

// A value that is not a string is treated like an unknown name. After either error DefaultState
// keeps its initial 0, the first state that was accepted.
void ParseDefaultState(const Parser& p, const json& d, AnimatorController& c) {
    const int state = d.is_string() ? c.FindState(d.get<std::string>()) : -1;
    if (state < 0)
        p.Error("defaultState", "no such state");
    else
        c.DefaultState = state;
}

// False (logged) when a condition is unusable: the whole transition is then dropped.
bool ParseConditions(const Parser& p, const json& conds, const std::string& w, const AnimatorController& c,
                     AnimTransition& t) {
    for (size_t k = 0; conds.is_array() && k < conds.size(); ++k) {
        const json& cj = conds[k];
        const std::string cw = w + ".conditions[" + std::to_string(k) + "]";
        AnimCondition cond;
        // Resolves the name to an index; anything malformed ends up as -1 and shares the error
        // below.
        cond.Parameter = cj.is_object() && cj.contains("parameter") && cj["parameter"].is_string()
                             ? c.FindParameter(cj["parameter"].get<std::string>())
                             : -1;
        if (cond.Parameter < 0) {
            p.Error(cw + ".parameter", "no such parameter");
            return false;
        }
        const EAnimParamType type = c.Parameters[static_cast<size_t>(cond.Parameter)].Type;
        // The default mode depends on the parameter's type. With the threshold's default of 0,
        // {"parameter": "level"} on an Int means level equals 0, while on a Bool or Trigger it
        // means set.
        std::string mode = type == EAnimParamType::Int ? "Equals" : "If";
        // Giving up here matters: leaving out just the bad condition would let the transition fire
        // on fewer conditions than were written.
        if (!OptionalString(p, cj, "mode", cw, mode) || !OptionalInt(p, cj, "value", cw, cond.Threshold))
            return false;
        if (!ParseMode(mode, cond.Mode)) {
            p.Error(cw + ".mode", "unknown mode '" + mode + "'");
            return false;
        }
        t.Conditions.push_back(cond);
    }
    return true;
}

void ParseTransitions(const Parser& p, const json& ts, AnimatorController& c) {
    for (size_t i = 0; ts.is_array() && i < ts.size(); ++i) {
        const json& j = ts[i];
        const std::string w = "transitions[" + std::to_string(i) + "]";
        if (!j.is_object() || !j.contains("from") || !j.contains("to") || !j["from"].is_string() ||
            !j["to"].is_string()) {
            p.Error(w, "needs \"from\" and \"to\" state names");
            continue;
        }
        AnimTransition t;
        const std::string from = j["from"].get<std::string>();
        // "Any" is tested before the state names, so a state called "Any" cannot be named as a
        // source.
        t.From = from == "Any" ? -1 : c.FindState(from);
        t.To = c.FindState(j["to"].get<std::string>());
        // -1 stands both for "Any" and for a failed lookup, so the text decides: "Any" passes with
        // From at -1, while a misspelt "Anny" also gives -1 and is refused.
        if ((from != "Any" && t.From < 0) || t.To < 0) {
            p.Error(w, "names a state that does not exist");
            continue;
        }
        // The key's presence is what switches the exit time on. A value that is not a number drops
        // the transition, as without its wait it could fire too early.
        if (j.contains("exitTime")) {
            if (!j["exitTime"].is_number()) {
                p.Error(w + ".exitTime", "must be a number");
                continue;
            }
            t.HasExitTime = true;
            t.ExitTime = j["exitTime"].get<float>();
        }
        // Missing conditions are passed as an empty array, which succeeds and leaves the decision
        // to the check below.
        if (!ParseConditions(p, j.contains("conditions") ? j["conditions"] : json::array(), w, c, t))
            continue;
        if (t.Conditions.empty() && !t.HasExitTime) {
            p.Error(w, "has neither conditions nor an exit time");
            continue;
        }
        c.Transitions.push_back(std::move(t));
    }
}

}  // namespace

// Linear, case-sensitive search giving an index or -1. DefaultState and the transitions keep such
// indices, so reordering or erasing states after parsing would make them point at the wrong ones.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < States.size(); ++i)
        if (States[i].Name == name) return static_cast<int>(i);
    return -1;
}

// Returns the first match, so with a repeated name the earlier parameter is the one conditions
// refer to.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < Parameters.size(); ++i)
        if (Parameters[i].Name == name) return static_cast<int>(i);
    return -1;
}

// Only a usable state list is essential: broken JSON, a root that is not an object or no accepted
// state gives nullptr. Faults in the other sections are logged and the controller is still
// returned.
std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text,
                                                              const std::string& file) {
    const Parser p{file};
    json root;
    std::string parseError;
    if (!Serialization::ParseText(text, root, parseError)) {
        p.Error("file", "not valid JSON (" + parseError + ")");
        return nullptr;
    }
    if (!root.is_object()) {
        p.Error("file", "not a JSON object");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    if (root.contains("parameters")) ParseParameters(p, root["parameters"], *c);
    if (!root.contains("states") || !root["states"].is_array() || root["states"].empty()) {
        p.Error("states", "needs at least one state");
        return nullptr;
    }
    ParseStates(p, root["states"], *c);
    // Each refused state has already logged its reason, so nothing is added here.
    if (c->States.empty()) return nullptr;
    if (root.contains("defaultState")) ParseDefaultState(p, root["defaultState"], *c);
    // Transitions name states and parameters, so they come last.
    if (root.contains("transitions")) ParseTransitions(p, root["transitions"], *c);
    return c;
}

// Makes controllers loadable through Resources. The text is read by resource path, while the file
// path serves just to name the file in errors. The lambda spells out its return type because
// nullptr and Parse's pointer would not deduce to one type.
void AnimatorController::RegisterLoader() {
    Resources::RegisterLoader<AnimatorController>(
        {".controller.json"},
        [](const std::filesystem::path& file, std::string_view resourcePath) -> std::shared_ptr<Asset> {
            auto text = Resources::LoadText(resourcePath, {".controller.json"});
            if (!text) return nullptr;
            return Parse(*text, file.string());
        });
}

}  // namespace Engine
