/*
 * Checks how a level container passes init, start and teardown to its observers, when a level goal
 * completes, and on which growth layers a background shows. The fixture builds one level object
 * holding the container and a layer control, and observers are created as children of it. The
 * container goes through Init, StartLevel and UnInit in that order. Layer changes travel
 * separately, through the layer control's event, and fades advance only when the tests update the
 * tween service.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Callback.h"
#include "game/level/BGLayer.h"
#include "game/level/LevelContainer.h"
#include "game/level/LevelGoal.h"
#include "game/level/LevelObserver.h"
#include "game/level/LevelTypes.h"
#include "game/units/GameLayerControl.h"
#include "game/units/UnitModel.h"
#include "tests/support/GobbleTest.h"

namespace GameLogic {
namespace {

using Engine::SceneObject;

struct Counter {
    int Hits = 0;
    void Hit() { ++Hits; }
};

// Writes "<name>:<event>" for every level event it hears.
class RecordingObserver : public LevelObserver {
public:
    // Shared by all observers of a test, so the order of calls between observers can be compared
    // as well. It is null until AddObserver sets it, so no level event may arrive before that.
    std::vector<std::string>* Events = nullptr;
    std::string Name;
    void OnLevelInit() override { Events->push_back(Name + ":init"); }
    void OnLevelStart() override { Events->push_back(Name + ":start"); }
    void OnLevelUnInit() override { Events->push_back(Name + ":uninit"); }
};

class LevelContainerTest : public Gobble::Test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::RegisterCoreTypes();
        RegisterLevelTypes();
        SceneObject* level = SceneObject::Create("Level");
        _container = level->AddComponent<LevelContainer>();
        _layers = level->AddComponent<GameLayerControl>();
        _layers->_gameLayers.resize(4);
        // Four layers starting at weights 0, 10, 20 and 30.
        for (int i = 0; i < 4; ++i) _layers->_gameLayers[i].PlayerWeight = 10 * i;
        _container->GameLayerCtrl = _layers;
    }

    // Creating the component below the container is enough to register it. The tests count two
    // observers after two calls of this, with no explicit registration.
    RecordingObserver* AddObserver(const std::string& name) {
        auto* ob = SceneObject::Create(name, &_container->GetTransform())->AddComponent<RecordingObserver>();
        ob->Events = &_events;
        ob->Name = name;
        return ob;
    }
    // Level init without a player, camera or goal: the container reports each missing part and
    // still reaches its observers.
    void InitLevel() {
        Engine::LogCapture quiet;
        _container->Init();
    }

    LevelContainer* _container = nullptr;
    GameLayerControl* _layers = nullptr;
    std::vector<std::string> _events;
};

TEST_F(LevelContainerTest, GoalCompletesAtItsWeightAndNotOneBelow) {
    auto* goal = SceneObject::Create("Goal")->AddComponent<LevelGoal>();
    goal->GoalWeight = 20;
    // Reaching the goal without a callback must not use it up: the same goal still completes at 20
    // further down.
    goal->OnWeightChange(25);  // no completion callback set yet: nothing happens
    Counter done;
    // Binds the address of a local, so the counter has to outlive the calls on the goal. The goal
    // is inclusive: 19 is one short, 20 completes.
    goal->OnGoalComplete = Extend::Event::Callback<>::Bind<&Counter::Hit>(&done);
    goal->OnWeightChange(19);
    EXPECT_EQ(done.Hits, 0);
    goal->OnWeightChange(20);
    EXPECT_EQ(done.Hits, 1);
}

TEST_F(LevelContainerTest, ObserversHearEveryEventOnceInRegistrationOrder) {
    RecordingObserver* a = AddObserver("a");
    AddObserver("b");
    // If the repeat were stored, the count would be 3 and each of a's events would appear twice in
    // the list.
    _container->RegisterLevelObserver(a);  // already registered
    EXPECT_EQ(_container->LevelObserverCount(), 2u);

    InitLevel();
    _container->StartLevel();
    _container->UnInit();
    _container->UnInit();  // a second teardown without a new init does nothing
    EXPECT_EQ(_events,
              (std::vector<std::string>{"a:init", "b:init", "a:start", "b:start", "a:uninit", "b:uninit"}));
}

TEST_F(LevelContainerTest, DestroyedObserverLeavesTheContainer) {
    RecordingObserver* a = AddObserver("a");
    AddObserver("b");
    SceneObject::Destroy(&a->GetSceneObject());
    // No frame runs in this test, so the queued destruction is carried out by hand. Until then the
    // effect on the observer list cannot be checked.
    Engine::World::ProcessDestroyQueue();
    EXPECT_EQ(_container->LevelObserverCount(), 1u);
    _container->RemoveLevelObserver(nullptr);  // not registered: nothing happens
    InitLevel();
    EXPECT_EQ(_events, std::vector<std::string>{"b:init"});
}

TEST_F(LevelContainerTest, MissingLevelPartsAreReportedByName) {
    Engine::LogCapture log;
    // Init is called directly here because InitLevel sets up a log capture of its own. The layer
    // control is assigned in SetUp, so just the other three parts are reported, and the container
    // still counts as initialised.
    _container->Init();
    EXPECT_EQ(log.Count("LevelContainer: CameraCtrl is missing in level scene /Level"), 1u);
    EXPECT_EQ(log.Count("LevelContainer: Player is missing in level scene /Level"), 1u);
    EXPECT_EQ(log.Count("LevelContainer: LevelGoalCtrl is missing in level scene /Level"), 1u);
    EXPECT_TRUE(_container->IsInited());
}

// A background's ActiveLayer is (highest, lowest) layer on which it shows.
TEST_F(LevelContainerTest, BackgroundShowsOnlyOnItsLayers) {
    struct Case {
        glm::ivec2 Range;
        std::vector<float> AlphaOnLayer;  // after init (layer 0), then layers 1, 2, 3
    };
    // A layer shows the background when it is at most x and at least y. {2, 0} covers layers 0 to
    // 2 and is hidden on 3, while {3, 1} is hidden on 0. For {0, 2} a layer would have to be at
    // most 0 and at least 2, so none fits.
    const Case cases[] = {
        {{2, 0}, {0.8f, 0.8f, 0.8f, 0.0f}},
        {{3, 1}, {0.0f, 0.8f, 0.8f, 0.8f}},
        {{0, 2}, {0.0f, 0.0f, 0.0f, 0.0f}},  // x below y: never shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ActiveLayer " << c.Range.x << "," << c.Range.y);
        SceneObject* bgObj = SceneObject::Create("BG", &_container->GetTransform());
        auto* sprite =
            SceneObject::Create("Tile", &bgObj->GetTransform())->AddComponent<Engine::SpriteRenderer>();
        // Neither 0.8 nor 0, so the first check fails if init leaves the sprite's alpha as it was.
        sprite->Color.A = 0.5f;
        auto* model = bgObj->AddComponent<Units::UnitModel>();
        model->SpriteArr.emplace_back(sprite);
        auto* bg = bgObj->AddComponent<BGLayer>();
        bg->Renderer = model;
        bg->ActiveLayer = c.Range;
        bg->DefaultAlpha = 0.8f;

        // The same container is initialised again for each case. The previous case last set
        // CurLayerLv to 3, yet the alpha expected after init is that of layer 0: {3, 1} must start
        // hidden.
        InitLevel();
        Engine::TweenService::Instance().Update(0.11f);
        EXPECT_FLOAT_EQ(sprite->Color.A, c.AlphaOnLayer[0]);
        _container->StartLevel();
        for (int layer = 1; layer <= 3; ++layer) {
            // The stored layer and the event are changed together, the value first, so that a
            // listener reading the control during the call finds the new layer.
            _layers->CurLayerLv = layer;
            _layers->OnGameLayerChange.Invoke(layer);
            Engine::TweenService::Instance().Update(0.05f);  // halfway through the 0.1 s fade
            // 0.05 and 0.06 add up to 0.11 s, just past the end of the fade, so the alpha must
            // have reached its final value exactly.
            Engine::TweenService::Instance().Update(0.06f);
            EXPECT_FLOAT_EQ(sprite->Color.A, c.AlphaOnLayer[layer]) << "layer " << layer;
        }
        _container->UnInit();
        // Torn down: it no longer follows the layer.
        _layers->OnGameLayerChange.Invoke(0);
        Engine::TweenService::Instance().Update(0.2f);
        // The event named layer 0, where {2, 0} would show at 0.8. It has to stay at the 0 it had
        // on layer 3.
        EXPECT_FLOAT_EQ(sprite->Color.A, c.AlphaOnLayer[3]);
        // Removed before the next case, so that one background at a time listens to the shared
        // container.
        SceneObject::Destroy(bgObj);
        Engine::World::ProcessDestroyQueue();
    }
}

}  // namespace
}  // namespace GameLogic
