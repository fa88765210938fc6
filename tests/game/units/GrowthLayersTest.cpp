/*
 * Checks how the player's weight drives the growth layers, and how the player, its sprites and the
 * enemies follow a layer change. Tests build a level from a four-entry table, start it, and push
 * weights through the player's weight event; the layer controller answers with at most one layer
 * per event. Scaling and fading then take time, so the tests step seconds and look both midway and
 * after the end. The last test loads the table from content instead.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Serialization.h"
#include "tests/support/UnitsFixture.h"

namespace UnitsTest {
namespace {

// The counter is static because the listener is bound to a plain function without an object. It
// therefore outlives each test, and SetUp has to zero it.
struct MessageCount {
    static inline int Shown = 0;
    static void OnShow() { ++Shown; }
};

class GrowthLayersTest : public UnitsFixture {
protected:
    void SetUp() override {
        UnitsFixture::SetUp();
        MessageCount::Shown = 0;
        Extend::Event::MessageCenter::AddListener(Extend::Event::MessageID::UI_GAME_SHOW_SKILL_ITEM,
                                                  Extend::Event::Callback<>::Bind<&MessageCount::OnShow>());
    }
    // Thresholds 0, 10, 30, 60.
    static std::vector<GameLayerInfo> Layers() {
        const Engine::Rect map(-50, -30, 100, 60);
        return {{0, 1.0f, 0, 10.0f, map},
                {10, 2.0f, 1, 20.0f, map},
                {30, 3.0f, 2, 25.0f, map},
                {60, 4.0f, 3, 30.0f, map}};
    }
    // Raises the event as well as writing the field, since the controller reacts to the event.
    // Each call can gain one layer at most, so reaching layer 3 from layer 0 takes three calls.
    void Weigh(int32_t w) {
        player->CurWeight = w;
        player->OnWeightChange.Invoke(w);
    }
    static float Alpha(UnitModel* m, size_t i = 0) { return m->SpriteArr[i]->Color.A; }
};

TEST_F(GrowthLayersTest, OneLayerPerWeightChangeNeverDownAndNothingPastTheLast) {
    BuildLevel(Layers());
    InitLevel();
    StartLevel();
    struct Step {
        int32_t Weight;
        int32_t Layer;
    };
    // 5 → 35 passes two thresholds but gains one layer; the next change (even a loss) gains the next.
    for (const Step s : {Step{5, 0}, Step{35, 1}, Step{31, 2}, Step{12, 2}, Step{500, 3}, Step{900, 3}}) {
        Weigh(s.Weight);
        EXPECT_EQ(layerCtrl->CurLayerLv, s.Layer) << "weight " << s.Weight;
    }
    // Three layers were gained on the way, yet the skill item message was sent only once.
    EXPECT_EQ(MessageCount::Shown, 1);
}

TEST_F(GrowthLayersTest, AHurtCanRaiseTheLayerAfterADoubleStep) {
    BuildLevel(Layers());
    InitLevel();
    StartLevel();
    player->CurWeight = 35;
    player->OnWeightChange.Invoke(35);
    ASSERT_EQ(layerCtrl->CurLayerLv, 1);
    Engine::Time::BeginFrame(5.0f);
    // The test raises no event of its own here, so the second layer can only come from Hurt
    // reporting the new weight.
    player->Hurt(1);  // 34 is still above 30
    EXPECT_EQ(layerCtrl->CurLayerLv, 2);
}

TEST_F(GrowthLayersTest, WeightIsHeardOnlyFromLevelStartToTeardown) {
    BuildLevel(Layers());
    InitLevel();
    Weigh(15);
    EXPECT_EQ(layerCtrl->CurLayerLv, 0);
    StartLevel();
    // The same weight that was ignored before the start now counts. After UnInit, 40 would pass
    // the threshold of 30 but is no longer heard.
    Weigh(15);
    EXPECT_EQ(layerCtrl->CurLayerLv, 1);
    container->UnInit();
    Weigh(40);
    EXPECT_EQ(layerCtrl->CurLayerLv, 1);
}

TEST_F(GrowthLayersTest, PlayerIsScaledAtOnceOnLayerZeroAndOverAThirdOfASecondLater) {
    BuildLevel(Layers());
    InitLevel();
    StartLevel();
    EXPECT_EQ(player->GetTransform().LocalScale().x, 1.0f);
    Weigh(10);
    EXPECT_TRUE(playerLayer->IsDoingLvUpAnim);
    // About half of the third of a second has passed, so the scale is on its way from 1 to 2. The
    // wide bounds leave room for the exact curve and frame steps.
    Seconds(0.16f);
    const float mid = player->GetTransform().LocalScale().x;
    EXPECT_GT(mid, 1.2f);
    EXPECT_LT(mid, 1.8f);
    EXPECT_TRUE(playerLayer->IsDoingLvUpAnim);
    Seconds(0.2f);
    EXPECT_EQ(player->GetTransform().LocalScale(), glm::vec3(2.0f));
    EXPECT_FALSE(playerLayer->IsDoingLvUpAnim);
    EXPECT_EQ(player->MoveSpeed, 20.0f);
}

TEST_F(GrowthLayersTest, SpritesDrawAtOffsetPlusTenPerLayer) {
    BuildLevel(Layers());
    InitLevel();
    StartLevel();
    EXPECT_EQ(playerModel->SpriteArr[1]->SortingOrder, 5);
    // A single jump to 60 would gain only one layer, so each threshold is passed in turn. The
    // offset of 5 then becomes 5 + 3 × 10 = 35.
    for (int32_t w : {10, 30, 60}) Weigh(w);
    ASSERT_EQ(layerCtrl->CurLayerLv, 3);
    for (const auto& s : playerModel->SpriteArr) EXPECT_EQ(s->SortingOrder, 35);
}

TEST_F(GrowthLayersTest, GetLayerInfoClampsItsIndex) {
    // An index below zero gives the first entry and one past the end gives the last, so -3 reads
    // layer 0 and 99 reads layer 3.
    BuildLevel(Layers());
    EXPECT_EQ(layerCtrl->GetLayerInfo(-3).PlayerWeight, 0);
    EXPECT_EQ(layerCtrl->GetLayerInfo(2).PlayerWeight, 30);
    EXPECT_EQ(layerCtrl->GetLayerInfo(99).PlayerWeight, 60);
}

// Range (1, 2), a model of two sprites: hidden on layer 0, shown on 1, retired on 3.
TEST_F(GrowthLayersTest, AnEnemyPlaysOnlyOnItsRangeAndDiesOnceWhenOutgrown) {
    BuildLevel(Layers());
    InitLevel();
    StartLevel();
    CountingSpawner* spawner = MakeSpawner();
    Enemy* e = MakeEnemy("Fish", {20.0f, 0.0f}, 100, {1, 2}, 2);
    e->Init(spawner, tree.get());
    e->SetAlive();
    // Longer than the fade of about one second, so the enemy has reached its hidden state on layer
    // 0, where its tree does not tick.
    Seconds(1.1f);
    EXPECT_EQ(Alpha(e->Renderer.Get()), 0.0f);
    EXPECT_EQ(e->GetSceneObject().Layer(), kLayerHide);
    EXPECT_FALSE(e->GetEnemyLayer().IsActive());
    EXPECT_EQ(TickAction::Ticks, 0);

    Weigh(10);
    Seconds(0.5f);
    EXPECT_GT(Alpha(e->Renderer.Get()), 0.3f);
    EXPECT_LT(Alpha(e->Renderer.Get()), 0.7f);
    Seconds(0.7f);
    EXPECT_EQ(Alpha(e->Renderer.Get(), 1), 1.0f);
    EXPECT_EQ(e->GetSceneObject().Layer(), kLayerLevelObj);
    EXPECT_TRUE(e->GetEnemyLayer().IsActive());

    // Weight 30 leads to layer 2, still inside the range, and 60 to layer 3, which outgrows the
    // enemy. Death waits for the fade-out to finish.
    Weigh(30);
    Weigh(60);
    Seconds(0.5f);
    EXPECT_FALSE(e->IsDead);  // still fading out
    Seconds(0.7f);
    EXPECT_TRUE(e->IsDead);
    EXPECT_EQ(e->GetSceneObject().Layer(), kLayerHide);
    EXPECT_EQ(spawner->Recycled, 1);  // two sprites, two completions, one death
}

TEST_F(GrowthLayersTest, AnEnemyBeingSwallowedIsEndedByTheSwallowNotByItsFade) {
    BuildLevel(Layers());
    InitLevel();
    StartLevel();
    CountingSpawner* spawner = MakeSpawner();
    Enemy* e = MakeEnemy("Fish", {20.0f, 0.0f}, 1, {0, 1}, 2);
    e->Init(spawner, tree.get());
    Weigh(10);
    player->Eat(e);
    // Layer 2 is outside the range (0, 1), which would normally fade the enemy out and retire it.
    // The swallow takes precedence: the object keeps its being-eaten layer instead of the hidden
    // one, and the extra wait at the end shows that no second recycle follows.
    Weigh(30);  // the player outgrows the enemy while it is being swallowed
    Seconds(0.5f);
    EXPECT_FALSE(e->IsDead);
    Seconds(0.6f);
    EXPECT_TRUE(e->IsDead);
    EXPECT_EQ(e->GetSceneObject().Layer(), kLayerBeingEat);
    Seconds(0.5f);
    EXPECT_EQ(spawner->Recycled, 1);
}

TEST_F(GrowthLayersTest, AnEnemyWithoutAModelIsReportedAndKeepsItsState) {
    BuildLevel(Layers());
    InitLevel();
    Enemy* e = MakeEnemy("NoModel", {5.0f, 0.0f}, 1, {1, 2});
    // The model is removed before Init, which is where the report is made. With a model, this
    // enemy would be hidden on layer 0, as its range starts at 1; without one it keeps its object
    // layer even after the fade time.
    e->Renderer.Reset();
    Engine::LogCapture log;
    e->Init(tree.get());
    EXPECT_EQ(log.Count("Error:_enemy.Renderer == null ;obj name=NoModel"), 1u);
    Seconds(1.2f);
    EXPECT_EQ(e->GetSceneObject().Layer(), kLayerLevelObj);
}

// A level's table is eight numbers per layer in content: weight, size, animation level, camera
// size, map x, y, width, height. A cloned controller keeps the table.
TEST_F(GrowthLayersTest, TheLayerTableComesFromContentEightNumbersPerLayer) {
    const Engine::TemplateAsset asset(nlohmann::ordered_json::parse(R"({
      "name": "Layers",
      "components": [{"type": "GameLogic.GameLayerControl",
                      "fields": {"_gameLayers": [0, 1, 0, 10, -50, -30, 100, 60, 25, 1.5, 1, 14, -70, -40, 140, 80]}}]
    })"),
                                      "layers.prefab.json");
    Engine::SceneObject* o = Engine::Instantiate(asset);
    ASSERT_NE(o, nullptr);
    auto* ctrl = o->GetComponent<GameLayerControl>();
    ASSERT_NE(ctrl, nullptr);
    ASSERT_EQ(ctrl->GameLayers().size(), 2u);
    EXPECT_EQ(ctrl->GameLayers()[1].PlayerWeight, 25);
    EXPECT_EQ(ctrl->GameLayers()[1].PlayerSize, 1.5f);
    EXPECT_EQ(ctrl->GameLayers()[1].PlayerAnimLv, 1);
    EXPECT_EQ(ctrl->GameLayers()[1].CameraSize, 14.0f);
    EXPECT_EQ(ctrl->GameLayers()[1].MapRect, Engine::Rect(-70, -40, 140, 80));
    EXPECT_EQ(Engine::Instantiate(*ctrl)->GameLayers().size(), 2u);

    Engine::LogCapture log;
    // Nine numbers make one whole layer with one left over. The incomplete rest is dropped with a
    // single log line, and the new table replaces the two earlier layers rather than adding to
    // them.
    ctrl->SetLayersFlat({0, 1, 0, 10, -50, -30, 100, 60, 7});
    EXPECT_EQ(ctrl->GameLayers().size(), 1u);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace UnitsTest
