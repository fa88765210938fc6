#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundPool.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/audio/AudioFixture.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/Asserts.h"

namespace Engine::Test {
namespace {

using SoundPoolTest = AudioFixture;

constexpr int kForever = -1;

TEST_F(SoundPoolTest, LoadNumbersSoundsFromOneAndFailsWithZero) {
    SoundPool pool(4);
    EXPECT_EQ(pool.Load("Sound/eat"), 1);
    EXPECT_EQ(pool.Load("Sound/btn1.mp3"), 2);
    LogCapture log;
    EXPECT_EQ(pool.Load("Sound/nope"), 0);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"AudioClip: file not found: 'Sound/nope'"});
    EXPECT_EQ(pool.Load("Sound/Bgm"), 3);  // a failure uses up no id
}

TEST_F(SoundPoolTest, PriorityStealing) {
    // Three streams, all busy with looping sounds of priorities 1, 2, 1 (started in that order).
    SoundPool pool(3);
    const int bgm = pool.Load("Sound/Bgm");
    const int a = pool.Play(bgm, 1.0f, 1, kForever, 1.0f);
    const int b = pool.Play(bgm, 1.0f, 2, kForever, 1.0f);
    const int c = pool.Play(bgm, 1.0f, 1, kForever, 1.0f);
    ASSERT_TRUE(a > 0 && b > 0 && c > 0);
    EXPECT_EQ(pool.ActiveStreams(), 3);

    // Lower than every playing stream: refused, nothing stops.
    EXPECT_EQ(pool.Play(bgm, 1.0f, 0, kForever, 1.0f), 0);
    EXPECT_TRUE(pool.IsPlaying(a) && pool.IsPlaying(b) && pool.IsPlaying(c));

    // Higher: takes the oldest of the lowest priority.
    const int d = pool.Play(bgm, 1.0f, 3, kForever, 1.0f);
    EXPECT_GT(d, 0);
    EXPECT_FALSE(pool.IsPlaying(a));
    EXPECT_TRUE(pool.IsPlaying(b) && pool.IsPlaying(c) && pool.IsPlaying(d));

    // Equal to the lowest: the newer sound wins the tie and takes the remaining priority-1 stream.
    const int e = pool.Play(bgm, 1.0f, 1, kForever, 1.0f);
    EXPECT_GT(e, 0);
    EXPECT_FALSE(pool.IsPlaying(c));
    EXPECT_TRUE(pool.IsPlaying(b) && pool.IsPlaying(d) && pool.IsPlaying(e));
    EXPECT_EQ(pool.ActiveStreams(), 3);

    // Stream ids are never handed out twice, so a stale id cannot stop the stream's new sound.
    EXPECT_EQ((std::set<int>{a, b, c, d, e}).size(), 5u);
    pool.Stop(a);
    EXPECT_TRUE(pool.IsPlaying(d));
}

TEST_F(SoundPoolTest, FinishedStreamsFreeTheirSlot) {
    SoundPool pool(1);
    const int btn = pool.Load("Sound/btn1");
    const int first = pool.Play(btn, 1.0f, 5, 0, 1.0f);
    ASSERT_GT(first, 0);
    ASSERT_TRUE(FramesUntil([&] { return !pool.IsPlaying(first); }));
    // The slot is free, so even the lowest priority plays now.
    EXPECT_GT(pool.Play(btn, 1.0f, 0, 0, 1.0f), 0);
}

TEST_F(SoundPoolTest, StopAndUnload) {
    SoundPool pool(4);
    const int bgm = pool.Load("Sound/Bgm");
    const int eat = pool.Load("Sound/eat");
    const int s1 = pool.Play(bgm, 0.5f, 0.25f, 1, kForever, 1.0f);
    const int s2 = pool.Play(bgm, 1.0f, 1, kForever, 1.5f);
    const int s3 = pool.Play(eat, 1.0f, 1, kForever, 1.0f);
    ASSERT_TRUE(s1 > 0 && s2 > 0 && s3 > 0);

    pool.Stop(s3);
    EXPECT_FALSE(pool.IsPlaying(s3));
    pool.Stop(12345);  // unknown ids are ignored
    pool.Stop(0);

    // Unloading stops every stream of that sound and makes its id unplayable.
    EXPECT_TRUE(pool.Unload(bgm));
    EXPECT_FALSE(pool.IsPlaying(s1));
    EXPECT_FALSE(pool.IsPlaying(s2));
    EXPECT_FALSE(pool.IsLoaded(bgm));
    EXPECT_FALSE(pool.Unload(bgm));
    LogCapture log;
    EXPECT_EQ(pool.Play(bgm), 0);
    EXPECT_EQ(pool.Play(0), 0);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"SoundPool: no sound with id 1", "SoundPool: no sound with id 0"}));
    // Other sounds are untouched.
    EXPECT_GT(pool.Play(eat), 0);
}

