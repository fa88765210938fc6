/*
 * Checks how copies of a program on one data folder reach each other and how a file lock keeps a
 * single holder. The folder names the channel: a request succeeds only while someone listens on
 * that folder, and waiting requests merge into one. The lock is followed through a refused
 * attempt, a move, a release and a new take.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Instance.h"
#include "tests/support/TempDir.h"

using namespace Engine;
using Gobble::Test::TempDir;

TEST(InstanceTest, ALaterCopyAsksTheListeningOneToComeToTheFront) {
    TempDir dir;
    const std::filesystem::path other = dir.Path() / "other";
    EXPECT_FALSE(InstanceChannel::AskToRaise(dir.Path()));  // nobody listens yet
    ASSERT_TRUE(InstanceChannel::Listen(dir.Path()));
    EXPECT_FALSE(InstanceChannel::TakeRaiseRequest());
    EXPECT_TRUE(InstanceChannel::AskToRaise(dir.Path()));
    EXPECT_TRUE(InstanceChannel::AskToRaise(dir.Path() / "."));  // the same folder, spelled otherwise
    EXPECT_FALSE(InstanceChannel::AskToRaise(other));            // another data folder
    EXPECT_TRUE(InstanceChannel::TakeRaiseRequest());            // both requests, taken once
    EXPECT_FALSE(InstanceChannel::TakeRaiseRequest());
    InstanceChannel::Close();
    EXPECT_FALSE(InstanceChannel::AskToRaise(dir.Path()));
}

TEST(InstanceTest, FileLockIsHeldByOneHolderAtATime) {
    TempDir dir;
    // The test never makes "sub", so taking the lock also has to create its folder.
    const std::filesystem::path name = dir.Path() / "sub" / "x.lock";
    FileLock::EState state = FileLock::EState::Failed;
    FileLock first = FileLock::TryTake(name, state);
    EXPECT_EQ(state, FileLock::EState::Held);
    FileLock second = FileLock::TryTake(name, state);
    EXPECT_EQ(state, FileLock::EState::Busy);
    EXPECT_FALSE(second.Held());
    // The move hands the lock on, so releasing it through moved is enough to free the file.
    FileLock moved = std::move(first);
    EXPECT_TRUE(moved.Held());
    moved.Release();
    second = FileLock::TryTake(name, state);
    EXPECT_EQ(state, FileLock::EState::Held);
    // A lock file that cannot be made: a regular file where its folder should be.
    FileLock blocked = FileLock::TryTake(name / "inside", state);
    EXPECT_EQ(state, FileLock::EState::Failed);
}
