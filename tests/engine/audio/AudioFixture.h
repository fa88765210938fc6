#pragma once
// A headless audio system over a private asset root holding the test sounds, driven through
// the real frame loop. The dummy driver consumes samples in real time, so waits for a sound to
// end or a decode to finish are bounded polls of real time, each frame still a fixed step.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/GobbleTest.h"
#include "tests/support/TempDir.h"

namespace Engine::Test {

class AudioFixture : public Gobble::Test::EngineTest {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::create_directories(root.Path() / "Sound");
        for (const char* name : {"eat.mp3", "btn1.mp3", "Bgm.mp3"})
            fs::copy_file(fs::path(GOBBLE_TEST_FIXTURES) / "Sound" / name, root.Path() / "Sound" / name);
        std::ofstream(root.Path() / "Sound" / "broken.mp3") << "this is not a sound";
        Resources::SetRoot(root.Path());
        EngineTest::SetUp();
        if (openDevice) {
            ASSERT_TRUE(audio.Open(AudioDesc{.Headless = true}));
        }
        Application::AddSubsystem(&audio);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Application::RemoveSubsystem(&audio);
        audio.Shutdown();
        Resources::ReleaseAll();
    }

    static void Frame() { Application::RunFrame(1.0f / 60.0f); }

    // Runs frames until `done` holds, at most `limit` of real time; returns whether it held.
    static bool FramesUntil(const std::function<bool()>& done,
                            std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frame();
        }
        return true;
    }

    bool openDevice = true;
    Gobble::Test::TempDir root;
    AudioSystem audio;
};

}  // namespace Engine::Test