TEST_F(SoundPoolTest, ReleaseStopsEverythingAndGivesChannelsBack) {
    auto pool = std::make_unique<SoundPool>(16);
    const int bgm = pool->Load("Sound/Bgm");
    const int s = pool->Play(bgm, 1.0f, 1, kForever, 1.0f);
    ASSERT_GT(s, 0);
    pool->Release();
    EXPECT_FALSE(pool->IsPlaying(s));
    EXPECT_EQ(pool->Play(bgm), 0);
    // Loading into a released pool is a programming error; a release build logs it.
    if (kAssertsEnabled) {
        EXPECT_TRUE(Gobble::Test::FailsAssertion([&] { pool->Load("Sound/eat"); }, "after Release"));
    }
    {
        Gobble::Test::AssertRecorder asserts;
        LogCapture log;
        EXPECT_EQ(pool->Load("Sound/eat"), 0);
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    pool.reset();  // a second release in the destructor is harmless

    // All 16 channels came back: a new pool of 16 fits without the mixer growing.
    SoundPool next(16);
    const int id = next.Load("Sound/Bgm");
    for (int i = 0; i < 16; ++i) EXPECT_GT(next.Play(id, 1.0f, 1, kForever, 1.0f), 0);
    EXPECT_EQ(audio.ChannelCount(), 16);
}

TEST_F(SoundPoolTest, PoolOutlivesAReopenedDevice) {
    SoundPool pool(2);
    const int bgm = pool.Load("Sound/Bgm");
    const int before = pool.Play(bgm, 1.0f, 1, kForever, 1.0f);
    ASSERT_GT(before, 0);
    audio.Shutdown();
    EXPECT_FALSE(pool.IsPlaying(before));
    EXPECT_EQ(pool.Play(bgm), 0);
    ASSERT_TRUE(audio.Open(AudioDesc{.Headless = true}));
    // The clip was decoded for the old device; the pool takes fresh channels and plays on.
    EXPECT_GT(pool.Play(bgm, 1.0f, 1, kForever, 1.0f), 0);
    EXPECT_EQ(pool.ActiveStreams(), 1);
}

TEST_F(SoundPoolTest, SteadyPlayAllocatesNothing) {
    SoundPool pool(4);
    const int eat = pool.Load("Sound/eat");
    const int fast = pool.Load("Sound/btn1");
    auto clip = AudioClip::Load("Sound/eat");
    AudioSource* source = SceneObject::Create("Sfx")->AddComponent<AudioSource>();
    source->SetClip(clip);
    // Warm up: channels are taken and the rate variant is made on first use.
    pool.Play(fast, 1.0f, 1, 0, 1.5f);
    source->Play();
    source->PlayOneShot(clip);
    audio.BeginFrame();

    Gobble::Test::AllocScope scope;
    for (int i = 0; i < 50; ++i) {
        pool.Stop(pool.Play(eat, 0.8f, 1, 0, 1.0f));
        pool.Play(fast, 1.0f, 0.5f, 2, 0, 1.5f);
        source->Play();
        source->SetVolume(0.5f);
        source->PlayOneShot(clip, 0.5f);
        audio.BeginFrame();
        source->Stop();  // else 50 overlapping one-shots would grow the mixer, which may allocate
    }
    EXPECT_EQ(scope.Count(), 0u);
}

// Ten loud one-shots started together over a looping bed: the mix's loudest possible sum stays
// under full scale. The bed keeps its volume; the one-shots share what is left, and a sound that
// fits alone plays at the volume it asked for.
TEST_F(SoundPoolTest, OverlappingSoundsAreTurnedDownToFitTheMix) {
    SoundPool pool(12);
    const int eat = pool.Load("Sound/eat");
    const int bgm = pool.Load("Sound/Bgm");
    AudioSource* music = SceneObject::Create("Music")->AddComponent<AudioSource>();
    music->SetClip(AudioClip::Load("Sound/Bgm"));
    music->SetLoop(true);
    music->SetVolume(0.8f);
    music->Play();
    const float bed = audio.MixPeak();
    ASSERT_GT(bed, 0.0f);
    ASSERT_LT(bed, AudioSystem::MixHeadroom);

    // Alone over the bed, a sound that fits is not turned down: twice the volume, twice the peak.
    const int half = pool.Play(eat, 0.25f, 1, 0, 1.0f);
    ASSERT_GT(half, 0);
    const float quiet = audio.MixPeak() - bed;
    pool.Stop(half);
    pool.Play(eat, 0.5f, 1, 0, 1.0f);
    const float loud = audio.MixPeak() - bed;
    ASSERT_GT(quiet, 0.0f);
    if (bed + loud < AudioSystem::MixHeadroom) {
        EXPECT_NEAR(loud, 2.0f * quiet, 1e-4f);
    }

    for (int i = 0; i < 9; ++i) EXPECT_GT(pool.Play(eat, 1.0f, 1, 0, 1.0f), 0);
    EXPECT_LE(audio.MixPeak(), AudioSystem::MixHeadroom + 1e-4f);
    EXPECT_NEAR(music->OutputVolume(), 0.8f, 0.01f);  // the bed is not turned down
    EXPECT_EQ(pool.ActiveStreams(), 10);

    // Loops through the pool count as bed too: they are never turned down for a one-shot.
    pool.Play(bgm, 0.2f, 2, kForever, 1.0f);
    EXPECT_LE(audio.MixPeak(), AudioSystem::MixHeadroom + 1e-4f);
}

}  // namespace
}  // namespace Engine::Test
