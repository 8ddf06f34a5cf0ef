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
    EXPECT_EQ(parsed.options->format, run::SolutionFormat::Json);
    EXPECT_EQ(parsed.options->outputPath, "x.jsonl");
    EXPECT_FALSE(parsed.options->progress);
    EXPECT_EQ(parsed.options->jobs, 3);
    EXPECT_EQ(parsed.options->first, 10);
    EXPECT_TRUE(parsed.options->stats);

    // The GNU forms: a value after '=', or joined to a one-letter option.
    parsed = ParseSolveOptions({"--jobs=2", "-s5", "--solutions=svg", "pieces.fdx", "--count=all",
                                "--shard=3/8", "--checkpoint=c"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->jobs, 2);
    EXPECT_EQ(parsed.options->seed, 5u);
    EXPECT_EQ(parsed.options->puzzle, -1);
    EXPECT_EQ(parsed.options->puzzleFile, "pieces.fdx");
    EXPECT_EQ(parsed.options->count, run::CountKind::All);
    EXPECT_EQ(parsed.options->shard, 3);
    EXPECT_EQ(parsed.options->shards, 8);
    EXPECT_EQ(parsed.options->checkpointPath, "c");

    parsed = ParseSolveOptions({"6x10", "-ofile.svg", "--solutions", "svg"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->outputPath, "file.svg");

    parsed = ParseSolveOptions({"merge", "a.json", "b.json", "--solutions", "text"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_TRUE(parsed.options->merge);
    EXPECT_EQ(parsed.options->mergeFiles, (std::vector<std::string>{"a.json", "b.json"}));

    parsed = ParseSolveOptions({"--export-builtin", "8x8", "-o", "scott.fdx"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->exportBuiltin, 4);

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
        {{"0", "1"}, "more than one puzzle"},
        {{"0", "--seed"}, "needs a value"},
        {{"0", "--seed", "-3"}, "invalid seed '-3'"},
        {{"0", "--seed", "12abc"}, "invalid seed"},
        {{"0", "--seed", "99999999999"}, "invalid seed"},
        {{"0", "--solutions", "svg2"}, "unknown solution format"},
        {{"0", "--jobs", "0"}, "jobs out of range: '0'"},
        {{"0", "-j", "257"}, "jobs out of range: '257' (allowed: 1 to 256)"},
        {{"0", "-j", "two"}, "jobs out of range"},
        {{"0", "--first", "0"}, "invalid count for --first"},
        {{"0", "--first"}, "needs a value"},
        {{"0", "--frobnicate"}, "unknown option '--frobnicate'"},
        {{"0", "-o", "out.txt"}, "--output needs --solutions"},
        {{"0", "--solutions", "text", "-o"}, "option -o needs a value"},
        {{"0", "--solutions=text", "--output="}, "needs a file name"},
        {{"0", "--jobs=0"}, "jobs out of range: '0' (allowed: 1 to 256)"},
        {{"0", "-j0"}, "jobs out of range"},
        {{"0", "--stats=yes"}, "option --stats takes no value"},
        {{"0", "--count", "some"}, "unknown count 'some'"},
        {{"x.fdx", "--shard", "3/2"}, "shard 3 out of range (allowed: 1 to 2)"},
        {{"x.fdx", "--shard", "2"}, "needs both K and N"},
        {{"x.fdx", "--shards", "4"}, "needs both K and N"},
        {{"x.fdx", "--shard", "0/4"}, "K from 1"},
        {{"x.fdx", "--shard", "1/0"}, "expected K/N"},
        {{"0", "--seed", "1", "--shard", "1/2", "--first", "3"},
         "--first cannot be combined with shards"},
        {{"0", "--shard", "1/2"}, "need --seed"},
        {{"0", "--checkpoint", "c"}, "need --seed"},
        {{"x.fdx", "--shard", "1/2", "--solutions", "text", "-o", "s.txt"}, "give -o to the merge"},
        {{"merge", "a.json", "--checkpoint", "c"}, "--checkpoint and --check do not apply"},
        {{"merge", "a.json", "--check"}, "--checkpoint and --check do not apply"},
        {{"0", "--result", "r.json"}, "--result is for a shard"},
        {{"merge"}, "merge needs the shards' result files"},
        {{"--export-builtin", "9x9"}, "unknown built-in puzzle '9x9'"},
        {{"--export-builtin", "0", "1"}, "takes no puzzle"},
    };
    for (const auto& [args, message] : cases) {
        const ParseResult parsed = ParseSolveOptions(args);
        EXPECT_FALSE(parsed.options);
        EXPECT_NE(parsed.error.find(message), std::string::npos) << parsed.error;
    }
}

} // namespace
} // namespace fondix::cli
