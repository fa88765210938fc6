#pragma once
// The creature-test level as a GoogleTest fixture: the shared builder in tests/support/UnitsLevel.h
// (level manager, level container with a growth-layer table, player, game camera, enemy makers,
// frame helpers), reset before and cleared after every test.

#include <gtest/gtest.h>

#include "tests/support/UnitsLevel.h"

namespace UnitsTest {

using namespace GameLogic;
using namespace GameLogic::Units;

using Gobble::Test::CountingSpawner;
using Gobble::Test::kLayerBeingEat;
using Gobble::Test::kLayerHide;
using Gobble::Test::kLayerLevelObj;
using Gobble::Test::kLayerPlayer;
using Gobble::Test::TestLevelCtrl;
using Gobble::Test::TickAction;
using Gobble::Test::TickTree;

class UnitsFixture : public ::testing::Test, public Gobble::Test::UnitsLevel {
protected:
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }
};

}  // namespace UnitsTest
