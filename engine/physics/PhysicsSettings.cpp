// Physics settings file ("Settings/physics.json"):
//
//   {
//     "layers": ["Default", "Player", "LevelObj"],
//     "collisions": [["Player", "LevelObj"], ["LevelObj", "LevelObj"], ["Default", "Default"]],
//     "gravity": [0, 0],
//     "velocityIterations": 8,
//     "positionIterations": 3,
//     "queriesHitTriggers": false
//   }
//
// "layers": layer names by index (0..31); "" or null leaves an index unnamed. Names are unique.
// "collisions": the pairs of layers that touch, by name or index, in either order; a layer touches
//   itself only when listed with itself. When the key is present, every pair it does not list
//   does not touch; when it is absent, every pair touches.
// Everything else is optional and keeps its default (no gravity, 8 and 3 solver iterations, ray
// casts skip triggers). A problem is logged with the file and field and the entry is skipped.

#include "engine/physics/PhysicsSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Serialization.h"

namespace Engine {

using json = Json;

PhysicsSettings PhysicsSettings::Defaults() {
    PhysicsSettings s;
    s.LayerNames[0] = "Default";
    s.CollisionMatrix.fill(0xFFFFFFFFu);
    return s;
}

bool PhysicsSettings::Collide(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= Layers::Count || layerB < 0 || layerB >= Layers::Count) return false;
    return (CollisionMatrix[static_cast<size_t>(layerA)] >> layerB) & 1u;
}

void PhysicsSettings::SetCollide(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerA >= Layers::Count || layerB < 0 || layerB >= Layers::Count) return;
    auto& rowA = CollisionMatrix[static_cast<size_t>(layerA)];
    auto& rowB = CollisionMatrix[static_cast<size_t>(layerB)];
    if (collide) {
        rowA |= 1u << layerB;
        rowB |= 1u << layerA;
    } else {
        rowA &= ~(1u << layerB);
        rowB &= ~(1u << layerA);
    }
}

namespace {

struct Parser {
    const std::string& File;
    PhysicsSettings& Out;
    int Problems = 0;

    void Problem(const std::string& field, const std::string& what) {
        Log::Error(File + ": " + field + ": " + what);
        ++Problems;
    }

    // A layer given by name (from the file's own "layers") or by index; -1 when it is neither.
    int LayerOf(const json& j, const std::string& field) {
        if (j.is_number_integer()) {
            const auto i = j.get<int64_t>();
            if (i >= 0 && i < Layers::Count) return static_cast<int>(i);
            Problem(field, "layer index " + j.dump() + " is outside 0.." + std::to_string(Layers::Count - 1));
            return -1;
        }
        if (j.is_string()) {
            const auto name = j.get<std::string>();
            for (int i = 0; i < Layers::Count; ++i)
                if (!name.empty() && Out.LayerNames[static_cast<size_t>(i)] == name) return i;
            Problem(field, "unknown layer '" + name + "'");
            return -1;
        }
        Problem(field, "a layer is a name or an index, not " + j.dump());
        return -1;
    }

    void ParseLayers(const json& j) {
        if (!j.is_array()) return Problem("layers", "must be an array of names");
        if (j.size() > static_cast<size_t>(Layers::Count))
            Problem("layers", "has " + std::to_string(j.size()) + " entries; only the first " +
                                  std::to_string(Layers::Count) + " are used");
        Out.LayerNames.fill(std::string());
        for (size_t i = 0; i < j.size() && i < static_cast<size_t>(Layers::Count); ++i) {
            const std::string field = "layers[" + std::to_string(i) + "]";
            const json& n = j[i];
            if (n.is_null()) continue;
            if (!n.is_string()) {
                Problem(field, "must be a name");
                continue;
            }
            const auto name = n.get<std::string>();
            bool duplicate = false;
            for (size_t k = 0; k < i; ++k)
                if (!name.empty() && Out.LayerNames[k] == name) duplicate = true;
            if (duplicate) {
                Problem(field, "layer name '" + name + "' is used twice");
                continue;
            }
            Out.LayerNames[i] = name;
        }
    }

    void ParseCollisions(const json& j) {
        if (!j.is_array()) return Problem("collisions", "must be an array of layer pairs");
        Out.CollisionMatrix.fill(0u);
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string field = "collisions[" + std::to_string(i) + "]";
            const json& pair = j[i];
            if (!pair.is_array() || pair.size() != 2) {
                Problem(field, "must be a pair of layers");
                continue;
            }
            const int a = LayerOf(pair[0], field);
            const int b = LayerOf(pair[1], field);
            if (a >= 0 && b >= 0) Out.SetCollide(a, b, true);
        }
    }

    void Iterations(const json& root, const char* key, int& out) {
        if (!root.contains(key)) return;
        const json& j = root[key];
        if (!j.is_number_integer() || j.get<int64_t>() < 1 || j.get<int64_t>() > 100) {
            Problem(key, "must be a whole number from 1 to 100");
            return;
        }
        out = j.get<int>();
    }
};

}  // namespace

int PhysicsSettings::Parse(std::string_view text, const std::string& file, PhysicsSettings& out) {
    out = Defaults();
    Parser p{file, out};
    json root;
    std::string parseError;
    if (!Serialization::ParseText(text, root, parseError)) {
        p.Problem("(file)", "not valid JSON (" + parseError + ")");
        return p.Problems;
    }
    if (!root.is_object()) {
        p.Problem("(file)", "settings must be one object");
        return p.Problems;
    }
    if (root.contains("layers")) p.ParseLayers(root["layers"]);
    if (root.contains("collisions")) p.ParseCollisions(root["collisions"]);
    if (root.contains("gravity")) {
        const json& g = root["gravity"];
        if (g.is_array() && g.size() == 2 && g[0].is_number() && g[1].is_number())
            out.Gravity = {g[0].get<float>(), g[1].get<float>()};
        else
            p.Problem("gravity", "must be [x, y]");
    }
    p.Iterations(root, "velocityIterations", out.VelocityIterations);
    p.Iterations(root, "positionIterations", out.PositionIterations);
    if (root.contains("queriesHitTriggers")) {
        if (root["queriesHitTriggers"].is_boolean())
            out.QueriesHitTriggers = root["queriesHitTriggers"].get<bool>();
        else
            p.Problem("queriesHitTriggers", "must be true or false");
    }
    return p.Problems;
}

}  // namespace Engine
