// A shard's result file, written a task at a time in the order the tasks finish, read back by
// task; and damage anywhere in its lines refused before anything of it is used.

#include "shard_result_file.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace fondix::run {
namespace {

class ShardFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("fondix-" + std::to_string(::getpid()) + "-shard-file");
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
};

TaskOutcome OutcomeWithRecords(std::size_t task, int records) {
    TaskOutcome outcome;
    for (int k = 0; k < records; ++k) {
        const std::uint8_t bytes[] = {static_cast<std::uint8_t>(task), static_cast<std::uint8_t>(k),
                                      0xab};
        outcome.AddRecord(bytes, sizeof bytes, 10 * static_cast<std::uint64_t>(k));
    }
    outcome.trials = 1000 + task;
    outcome.all = static_cast<std::uint64_t>(records);
    outcome.distinct = static_cast<std::uint64_t>(records);
    return outcome;
}

// A shard of three tasks, as they finished: out of task order.
ShardResult ThreeTasks() {
    ShardResult result;
    result.puzzleText = R"({"title":"small"})";
    result.identity = {ProgramVersion(),
                       "general",
                       "small.fdx",
                       Hex64(Fnv1a64(result.puzzleText)),
                       0,
                       2,
                       1,
                       3,
                       9,
                       "all"};
    result.microseconds = 1234;
    for (const auto& [task, records] : {std::pair{7, 3}, std::pair{2, 0}, std::pair{4, 40}}) {
        result.tasks.emplace_back(task, OutcomeWithRecords(task, records));
    }
    return result;
}

std::vector<std::string> LinesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The lines with the end's checksum made anew, as a deliberate edit would leave them.
std::vector<std::string> Resealed(std::vector<std::string> lines) {
    nlohmann::json end = nlohmann::json::parse(lines.back());
    lines.pop_back();
    end["checksum"] = Hex64(Fnv1a64(Joined(lines)));
    lines.push_back(end.dump());
    return lines;
}

TEST_F(ShardFileTest, TasksWrittenAsTheyFinishAreReadBackByTask) {
    const ShardResult written = ThreeTasks();
    std::string error;
    ASSERT_TRUE(WriteShardResult(Path("shard.json"), written, error)) << error;
    EXPECT_EQ(LinesOf(Path("shard.json")).size(), 5u) << "a head, three tasks and an end";

    ShardResult read;
    ASSERT_TRUE(ReadShardResult(Path("shard.json"), read, error)) << error;
    EXPECT_EQ(read.identity, written.identity);
    EXPECT_EQ(read.puzzleText, written.puzzleText);
    EXPECT_EQ(read.microseconds, written.microseconds);
    ASSERT_EQ(read.tasks.size(), 3u);
    for (const auto& [task, outcome] : read.tasks) {
        SCOPED_TRACE(task);
        const auto same = std::find_if(written.tasks.begin(), written.tasks.end(),
                                       [&](const auto& w) { return w.first == task; });
        ASSERT_NE(same, written.tasks.end());
        EXPECT_EQ(outcome.records, same->second.records);
        EXPECT_EQ(outcome.recordEnds, same->second.recordEnds);
        EXPECT_EQ(outcome.recordTrials, same->second.recordTrials);
        EXPECT_EQ(outcome.trials, same->second.trials);
        EXPECT_EQ(outcome.all, same->second.all);
    }
    EXPECT_EQ(read.tasks[0].first, 2u);
    EXPECT_EQ(read.tasks[1].first, 4u);
    EXPECT_EQ(read.tasks[2].first, 7u);

    // The same work in another order is the same work.
    ShardResult reordered = written;
    std::swap(reordered.tasks[0], reordered.tasks[2]);
    reordered.microseconds = 99;
    ASSERT_TRUE(WriteShardResult(Path("again.json"), reordered, error)) << error;
    ShardIndex index;
    ASSERT_TRUE(IndexShardResult(Path("again.json"), index, error)) << error;
    EXPECT_EQ(index.workChecksum, read.workChecksum);
    EXPECT_NE(index.checksum, read.checksum);
}

