// The sound manager's switches and music, the effect-sound pool's plugin calls and the vibrator's
// request rule, observed through recording stand-ins for the native plugin objects.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "game/audio/AndroidSoundTool.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VibratorTool.h"
#include "tests/support/GameUITestKit.h"

namespace GameUITest {
namespace {

// Gives each test its own resource root with three sound files, a headless audio system and the
// sound tool on Main. The sound manager is added only by StartSound, so a test can store switch
// values before they are read.
class SoundTest : public GameUITestBase {
protected:
    void SetUp() override {
        GameUITestBase::SetUp();
        namespace fs = std::filesystem;
        fs::create_directories(root.Path() / "Sound");
        for (const char* name : {"eat.mp3", "btn1.mp3", "Bgm.mp3"})
            fs::copy_file(fs::path(GOBBLE_TEST_FIXTURES) / "Sound" / name, root.Path() / "Sound" / name);
        Engine::Resources::SetRoot(root.Path());
        ASSERT_TRUE(audio.Open(Engine::AudioDesc{.Headless = true}));
        tool = main->AddComponent<AndroidSoundTool>();
    }
    void TearDown() override {
        // The world is cleared first so that its audio sources are gone before the audio system
        // they play through shuts down.
        Engine::World::Clear();
        audio.Shutdown();
        Engine::Resources::ReleaseAll();
        GameUITestBase::TearDown();
    }

    SoundManager& StartSound() {
        sound = main->AddComponent<SoundManager>();
        sound->Initialize();
        return *sound;
    }
    // Frames until the music loads are done (real time bounded: decoding runs on a worker).
    bool LoadsFinish() {
        // Needs StartSound first, as the sound pointer is null until then. With nothing pending
        // the result is true at once; after 5 s with loads still pending it is false, so a stuck
        // worker fails the test instead of hanging it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (sound->mSoundLoader().PendingLoads() > 0) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            audio.BeginFrame();
        }
        return true;
    }

    Gobble::Test::TempDir root;
    Engine::AudioSystem audio;
    AndroidSoundTool* tool = nullptr;
    SoundManager* sound = nullptr;
};

TEST_F(SoundTest, StoredSwitchValuesReadAsOnExactlyWhenOne) {
    const struct {
        int Stored;  // -1: absent
        bool On;
    } cases[] = {{-1, true}, {1, true}, {0, false}, {2, false}};
    for (const auto& c : cases) {
        // Each case gets a new world and empty settings: the old tool and manager go with the
        // world, and a value stored by the case before cannot stand in for an absent one.
        Engine::World::Clear();
        main = Engine::SceneObject::Create("Main");
        tool = main->AddComponent<AndroidSoundTool>();
        Engine::Settings::DeleteAll();
        if (c.Stored >= 0) {
            Engine::Settings::SetInt(SoundManager::SoundStateKey, c.Stored);
            Engine::Settings::SetInt(SoundManager::MusicStateKey, c.Stored);
        }
        SoundManager& sm = StartSound();
        EXPECT_EQ(sm.SoundOn, c.On) << c.Stored;
        EXPECT_EQ(sm.MusicOn, c.On) << c.Stored;
        EXPECT_EQ(sm.SoundSource()->Mute(), !c.On) << c.Stored;
        EXPECT_EQ(sm.MusicSource()->Mute(), !c.On) << c.Stored;
    }
}

TEST_F(SoundTest, StartUpPreloadsTheEffectSoundsInOrder) {
    StartSound();
    // The plugin gives ids in load order, 1 for btn1 and 2 for eat. Other tests count on from
    // these, so the next sound loaded gets 3.
    EXPECT_EQ(plugin.Calls, (std::vector<std::string>{"load btn1.mp3", "load eat.mp3"}));
    EXPECT_EQ(tool->GetSoundId("btn1"), 1);
    EXPECT_EQ(tool->GetSoundId("eat"), 2);
}

TEST_F(SoundTest, MusicStoredOffPlaysMutedAndSwitchingOnIsHeardAtOnce) {
    // Stored before StartSound, because the switches are read when the manager starts.
    Engine::Settings::SetInt(SoundManager::MusicStateKey, 0);
    SoundManager& sm = StartSound();
    std::vector<bool> changes;
    struct Listener : Engine::Object {
        std::vector<bool>* Out = nullptr;
        void On(bool v) { Out->push_back(v); }
    } listener;
    listener.Out = &changes;
    sm.OnMusicStateChange.Add(Extend::Event::Callback<bool>::Bind<&Listener::On>(&listener));

    sm.PlayMusic("Bgm");
    ASSERT_TRUE(LoadsFinish());
    Engine::AudioSource* music = sm.MusicSource();
    ASSERT_NE(music->Clip(), nullptr);
    EXPECT_EQ(music->Clip()->Name(), "Bgm");
    EXPECT_TRUE(music->Loop());
    // The switch mutes the source without holding playback back: it already runs at volume 0, so
    // switching on needs no new play call.
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->OutputVolume(), 0.0f);

