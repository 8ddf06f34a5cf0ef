// Runs the fondix-solve executable as a user would and checks what it prints.

#include "solver_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <vector>

namespace {

struct Result {
    int exitCode = -1;
    std::string out;
};

// Runs the solver with arguments (trusted test text) and captures stdout; stderr to a file.
Result RunSolver(const std::string& arguments, const std::string& stderrPath = "/dev/null") {
    const std::string command =
        std::string("'") + FONDIX_SOLVE_PATH + "' " + arguments + " 2>" + stderrPath;
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.out.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

using fondix::cli::testing::ReadFile;

TEST(SolveCommand, PrintsTheCountsOfEveryPuzzle) {
    const std::pair<const char*, const char*> cases[] = {
        {"3x20", "solutions  2\ntrials     5266\n"},
        {"white-7x7", "solutions  95\n"},
        {"5", "solutions  1\n"},
        {"milk-8x8", "solutions  65\n"},
    };
    for (const auto& [puzzle, expected] : cases) {
        const Result r = RunSolver(std::string(puzzle) + " --seed 3");
        EXPECT_EQ(r.exitCode, 0) << puzzle;
        EXPECT_NE(r.out.find(expected), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("time       "), std::string::npos);
    }
}

// The grid as printed, and turned over and round: the piece order decides which image is found.
std::vector<std::string> Images(std::vector<std::string> rows) {
    std::vector<std::string> images;
    for (int turn = 0; turn < 4; ++turn) {
        if (turn % 2 == 1) {
            std::reverse(rows.begin(), rows.end());
        } else if (turn == 2) {
            for (std::string& row : rows) {
                std::reverse(row.begin(), row.end());
            }
        }
        std::string text;
        for (const std::string& row : rows) {
            text += row + "\n";
        }
        images.push_back(text);
    }
    return images;
}

bool PrintsAnImageOf(const std::string& out, const std::vector<std::string>& rows) {
    for (const std::string& image : Images(rows)) {
        if (out.find(image) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(SolveCommand, TextSolutionsOfTheThreeByTwenty) {
    const Result r = RunSolver("3x20 --seed 1 --solutions text");
    ASSERT_EQ(r.exitCode, 0);
    // The two solutions, each once, as rows of piece letters.
    EXPECT_NE(r.out.find("solution 1\n"), std::string::npos);
    EXPECT_NE(r.out.find("solution 2\n"), std::string::npos);
    EXPECT_EQ(r.out.find("solution 3\n"), std::string::npos);
    EXPECT_TRUE(PrintsAnImageOf(
        r.out, {"UUXIIIIIZWWTTTFLLLLV", "UXXXPPZZZYWWTFFFNNLV", "UUXPPPZYYYYWTFNNNVVV"}))
        << r.out;
    EXPECT_TRUE(PrintsAnImageOf(
        r.out, {"UUXIIIIINNNFTWYYYYZV", "UXXXPPLNNFFFTWWYZZZV", "UUXPPPLLLLFTTTWWZVVV"}))
        << r.out;
}

TEST(SolveCommand, JsonLinesToAFileAndTheSummaryToStdout) {
    const auto path = std::filesystem::temp_directory_path() / "fondix-command-test.jsonl";
    std::filesystem::remove(path);
    const Result r = RunSolver("white-7x7 --seed 2 --solutions json -o '" + path.string() + "'");
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("solutions  95\n"), std::string::npos);
    const std::string json = ReadFile(path);
    EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 95);
    EXPECT_EQ(json.rfind("{\"puzzle\":\"white-7x7\",\"solution\":1,", 0), 0u);
    std::filesystem::remove(path);
}

TEST(SolveCommand, BadArgumentsFailWithAMessage) {
    const auto err = std::filesystem::temp_directory_path() / "fondix-command-test.err";
    const std::pair<const char*, int> cases[] = {
        {"nine", 2},       {"0 --seed x", 2},
        {"0 --jobs 0", 2}, {"0 --solutions svg --output", 2},
        {"", 2},           {"3x20 --solutions text -o /nonexistent-dir/out.txt", 1},
    };
    for (const auto& [arguments, code] : cases) {
        const Result r = RunSolver(arguments, err.string());
        EXPECT_EQ(r.exitCode, code) << arguments;
        EXPECT_EQ(ReadFile(err).rfind("fondix-solve: ", 0), 0u) << ReadFile(err);
    }
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-dir/out.txt"));
    std::filesystem::remove(err);
}

TEST(SolveCommand, HelpAndList) {
    Result r = RunSolver("--help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.rfind("Usage: fondix-solve", 0), 0u);
    r = RunSolver("--list");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("7  white-7x7  7 x 7, 8 pieces\n"), std::string::npos) << r.out;
}

} // namespace