TEST_F(ShardFileTest, DamageAnywhereInTheLinesIsRefused) {
    std::string error;
    ASSERT_TRUE(WriteShardResult(Path("shard.json"), ThreeTasks(), error)) << error;
    const std::vector<std::string> original = LinesOf(Path("shard.json"));
    using Lines = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<std::string(Lines)> edit;
        const char* message;
    };
    const Case cases[] = {
        {"a digit of a record changed",
         [](Lines lines) {
             lines[3][lines[3].find("ab\"")] = 'c';
             return Joined(lines);
         },
         "checksum does not match"},
        {"a task's line dropped",
         [](Lines lines) {
             lines.erase(lines.begin() + 2);
             return Joined(lines);
         },
         "the sums of its tasks"},
        {"cut in the middle of a task's line",
         [](Lines lines) { return Joined(lines).substr(0, lines[0].size() + 20); }, "cut short"},
        {"cut after a whole task's line",
         [](Lines lines) {
             lines.resize(3);
             return Joined(lines);
         },
         "cut short"},
        {"the end without its newline",
         [](Lines lines) {
             const std::string text = Joined(lines);
             return text.substr(0, text.size() - 1);
         },
         "cut short"},
        {"a line after the end",
         [](Lines lines) {
             lines.push_back(lines[1]);
             return Joined(lines);
         },
         "lines after its end"},
        {"a task's line twice, the checksum made anew",
         [](Lines lines) {
             lines.insert(lines.begin() + 2, lines[2]);
             return Joined(Resealed(lines));
         },
         "the sums of its tasks"},
        {"a task's count changed, the checksum made anew",
         [](Lines lines) {
             nlohmann::json task = nlohmann::json::parse(lines[1]);
             task["trials"] = task["trials"].get<std::uint64_t>() + 1;
             lines[1] = task.dump();
             return Joined(Resealed(lines));
         },
         "the sums of its tasks"},
        {"a blank line",
         [](Lines lines) {
             lines.insert(lines.begin() + 2, "");
             return Joined(lines);
         },
         "damaged at line 3"},
        {"the end missing its checksum",
         [](Lines lines) {
             nlohmann::json end = nlohmann::json::parse(lines.back());
             end.erase("checksum");
             lines.back() = end.dump();
             return Joined(lines);
         },
         "checksum does not match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(Path("edited.json"), std::ios::binary | std::ios::trunc) << c.edit(original);
        ShardIndex index;
        error.clear();
        EXPECT_FALSE(IndexShardResult(Path("edited.json"), index, error));
        EXPECT_NE(error.find(Path("edited.json") + ": damaged"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }

    // A task's line twice with every count made to agree: the same task is not taken twice.
    Lines twice = original;
    twice.insert(twice.begin() + 1, twice[1]);
    nlohmann::json end = nlohmann::json::parse(twice.back());
    const nlohmann::json task = nlohmann::json::parse(twice[1]);
    for (const char* count : {"trials", "all", "distinct"}) {
        end["counts"][count] =
            end["counts"][count].get<std::uint64_t>() + task[count].get<std::uint64_t>();
    }
    twice.back() = end.dump();
    std::ofstream(Path("edited.json"), std::ios::binary | std::ios::trunc)
        << Joined(Resealed(twice));
    ShardIndex index;
    EXPECT_FALSE(IndexShardResult(Path("edited.json"), index, error));
    EXPECT_NE(error.find("task 7 is there twice"), std::string::npos) << error;
}

TEST_F(ShardFileTest, AFileOfTheFormerSingleDocumentFormatIsAnotherFormat) {
    const nlohmann::json former = {
        {"format", "fondix-shard-result"}, {"version", 2}, {"tasks", nlohmann::json::array()}};
    std::ofstream(Path("old.json"), std::ios::binary) << former.dump() << "\n";
    ShardIndex index;
    std::string error;
    EXPECT_FALSE(IndexShardResult(Path("old.json"), index, error));
    EXPECT_NE(error.find("written in another result format"), std::string::npos) << error;
}

} // namespace
} // namespace fondix::run
