#pragma once
// A blackboard beside the per-tree ones, filled once from the asset "GlobalBlackboard". Trees never
// fall back to it: it is reached only through these static operations. The game itself does not
// start it.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "game/bt/blackboard/Blackboard.h"
#include "game/bt/serialization/TreeInfo.h"

namespace BT {

// {"Variables": [{"mName": "1003", "mValueStr": "0.5", "mValueTypeStr": "float"}, ...]}
class GlobalBlackboardAsset : public Engine::Asset {
public:
    std::vector<VariableInfo> Variables;
    static const char* AssetTypeName() { return "GlobalBlackboardAsset"; }
};

class GlobalBlackboard {
public:
    GlobalBlackboard() = delete;

    // Does nothing when the global blackboard exists. Otherwise loads the asset, parses its
    // values, stores each under its decimal key and releases the asset. A missing or broken asset
    // is logged and leaves an empty blackboard.
    static void Initialize();
    // Drops the blackboard (tests, and a fresh run).
    static void Shutdown() { blackboard.reset(); }

    static bool ContainData(int32_t key) { return blackboard && blackboard->ContainData(key); }
    template <class T>
    static T* GetReferenceData(int32_t key) {
        return Board().GetReferenceData<T>(key);
    }
    template <class T>
    static T GetValueData(int32_t key) {
        return Board().GetValueData<T>(key);
    }
    template <class T>
    static void SetData(int32_t key, T&& value) {
        Board().SetData(key, std::forward<T>(value));
    }

    static inline std::unique_ptr<Blackboard> blackboard;

private:
    static Blackboard& Board() {
        if (!blackboard) blackboard = std::make_unique<Blackboard>();
        return *blackboard;
    }
};

}  // namespace BT
