// A file held by one run is refused to any other, within a process or across processes, and
// is free again once released.

#include "file_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fondix::run {
namespace {

class FileLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("fondix-lock-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
};

TEST_F(FileLockTest, ASecondHolderIsRefusedWithTheFirstOnesProcess) {
    const std::string checkpoint = Path("run.checkpoint");
    FileLock first;
    std::string error;
    ASSERT_TRUE(first.Acquire(checkpoint, "checkpoint", error)) << error;

    FileLock second;
    EXPECT_FALSE(second.Acquire(checkpoint, "checkpoint", error));
    EXPECT_NE(error.find("checkpoint '" + checkpoint + "' is in use by another run"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("process " + std::to_string(::getpid())), std::string::npos) << error;

    first.Release();
    EXPECT_FALSE(std::filesystem::exists(checkpoint + ".lock")) << "removed on release";
    EXPECT_TRUE(second.Acquire(checkpoint, "checkpoint", error)) << error;
}

TEST_F(FileLockTest, ALockFileLeftByAKilledRunIsTakenOver) {
    const std::string result = Path("shard.json");
    std::ofstream(result + ".lock") << "999999 elsewhere\n";
    FileLock lock;
    std::string error;
    EXPECT_TRUE(lock.Acquire(result, "result file", error)) << error;
}

TEST_F(FileLockTest, OnlyTheSameFileIsExcluded) {
    FileLock one;
    FileLock other;
    std::string error;
    ASSERT_TRUE(one.Acquire(Path("a"), "checkpoint", error)) << error;
    EXPECT_TRUE(other.Acquire(Path("b"), "checkpoint", error)) << error;
}

TEST_F(FileLockTest, AFolderThatCannotBeWrittenLeavesTheRunUnlockedWithANote) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder";
    }
    const std::string checkpoint = Path("run.checkpoint");
    std::ofstream(checkpoint) << "recorded work\n";
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_read |
                                              std::filesystem::perms::owner_exec);
    FileLock lock;
    std::string error;
    const bool acquired = lock.Acquire(checkpoint, "checkpoint", error);
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    EXPECT_TRUE(acquired) << error;
    EXPECT_NE(lock.Note().find("cannot be locked here"), std::string::npos) << lock.Note();
}

} // namespace
} // namespace fondix::run
