/*
 * Drives audio sources through a headless audio system and checks what each reports while its clip
 * loops, is muted, is swapped or goes away. Most tests put a source on a new scene object, give it
 * a clip, play it, then read the state back from the source or from the fixture's audio system.
 * One-shots and looping clips are counted apart, so a test can tell which of the two ended. A
 * second fixture makes similar calls after a failed device open. The last test stands outside both
 * fixtures and needs SDL audio to be uninitialised when it begins.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundPool.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "tests/engine/audio/AudioFixture.h"

namespace Engine::Test {
namespace {

class AudioSourceTest : public AudioFixture {
protected:
    // The pointer is borrowed: the component belongs to its scene object and must not be used once
    // that object is destroyed.
    AudioSource* NewSource(const char* name) {
        return SceneObject::Create(name)->AddComponent<AudioSource>();
    }
};

TEST_F(AudioSourceTest, LoopingSourceOutlivesItsClipWhileAOnceSourceEnds) {
    auto clip = AudioClip::Load("Sound/btn1");  // about 0.1 s
    ASSERT_NE(clip, nullptr);
    AudioSource* looped = NewSource("Looped");
    AudioSource* once = NewSource("Once");
    for (AudioSource* s : {looped, once}) s->SetClip(clip);
    looped->SetLoop(true);
    looped->Play();
    once->Play();
    EXPECT_TRUE(looped->IsPlaying());
    EXPECT_TRUE(once->IsPlaying());

    // A timeout returns false and ends the test here, because the checks on the looped source mean
    // little until the clip has run its full length once.
    ASSERT_TRUE(FramesUntil([&] { return !once->IsPlaying(); }));
    // Well past several lengths of the clip, the looped one still runs.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    // The condition is the clock itself, so this runs frames for 400 ms, about four lengths of the
    // 0.1 s clip. That is well inside the default 3 s limit, so the result is not checked.
    FramesUntil([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_TRUE(looped->IsPlaying());
    looped->Stop();
    EXPECT_FALSE(looped->IsPlaying());
}

TEST_F(AudioSourceTest, MuteAndVolumeApplyToThePlayingChannelAtOnce) {
    auto clip = AudioClip::Load("Sound/Bgm");
    ASSERT_NE(clip, nullptr);
    AudioSource* s = NewSource("Music");
    s->SetClip(clip);
    s->SetLoop(true);
    s->SetVolume(0.5f);
    // Muting before Play covers a sound that starts silent, not just one that is silenced while it
    // runs.
    s->SetMute(true);
    s->Play();
    // Muted music keeps running, silently, so unmuting is heard right away.
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->OutputVolume(), 0.0f);
    s->SetMute(false);
    // The 0.5 set before the mute comes back, so muting must leave the stored volume alone.
    EXPECT_NEAR(s->OutputVolume(), 0.5f, 0.01f);
    s->SetVolume(0.25f);
    EXPECT_NEAR(s->OutputVolume(), 0.25f, 0.01f);
    // Volumes above full are clamped when set: 3.0 is stored as 1.0 and reaches the channel as
    // 1.0.
    s->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(s->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(s->OutputVolume(), 1.0f);
    s->SetMute(true);
    EXPECT_FLOAT_EQ(s->OutputVolume(), 0.0f);
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAndFollowMute) {
    auto music = AudioClip::Load("Sound/Bgm");
    auto eat = AudioClip::Load("Sound/eat");
    AudioSource* s = NewSource("Sfx");
    s->SetClip(music);
    s->SetLoop(true);
    s->Play();
    s->PlayOneShot(eat);
    s->PlayOneShot(eat, 0.5f);
    // Three sounds are running but the count is 2, because the source's own clip is not a
    // transient.
    EXPECT_EQ(audio.TransientCount(s), 2);
    EXPECT_TRUE(s->IsPlaying());
    // One-shot channels go back to the system when they end, without anyone stopping them.
    ASSERT_TRUE(FramesUntil([&] { return audio.TransientCount(s) == 0; }));
    EXPECT_TRUE(s->IsPlaying());

    // Stop has to reach both kinds of sound, so a one-shot is started again beside the looping
    // clip.
    s->PlayOneShot(eat);
    s->Stop();
    EXPECT_EQ(audio.TransientCount(s), 0);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsItAndDisablingStopsEverything) {
    auto music = AudioClip::Load("Sound/Bgm");
    auto other = AudioClip::Load("Sound/eat");
    AudioSource* s = NewSource("Music");
    s->SetClip(music);
    s->SetLoop(true);
    s->Play();
    s->SetClip(music);  // the same clip: keeps playing
    EXPECT_TRUE(s->IsPlaying());
    // A different clip stops the source and does not start by itself, which is why Play is called
    // again below.
    s->SetClip(other);
    EXPECT_FALSE(s->IsPlaying());

    s->Play();
    s->PlayOneShot(music);
    // No frame runs between this call and the checks, so disabling must stop the clip and the
    // one-shot within the call itself.
    s->GetSceneObject().SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(audio.TransientCount(s), 0);
}

TEST_F(AudioSourceTest, DestroyedSourceStopsAndGivesItsChannelBack) {
    auto music = AudioClip::Load("Sound/Bgm");
    SceneObject* o = SceneObject::Create("Music");
    auto* s = o->AddComponent<AudioSource>();
    s->SetClip(music);
    s->SetLoop(true);
    s->Play();
    SceneObject::Destroy(o);
    // The frame lets the destruction finish before channels are counted. The source goes with its
    // object, so s is not touched after this.
    Frame();
    // Every channel is free again: a pool takes all 16 the system started with, and the
    // mixer does not have to grow.
    SoundPool pool(16);
    const int id = pool.Load("Sound/Bgm");
    // Looping forever (-1) keeps all 16 streams busy at the same time. If the destroyed source
    // still held a channel, 15 would be free and the sixteenth play would push ChannelCount past
    // 16.
    for (int i = 0; i < 16; ++i) EXPECT_GT(pool.Play(id, 1.0f, 1, -1, 1.0f), 0);
    EXPECT_EQ(pool.ActiveStreams(), 16);
    EXPECT_EQ(audio.ChannelCount(), 16);
}

TEST_F(AudioSourceTest, RegisteredFieldsSetTheSource) {
    // Registration has to come before the lookup by name.
    RegisterAudioTypes();
    const TypeInfo* type = TypeRegistry::Find("Engine.AudioSource");
    ASSERT_NE(type, nullptr);
    SceneObject* o = SceneObject::Create("FromContent");
    auto* s = static_cast<AudioSource*>(o->AddComponent(*type));
    ASSERT_NE(s, nullptr);
    auto clip = Resources::Load<AudioClip>("Sound/Bgm");
    EXPECT_TRUE(type->FindField("Clip")->Set(*s, Value(RefValue{nullptr, clip})));
    EXPECT_TRUE(type->FindField("Loop")->Set(*s, Value(true)));
    EXPECT_TRUE(type->FindField("Mute")->Set(*s, Value(true)));
    // The value is given as a double while the source keeps a float; 0.5 is exact in both.
    EXPECT_TRUE(type->FindField("Volume")->Set(*s, Value(0.5)));
    EXPECT_EQ(s->Clip(), clip);
    EXPECT_TRUE(s->Loop());
    EXPECT_TRUE(s->Mute());
    EXPECT_FLOAT_EQ(s->Volume(), 0.5f);
    // The asset type carries no "Engine." prefix, unlike the component's registered name.
    EXPECT_EQ(type->FindField("Clip")->AssetType, "AudioClip");
}

// No device at all: one info line, then every call quietly does nothing and loads still finish.
class SilentAudioTest : public AudioFixture {
protected:
    // The flag must be cleared before the base SetUp, which reads it to decide whether to open the
    // device. The capture starts after the base SetUp so that it holds just the messages from the
    // failing Open, and they are copied to members because the capture ends with this function.
    void SetUp() override {
        openDevice = false;
        AudioFixture::SetUp();
        LogCapture log;
        EXPECT_FALSE(audio.Open(AudioDesc{.Driver = "no-such-driver"}));
        openErrors = log.Errors();
        openInfos = log.Texts(ELogLevel::Info);
    }
    std::vector<std::string> openErrors;
    std::vector<std::string> openInfos;
};

TEST_F(SilentAudioTest, FailedDeviceLogsOnceAndPlayGoesOn) {
    EXPECT_TRUE(openErrors.empty());
    ASSERT_EQ(openInfos.size(), 1u);
    EXPECT_EQ(openInfos[0],
              "Audio: cannot open the sound device (Audio target 'no-such-driver' not available); "
              "playing without sound");
    EXPECT_FALSE(audio.IsOpen());

    LogCapture log;
    std::shared_ptr<AudioClip> loaded;
    auto request = AudioClip::LoadAsync("Sound/Bgm", [&](AudioClipRequest& r) { loaded = r.Clip(); });
    ASSERT_TRUE(FramesUntil([&] { return request->IsDone(); }));
    ASSERT_NE(loaded, nullptr);
    // The clip object exists and has its name but holds no samples, so a non-null clip does not
    // imply playable data.
    EXPECT_FALSE(loaded->HasData());
    EXPECT_EQ(loaded->Name(), "Bgm");

    AudioSource* s = SceneObject::Create("Music")->AddComponent<AudioSource>();
    s->SetClip(loaded);
    s->SetLoop(true);
    s->Play();
    s->PlayOneShot(loaded);
    s->SetMute(true);
    EXPECT_FALSE(s->IsPlaying());

    SoundPool pool(4);
    const int id = pool.Load("Sound/eat");
    // Without a device the pool still hands out ids, so Unload succeeds, while Play returns 0 for
    // no stream.
    EXPECT_EQ(id, 1);
    EXPECT_EQ(pool.Play(id), 0);
    EXPECT_TRUE(pool.Unload(id));
    Frame();
    EXPECT_TRUE(log.Errors().empty());

    // A missing file is still an error without a device.
    EXPECT_EQ(AudioClip::Load("Sound/nope"), nullptr);
    // The same capture has been running since before the load, so this also shows that the missing
    // file is its sole error.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"AudioClip: file not found: 'Sound/nope'"});
}

// --validate installs the audio system without a device: nothing of the sound system starts.
TEST(AudioInstallTest, WithoutOpeningTheDeviceNoSoundSystemStartsAndNothingIsLogged) {
    // SDL's audio state is shared by the whole process, so this fails if an earlier test left
    // audio initialised.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    LogCapture log;
    AudioSystem& audio = AudioSystem::Install(AudioDesc{.OpenDevice = false});
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_TRUE(log.Lines().empty());
    // -1 means no channel. The reference must not be used after Uninstall below.
    EXPECT_EQ(audio.AcquireChannel(), -1);
    AudioSystem::Uninstall();
}

}  // namespace
}  // namespace Engine::Test
