#include "solve_options.h"

#include <gtest/gtest.h>

namespace fondix::cli {
namespace {

TEST(FindPuzzle, ByIndexNameAndSize) {
    const std::pair<const char*, int> cases[] = {
        {"0", 0},    {"7", 7},         {"milk-6x10", 0}, {"MILK-5x12", 1},
        {"4x15", 2}, {"3x20", 3},      {"8x8", 4},       {"black-6x11", 5},
        {"5x8", 6},  {"white-7x7", 7}, {"8", -1},        {"-1", -1},
        {"6x6", -1}, {"", -1},         {"milk", -1},     {"00x", -1},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(FindPuzzle(name), expected) << name;
    }
}

TEST(ParseSolveOptions, AcceptedCommandLines) {
    auto parsed = ParseSolveOptions({"3x20", "--seed", "42", "--solutions", "json", "-o", "x.jsonl",
                                     "--no-progress", "-j", "3", "--first", "10", "--stats"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->puzzle, 3);
    EXPECT_EQ(parsed.options->seed, 42u);
    EXPECT_EQ(parsed.options->format, SolutionFormat::Json);
    EXPECT_EQ(parsed.options->outputPath, "x.jsonl");
    EXPECT_FALSE(parsed.options->progress);
    EXPECT_EQ(parsed.options->jobs, 3);
    EXPECT_EQ(parsed.options->first, 10);
    EXPECT_TRUE(parsed.options->stats);

    parsed = ParseSolveOptions({"--help"});
    ASSERT_TRUE(parsed.options);
    EXPECT_TRUE(parsed.options->help);
    parsed = ParseSolveOptions({"--list"});
    ASSERT_TRUE(parsed.options);
    EXPECT_TRUE(parsed.options->list);
}

TEST(ParseSolveOptions, RejectedCommandLinesSayWhy) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "no puzzle"},
        {{"9"}, "unknown puzzle '9'"},
        {{"0", "1"}, "more than one puzzle"},
        {{"0", "--seed"}, "needs a value"},
        {{"0", "--seed", "-3"}, "invalid seed '-3'"},
        {{"0", "--seed", "12abc"}, "invalid seed"},
        {{"0", "--seed", "99999999999"}, "invalid seed"},
        {{"0", "--solutions", "svg2"}, "unknown solution format"},
        {{"0", "--jobs", "0"}, "jobs out of range: '0'"},
        {{"0", "-j", "257"}, "jobs out of range"},
        {{"0", "-j", "two"}, "jobs out of range"},
        {{"0", "--first", "0"}, "invalid count for --first"},
        {{"0", "--first"}, "needs a value"},
        {{"0", "--frobnicate"}, "unknown option '--frobnicate'"},
        {{"0", "-o", "out.txt"}, "--output needs --solutions"},
        {{"0", "--solutions", "text", "-o"}, "needs a file name"},
    };
    for (const auto& [args, message] : cases) {
        const ParseResult parsed = ParseSolveOptions(args);
        EXPECT_FALSE(parsed.options);
        EXPECT_NE(parsed.error.find(message), std::string::npos) << parsed.error;
    }
}

} // namespace
} // namespace fondix::cli