    sm.SetMusicState(true);
    EXPECT_GT(music->OutputVolume(), 0.0f);
    // The fallback -1 tells a missing key from a stored 0 or 1.
    EXPECT_EQ(Engine::Settings::GetInt(SoundManager::MusicStateKey, -1), 1);
    EXPECT_EQ(changes, std::vector<bool>{true});

    // The same music again neither reloads nor restarts it.
    const auto clip = music->Clip();
    sm.PlayMusic("Bgm");
    EXPECT_EQ(sm.mSoundLoader().PendingLoads(), 0u);
    EXPECT_EQ(music->Clip(), clip);
}

TEST_F(SoundTest, AMusicFileThatCannotBeReadIsLoggedAndTheCurrentMusicPlaysOn) {
    SoundManager& sm = StartSound();
    sm.PlayMusic("Bgm");
    ASSERT_TRUE(LoadsFinish());
    // Capturing starts after the first music has loaded, so the single error expected belongs to
    // the missing file.
    Engine::LogCapture log;
    sm.PlayMusic("Missing");
    // A failed load also has to leave the pending count, or this wait would run into its time
    // limit.
    ASSERT_TRUE(LoadsFinish());
    audio.BeginFrame();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Errors()[0].ends_with(" Sound/Missing.mp3")) << log.Errors()[0];
    EXPECT_EQ(sm.MusicSource()->Clip()->Name(), "Bgm");
    EXPECT_TRUE(sm.MusicSource()->IsPlaying());
}

TEST_F(SoundTest, SoundOffPlaysNoEffectAndIsStored) {
    SoundManager& sm = StartSound();
    plugin.Calls.clear();
    sm.SetSoundState(false);
    sm.PlayOneShot("eat");
    // The tool is also asked directly, without the manager in between; the switch must silence
    // this way too.
    tool->PlaySound("eat");
    EXPECT_EQ(plugin.Calls, std::vector<std::string>{});
    EXPECT_TRUE(sm.SoundSource()->Mute());
    EXPECT_EQ(Engine::Settings::GetInt(SoundManager::SoundStateKey, -1), 0);

    sm.SetSoundState(true);
    sm.PlayOneShot("eat", 3);
    sm.PlayOneShot("");
    // Only the play asked for after switching on arrives, with eat's id 2 first and the argument 3
    // last. The two requests made while off are not made up for.
    EXPECT_EQ(plugin.Calls, std::vector<std::string>{"play 2 1 3"});
    EXPECT_EQ(Engine::Settings::GetInt(SoundManager::SoundStateKey, -1), 1);
}

// The preloads hold ids 1 and 2, so x gets 3 and y gets 4. The repeated x is dropped; the clean-up
// unloads 4 before 3 and forgets the names, so x is loaded anew afterwards.
TEST_F(SoundTest, TemporarySoundsLoadOnceAndUnloadLastFirst) {
    SoundManager& sm = StartSound();
    plugin.Calls.clear();
    sm.LoadTmpAudioClip("x");
    sm.LoadTmpAudioClip("x");
    sm.LoadTmpAudioClip("y");
    sm.CleanTmpAudioClip();
    sm.LoadTmpAudioClip("x");
    EXPECT_EQ(plugin.Calls,
              (std::vector<std::string>{"load x.mp3", "load y.mp3", "unload 4", "unload 3", "load x.mp3"}));
}

