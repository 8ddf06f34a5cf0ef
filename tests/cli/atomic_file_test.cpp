#include "atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fondix::cli {
namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            fs::temp_directory_path() /
            ("fondix-atomic-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path dir;
};

TEST_F(AtomicFile, WritesAndReplacesWholeFiles) {
    const fs::path path = dir / "out.txt";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path.string(), "first\n", &error)) << error;
    EXPECT_EQ(Read(path), "first\n");
    ASSERT_TRUE(WriteFileAtomically(path.string(), "second", &error)) << error;
    EXPECT_EQ(Read(path), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

TEST_F(AtomicFile, FailureLeavesNothingAndSaysWhy) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomically((dir / "missing" / "out.txt").string(), "x", &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;

    // A directory in the way of the rename: the old directory stays, no temporary remains.
    fs::create_directory(dir / "taken");
    fs::create_directory(dir / "taken" / "inside");
    error.clear();
    EXPECT_FALSE(WriteFileAtomically((dir / "taken").string(), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

} // namespace
} // namespace fondix::cli
