/*
 * Checks how audio clips are loaded, changed and released. A blocking load returns a clip, or logs
 * an error and returns null. An asynchronous load reports through its request instead, and
 * finishes only while frames are run, so those tests pump frames until it is done. Most tests use
 * the audio system and asset folder of the shared fixture; the last one installs the program-wide
 * system and builds its own folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/audio/AudioFixture.h"

namespace Engine::Test {
namespace {

using AudioClipTest = AudioFixture;

TEST_F(AudioClipTest, LoadsByResourcePathAndByFilePath) {
    // No extension here, while the next load gives one: both forms are found under the asset root.
    // The third path is absolute and is accepted because it lies inside that root.
    auto byResource = AudioClip::Load("Sound/eat");
    auto byFile = AudioClip::Load("Sound/Bgm.mp3");
    auto byAbsolute = AudioClip::Load((Resources::Root() / "Sound" / "btn1.mp3").string());
    for (const auto& clip : {byResource, byFile, byAbsolute}) {
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->HasData());
    }
    EXPECT_EQ(byResource->Name(), "eat");
    EXPECT_EQ(byFile->Name(), "Bgm");
    // The fixtures are 0.15 s and 0.5 s of tone; the encoder pads a few milliseconds.
    EXPECT_NEAR(byResource->Length(), 0.15f, 0.06f);
    // The tolerance leaves room for the padding yet is small enough to tell the two clips apart.
    EXPECT_NEAR(byFile->Length(), 0.5f, 0.06f);
}

TEST_F(AudioClipTest, BadPathsLogOneErrorAndReturnNull) {
    namespace fs = std::filesystem;
    Gobble::Test::TempDir outside;
    // The file really exists, so the refusals below cannot be mistaken for a missing file.
    std::ofstream(outside.Path() / "x.mp3") << "x";
    // The link's own path lies inside the root and just its target is outside, so comparing the
    // path text would let it through. The link has to be followed before the check.
    fs::create_symlink(outside.Path() / "x.mp3", root.Path() / "Sound" / "link.mp3");
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {"Sound/nope", "AudioClip: file not found: 'Sound/nope'"},
        {"Sound/nope.mp3", "AudioClip: file not found: 'Sound/nope.mp3'"},
        {"", "AudioClip: empty path: ''"},
        {"Sound/../../x.mp3", "AudioClip: refused: '..' is not allowed: 'Sound/../../x.mp3'"},
        {"Sound\\eat.mp3", "AudioClip: refused: backslashes are not allowed: 'Sound\\eat.mp3'"},
        {(outside.Path() / "x.mp3").string(),
         "AudioClip: refused: outside the asset root: '" + (outside.Path() / "x.mp3").string() + "'"},
        {"Sound/link.mp3", "AudioClip: refused: outside the asset root: 'Sound/link.mp3'"},
        {"Sound/broken", "AudioClip: not a whole MP3 file: no MPEG audio frames: 'Sound/broken'"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the messages of earlier cases out of the comparison.
        LogCapture log;
        EXPECT_EQ(AudioClip::Load(c.path), nullptr) << c.path;
        // Comparing with a list of one checks the wording and also that nothing else was logged.
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.error}) << c.path;
    }
}

TEST_F(AudioClipTest, AsyncLoadCompletesInFrameWorkOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    int calls = 0;
    std::thread::id callbackThread;
    uint64_t callbackFrame = 0;
    // The callback notes its thread and frame instead of judging them, so the checks can be made
    // after the wait.
    auto request = AudioClip::LoadAsync("Sound/Bgm.mp3", [&](AudioClipRequest& r) {
        ++calls;
        callbackThread = std::this_thread::get_id();
        callbackFrame = Time::FrameCount();
        EXPECT_TRUE(r.IsDone());
    });
    // Nothing completes outside the frame loop, however fast the decode is.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(calls, 0);

    ASSERT_TRUE(FramesUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callbackThread, mainThread);
    // A frame number of at least 1 shows that the callback ran inside a counted frame and not
    // during the sleep before the first one.
    EXPECT_GE(callbackFrame, 1u);
    ASSERT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->Clip()->Name(), "Bgm");
    EXPECT_EQ(audio.PendingLoads(), 0);

    // And the clip plays.
    SceneObject* o = SceneObject::Create("Music");
    auto* source = o->AddComponent<AudioSource>();
    source->SetClip(request->Clip());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Frame();
    // Playing the clip and running a further frame must not call the callback again.
    EXPECT_EQ(calls, 1);
}

TEST_F(AudioClipTest, AsyncFailuresReportThroughTheRequestWithoutLogging) {
    LogCapture log;
    std::vector<std::string> errors;
    auto callback = [&](AudioClipRequest& r) {
        EXPECT_FALSE(r.Succeeded());
        EXPECT_EQ(r.Clip(), nullptr);
        errors.push_back(r.Error());
    };
    auto missing = AudioClip::LoadAsync("Sound/nope.mp3", callback);
    // The path is refused by its form alone, but the result still arrives through the callback
    // like the other two.
    auto refused = AudioClip::LoadAsync("../Sound/eat.mp3", callback);
    auto broken = AudioClip::LoadAsync("Sound/broken.mp3", callback);
    EXPECT_FALSE(missing->IsDone());
    ASSERT_TRUE(FramesUntil([&] { return broken->IsDone() && missing->IsDone() && refused->IsDone(); }));
    // The order is compared too, so callbacks must come in the order the requests were made,
    // whichever load ended first. The texts lack the prefix and path that the blocking load adds
    // when it logs.
    EXPECT_EQ(errors, (std::vector<std::string>{"file not found", "refused: '..' is not allowed",
                                                "not a whole MP3 file: no MPEG audio frames"}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AudioClipTest, CancelledRequestSkipsItsCallback) {
    int calls = 0;
    auto request = AudioClip::LoadAsync("Sound/eat", [&](AudioClipRequest&) { ++calls; });
    // Cancelled before a frame has run, so the request cannot have completed yet. It still becomes
    // done afterwards, which keeps code that waits on IsDone from waiting forever.
    request->Cancel();
    ASSERT_TRUE(FramesUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(request->Clip(), nullptr);
}

TEST_F(AudioClipTest, DroppedRequestStillCompletesAndCallsBack) {
    int calls = 0;
    std::shared_ptr<AudioClip> got;
    // The returned request is dropped at once by the reset at the end of this statement, so the
    // audio system has to keep it alive until the callback has run.
    AudioClip::LoadAsync("Sound/eat", [&](AudioClipRequest& r) {
        ++calls;
        got = r.Clip();
    }).reset();
    // With no request left to ask, the call count is the one sign that the load has ended.
    ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->HasData());
}

TEST_F(AudioClipTest, ShutdownWithLoadsPendingFailsThemQuietly) {
    int calls = 0;
    std::vector<std::shared_ptr<AudioClipRequest>> requests;
    requests.reserve(8);
    for (int i = 0; i < 8; ++i)
        requests.push_back(AudioClip::LoadAsync("Sound/Bgm", [&](AudioClipRequest&) { ++calls; }));
    // No frame has run since the loads were started, so the eight requests are still open.
    // Shutdown has to mark them done and failed without running their callbacks.
    audio.Shutdown();
    for (const auto& r : requests) {
        EXPECT_TRUE(r->IsDone());
        EXPECT_FALSE(r->Succeeded());
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(AudioClipTest, ResampledRateChangesLengthAndKeepsName) {
    auto clip = AudioClip::Load("Sound/Bgm");
    ASSERT_NE(clip, nullptr);
    // A rate of 2 packs the sound into half the sample frames and 0.5 stretches it to double. The
    // rate of 10 is cut to 2, which is why its frame count must equal that of faster.
    auto faster = clip->Resampled(2.0f);
    auto slower = clip->Resampled(0.5f);
    auto clamped = clip->Resampled(10.0f);
    ASSERT_TRUE(faster && slower && clamped);
    // One frame of slack covers the rounding when the frame count is halved. Doubling gets two.
    EXPECT_LE(std::abs(faster->SampleFrames() - clip->SampleFrames() / 2), 1);
    EXPECT_LE(std::abs(slower->SampleFrames() - clip->SampleFrames() * 2), 2);
    EXPECT_EQ(clamped->SampleFrames(), faster->SampleFrames());
    EXPECT_EQ(faster->Name(), "Bgm");
}

TEST_F(AudioClipTest, UnloadAudioDataStopsItsPlaybackAndLeavesTheName) {
    auto clip = AudioClip::Load("Sound/Bgm");
    ASSERT_NE(clip, nullptr);
    SceneObject* o = SceneObject::Create("Music");
    auto* source = o->AddComponent<AudioSource>();
    source->SetClip(clip);
    // A looping source does not stop by itself, so the stop checked below can be put down to the
    // unload.
    source->SetLoop(true);
    source->Play();
    ASSERT_TRUE(source->IsPlaying());
    clip->UnloadAudioData();
    EXPECT_FALSE(clip->HasData());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(clip->Name(), "Bgm");
    source->Play();  // nothing left to play; must not crash
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioClipTest, ResourcesLoadsClipsThroughTheRegisteredLoader) {
    // Resources::Load can make an AudioClip only after this has registered the loader for the
    // type.
    RegisterAudioTypes();
    auto clip = Resources::Load<AudioClip>("Sound/eat");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->HasData());
    EXPECT_EQ(clip->ResourcePath(), "Sound/eat");
    // A second load of the same path gives back the same object, so users of a clip share its
    // data.
    EXPECT_EQ(Resources::Load<AudioClip>("Sound/eat"), clip);
}

}  // namespace
}  // namespace Engine::Test

namespace Engine::Test {
namespace {

// The program's own system: installed once, found by everyone, fed by the frame loop.
TEST(AudioInstallTest, InstalledSystemRunsInTheFrameLoop) {
    // This test does not use the fixture, so it builds its own asset root with the one sound it
    // needs.
    Gobble::Test::TempDir root;
    std::filesystem::create_directories(root.Path() / "Sound");
    std::filesystem::copy_file(std::filesystem::path(GOBBLE_TEST_FIXTURES) / "Sound" / "eat.mp3",
                               root.Path() / "Sound" / "eat.mp3");
    Resources::SetRoot(root.Path());
    Application::Reset();
    AudioSystem& installed = AudioSystem::Install(AudioDesc{.Headless = true});
    // A second Install must return the system already in place instead of replacing it.
    EXPECT_EQ(&AudioSystem::Install(AudioDesc{.Headless = true}), &installed);
    EXPECT_EQ(AudioSystem::Instance(), &installed);
    EXPECT_TRUE(installed.IsOpen());
    auto request = AudioClip::LoadAsync("Sound/eat");
    // The limit of 2000 rounds, with a pause of at least a millisecond in each, lets a stuck load
    // fail at the check below instead of hanging the test run.
    for (int i = 0; i < 2000 && !request->IsDone(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The test does not call the audio system itself, so the request can finish only if
        // Install has tied the system into the frame loop.
        Application::RunFrame(1.0f / 60.0f);
    }
    EXPECT_TRUE(request->Succeeded());
    AudioSystem::Uninstall();
    EXPECT_EQ(AudioSystem::Instance(), nullptr);
    Resources::ReleaseAll();
}

}  // namespace
}  // namespace Engine::Test