// A name has an id from its load to its unload. Outside that span GetSoundId gives -1, and playing
// or unloading stops before the plugin, which is why the last play of hurt leaves no call.
TEST_F(SoundTest, PoolAsksThePluginOncePerNameAndOnlyForLoadedNames) {
    StartSound();
    plugin.Calls.clear();
    EXPECT_EQ(tool->LoadSound("eat"), 2);  // preloaded: no plugin call
    EXPECT_EQ(tool->LoadSound("hurt", "wav"), 3);
    EXPECT_EQ(tool->LoadSound("hurt", "wav"), 3);
    tool->PlaySound("never");
    tool->UnloadSound("never");
    EXPECT_EQ(tool->GetSoundId("never"), -1);
    tool->UnloadSound("hurt");
    EXPECT_EQ(tool->GetSoundId("hurt"), -1);
    tool->PlaySound("hurt");
    EXPECT_EQ(plugin.Calls, (std::vector<std::string>{"load hurt.wav", "unload 3"}));
}

TEST_F(SoundTest, TheEngineSoundPoolServesThePluginCalls) {
    // The factory is emptied before StartSound, so that the preloads already go to the engine's
    // own pool. Its ids are only required to be positive, not to be particular numbers.
    GameLogic::Native::SetAudioCenterFactory({});
    StartSound();
    EXPECT_GT(tool->GetSoundId("btn1"), 0);
    EXPECT_GT(tool->GetSoundId("eat"), 0);
    Engine::LogCapture log;
    tool->PlaySound("eat");
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

class VibratorTest : public GameUITestBase {};

// A request only notes its values and the shock is sent from a frame, so 50 6 overwrites the two
// earlier pairs before anything reaches the plugin.
TEST_F(VibratorTest, RequestsInOneFrameGiveOneShockWithTheLastValues) {
    auto* vib = main->AddComponent<VibratorTool>();
    EXPECT_TRUE(vib->GetVibatorState());  // fresh install
    vib->StartVibrator(10, 1);
    vib->StartVibrator(30, 2);
    vib->StartVibrator(50, 6);
    EXPECT_EQ(plugin.Calls, std::vector<std::string>{});
    Frame();
    vib->StartVibrator(70, 7);  // within two frames of the first: ignored but kept
    Frame();
    Frame();
    EXPECT_EQ(plugin.Calls, std::vector<std::string>{"shock 50 6"});
    // Without arguments the request stands for 10 and 1, and these go out instead of the 70 7 left
    // by the ignored request.
    vib->StartVibrator();
    Frame();
    EXPECT_EQ(plugin.Calls, (std::vector<std::string>{"shock 50 6", "shock 10 1"}));
}

TEST_F(VibratorTest, SwitchedOffNothingVibratesAndSwitchingOnReplaysNothing) {
    auto* vib = main->AddComponent<VibratorTool>();
    vib->SetVibatorState(false);
    EXPECT_EQ(Engine::Settings::GetInt(VibratorTool::StateKey, -1), 0);
    // Dropped, not put off: two frames after switching on there is still no shock.
    vib->StartVibrator(50, 6);
    Frame();
    vib->SetVibatorState(true);
    EXPECT_EQ(Engine::Settings::GetInt(VibratorTool::StateKey, -1), 1);
    Frame();
    Frame();
    EXPECT_EQ(plugin.Calls, std::vector<std::string>{});

    // The stored switch is read when the tool starts.
    Engine::Settings::SetInt(VibratorTool::StateKey, 0);
    Engine::SceneObject* other = Engine::SceneObject::Create("Other");
    EXPECT_FALSE(other->AddComponent<VibratorTool>()->GetVibatorState());
}

}  // namespace
}  // namespace GameUITest
