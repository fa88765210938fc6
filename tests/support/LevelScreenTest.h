#pragma once
// The views that show over a running level (the HUD, the play feedback, the bot's reading of the
// skill buttons): the views' clean world (GameUITestBase) over a small level (UnitsLevel), with
// every type registered, the shipped assets and the game's tables loaded. A test builds, starts
// and shows what it needs on top.

#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/core/Resources.h"
#include "game/config/ConfigManger.h"
#include "game/flow/FlowTypes.h"
#include "game/screens/ScreenTypes.h"
#include "tests/support/GameUITestKit.h"
#include "tests/support/UnitsLevel.h"

namespace GameUITest {

class LevelScreenTest : public GameUITestBase, public Gobble::Test::UnitsLevel {
protected:
    void SetUp() override {
        Open();
        GameUITestBase::SetUp();
        Engine::RegisterAllTypes();
        GameLogic::RegisterFlowTypes();
        GameLogic::RegisterScreenTypes();
        Engine::Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
        ConfigManger::Instance().Initialize();
    }
    void TearDown() override {
        GameUITestBase::TearDown();
        Close();
    }
};

}  // namespace GameUITest
