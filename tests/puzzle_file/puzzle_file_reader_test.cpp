#include "format_limits.h"
#include "puzzle_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fondix::puzzle_file {
namespace {

namespace fs = std::filesystem;

const std::string Small = "fondix-puzzle 1\nboard\n  ##\nset domino\n";

class PuzzleFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("fondix-puzzle-file-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Write(const std::string& name, const std::string& text) const {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    fs::path folder;
};

TEST_F(PuzzleFileTest, ARegularFileReadsLikeItsText) {
    const std::string path = Write("small.fdx", Small);
    const ReadResult fromFile = ReadPuzzleFile(path);
    const ReadResult fromText = ReadPuzzleText(Small, path);
    ASSERT_TRUE(fromFile) << fromFile.error.Text();
    EXPECT_EQ(*fromFile.puzzle, *fromText.puzzle);
}

TEST_F(PuzzleFileTest, ErrorsInsideTheFileCarryItsPath) {
    const std::string path = Write("bad.fdx", "fondix-puzzle 1\nboards\n");
    const ReadResult result = ReadPuzzleFile(path);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error.file, path);
    EXPECT_EQ(result.error.line, 2);
}

TEST_F(PuzzleFileTest, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    const fs::path fifo = folder / "pipe.fdx";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {(folder / "missing.fdx").string(), "cannot read the file: No such file or directory"},
        {folder.string(), "cannot read the file: it is a directory, not a regular file"},
        {fifo.string(), "cannot read the file: it is a FIFO, not a regular file"},
        {"/dev/null", "cannot read the file: it is a device, not a regular file"},
    };
    for (const Case& c : cases) {
        const ReadResult result = ReadPuzzleFile(c.path);
        ASSERT_FALSE(result) << c.path;
        EXPECT_EQ(result.error.file, c.path);
        EXPECT_EQ(result.error.line, 0);
        EXPECT_EQ(result.error.message.find(c.message), 0u) << result.error.message;
    }
}

TEST_F(PuzzleFileTest, AFileOverTheLimitIsRefusedAndOneAtTheLimitIsRead) {
    // Padded with comment lines so that the file at the limit is still a good puzzle file.
    std::string atLimit = Small;
    while (atLimit.size() < MaxFileBytes) {
        const std::size_t length = std::min<std::size_t>(MaxFileBytes - atLimit.size(), 64);
        atLimit += '#';
        atLimit += std::string(length - 2, '-');
        atLimit += '\n';
    }
    ASSERT_EQ(atLimit.size(), MaxFileBytes);
    const ReadResult read = ReadPuzzleFile(Write("limit.fdx", atLimit));
    EXPECT_TRUE(read) << read.error.Text();
    const ReadResult refused = ReadPuzzleFile(Write("over.fdx", atLimit + "\n"));
    ASSERT_FALSE(refused);
    EXPECT_NE(
        refused.error.message.find("the file is larger than 1 MiB, more than any puzzle needs"),
        std::string::npos)
        << refused.error.message;
}

} // namespace
} // namespace fondix::puzzle_file
