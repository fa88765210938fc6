/*
 * Builds the one static blackboard from an asset: load, parse the values, copy each into an entry,
 * release. Only the first creation counts. A SetData or typed read made earlier creates an empty
 * board, and Initialize then returns at once, so it has to run before them.
 */
#include "game/bt/blackboard/GlobalBlackboard.h"

#include "engine/core/Resources.h"
#include "game/bt/BTConst.h"
#include "game/bt/BTDebug.h"
#include "game/bt/blackboard/BlackboardVariables.h"
#include "game/bt/serialization/DeserializeTool.h"

namespace BT {

void GlobalBlackboard::Initialize() {
    if (blackboard) return;
    std::shared_ptr<GlobalBlackboardAsset> asset =
        Engine::Resources::Load<GlobalBlackboardAsset>(BTConst::GlobalVariablesPath_Load);
    if (!asset) {
        blackboard = std::make_unique<Blackboard>();
        return;
    }
    BTLoader::DeserializeGlobalVariables(*asset);
    // One slot per record plus one, so the loop never regrows the key list. Records that repeat a
    // key share a slot, and the later one wins.
    blackboard = std::make_unique<Blackboard>(asset->Variables.size() + 1);
    for (const VariableInfo& v : asset->Variables) {
        int32_t key = 0;
        if (!ParseVariableKey(v.mName, key)) {
            BTDebug::LogError("[BTLoader] " + asset->ResourcePath() + ": variable name '" + v.mName +
                              "' is not a decimal integer key");
            continue;
        }
        StoreVariable(*blackboard, key, v);
    }
    Engine::Resources::Release(BTConst::GlobalVariablesPath_Load);
}

}  // namespace BT
