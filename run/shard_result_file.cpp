#include "shard_result_file.h"

#include "outcome_json.h"
#include "read_at.h"
#include "stored_fields.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fondix::run {

namespace {

constexpr const char* Format = "fondix-shard-result";
constexpr int Version = 3;

// Fnv1a64 of bytes that follow those which gave the hash.
std::uint64_t MoreFnv1a64(std::uint64_t hash, std::string_view bytes) {
    for (const char ch : bytes) {
        hash ^= static_cast<unsigned char>(ch);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

nlohmann::json CountsJson(const CountTotals& totals) {
    return {{"trials", totals.trials}, {"all", totals.all}, {"distinct", totals.distinct}};
}

// Why the first line is not the head of a result file of this format; empty when it is.
std::string HeadProblem(const std::string& line, ShardIndex& index) {
    const nlohmann::json head = nlohmann::json::parse(line, nullptr, false);
    std::string format;
    if (!head.is_object()) {
        return "damaged: not a shard result file of fondix-solve";
    }
    if (!TextField(head, "format", format) || format != Format) {
        return "not a shard result file of fondix-solve";
    }
    int version = 0;
    if (!WholeField(head, "version", version) || version != Version) {
        return "written in another result format";
    }
    std::string why = "its identity is missing";
    const auto identity = head.find("identity");
    if (identity == head.end() || !IdentityFromJson(*identity, index.identity, why)) {
        return "damaged: " + why;
    }
    const auto puzzle = head.find("puzzle");
    if (puzzle == head.end() || !puzzle->is_object()) {
        return "damaged: its puzzle is missing";
    }
    index.puzzleText = puzzle->dump();
    if (Hex64(Fnv1a64(index.puzzleText)) != index.identity.puzzleHash) {
        return "damaged: its puzzle does not match its identity";
    }
    index.workChecksum = identity->dump();
    return {};
}

// Why the last line is not the end of this file's tasks; empty when it is.
std::string EndProblem(const nlohmann::json& end, const CountTotals& totals,
                       std::uint64_t hashBefore, ShardIndex& index) {
    const auto counts = end.find("counts");
    CountTotals stated;
    if (counts == end.end() || !WholeField(*counts, "trials", stated.trials) ||
        !WholeField(*counts, "all", stated.all) ||
        !WholeField(*counts, "distinct", stated.distinct) || stated.trials != totals.trials ||
        stated.all != totals.all || stated.distinct != totals.distinct) {
        return "damaged: its counts are not the sums of its tasks'";
    }
    if (!WholeField(end, "microseconds", index.microseconds)) {
        return "damaged: its time is missing";
    }
    if (!TextField(end, "checksum", index.checksum) || index.checksum != Hex64(hashBefore)) {
        return "damaged: its checksum does not match its content";
    }
    return {};
}

} // namespace

bool IndexShardResult(const std::string& path, ShardIndex& index, std::string& error) {
    const auto fail = [&](const std::string& why) {
        error = path + ": " + why;
        return false;
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return fail(errno == ENOENT ? "no such result file" : std::strerror(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        return fail("a folder, not a result file");
    }
    if (!S_ISREG(info.st_mode)) {
        return fail("not a regular file, so not a result file");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return fail("cannot be read");
    }
    index = ShardIndex{};
    CountTotals totals;
    std::uint64_t hash = Fnv1a64("");
    std::uint64_t offset = 0;
    bool ended = false;
    std::string line;
    for (std::size_t number = 1; std::getline(file, line); ++number) {
        const std::string at = " at line " + std::to_string(number);
        if (file.eof()) {
            return fail("damaged" + at + ": cut short");
        }
        if (ended) {
            return fail("damaged" + at + ": lines after its end");
        }
        if (number == 1) {
            if (const std::string problem = HeadProblem(line, index); !problem.empty()) {
                return fail(problem);
            }
        } else {
            const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
            if (json.is_object() && !json.contains("task")) {
                if (const std::string problem = EndProblem(json, totals, hash, index);
                    !problem.empty()) {
                    return fail(problem);
                }
                ended = true;
            } else {
                std::size_t task = 0;
                TaskOutcome outcome;
                std::string why;
                if (!OutcomeFromJson(json, task, outcome, why)) {
                    return fail("damaged" + at + ": " + why);
                }
                if (!totals.Add(outcome)) {
                    return fail("damaged: its counts add up to more than 2^64 - 1");
                }
                index.tasks.push_back({task, offset, line.size(), Fnv1a64(line), outcome.trials});
            }
        }
        hash = MoreFnv1a64(MoreFnv1a64(hash, line), "\n");
        offset += line.size() + 1;
    }
    if (file.bad()) {
        return fail("cannot be read");
    }
    if (offset == 0) {
        return fail("damaged: not a shard result file of fondix-solve");
    }
    if (!ended) {
        return fail("damaged: cut short, its end is missing");
    }
    std::sort(index.tasks.begin(), index.tasks.end(),
              [](const ShardTaskLine& a, const ShardTaskLine& b) { return a.task < b.task; });
    for (std::size_t k = 0; k < index.tasks.size(); ++k) {
        if (k > 0 && index.tasks[k].task == index.tasks[k - 1].task) {
            return fail("damaged: task " + std::to_string(index.tasks[k].task) + " is there twice");
        }
        index.workChecksum += Hex64(index.tasks[k].hash);
    }
    index.workChecksum = Hex64(Fnv1a64(index.workChecksum));
    return true;
}

bool LoadShardTask(const std::string& path, const ShardTaskLine& line, TaskOutcome& outcome,
                   std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::string bytes(line.length, '\0');
    const bool read = ReadAt(fd, bytes, line.offset);
    const int code = errno;
    ::close(fd);
    if (!read && code != 0) {
        error = path + ": cannot be read: " + std::strerror(code);
        return false;
    }
    std::size_t task = 0;
    std::string why;
    if (!read || Fnv1a64(bytes) != line.hash ||
        !OutcomeFromJson(nlohmann::json::parse(bytes, nullptr, false), task, outcome, why) ||
        task != line.task) {
        error = path + ": changed while it was read";
        return false;
    }
    return true;
}

bool ShardResultWriter::Open(const std::string& path, const RunIdentity& identity,
                             const std::string& puzzleText, std::string& error) {
    path_ = path;
    // Under a fixed name beside the file: a shard killed outright and run again takes it over,
    // rather than leaving one behind each time. The run's lock on the file keeps others off it.
    if (!target_.Open(path, error, /*fixedTemporaryName=*/true)) {
        return false;
    }
    hash_ = Fnv1a64("");
    const nlohmann::json head = {
        {"format", Format},
        {"version", Version},
        {"identity", IdentityToJson(identity)},
        {"puzzle", nlohmann::json::parse(puzzleText, nullptr, false)},
    };
    WriteLine(head.dump());
    return true;
}

bool ShardResultWriter::Add(std::size_t task, const TaskOutcome& outcome, std::string& error) {
    if (!totals_.Add(outcome)) {
        error = path_ + ": its counts add up to more than 2^64 - 1";
        return false;
    }
    WriteLine(OutcomeToJson(task, outcome).dump());
    return true;
}

bool ShardResultWriter::Commit(std::uint64_t microseconds, std::string& error) {
    const nlohmann::json end = {
        {"counts", CountsJson(totals_)},
        {"microseconds", microseconds},
        {"checksum", Hex64(hash_)},
    };
    WriteLine(end.dump());
    return target_.Commit(error);
}

void ShardResultWriter::WriteLine(const std::string& text) {
    const std::string line = text + "\n";
    hash_ = MoreFnv1a64(hash_, line);
    target_.Write(line);
}

bool WriteShardResult(const std::string& path, const ShardResult& result, std::string& error) {
    ShardResultWriter writer;
    if (!writer.Open(path, result.identity, result.puzzleText, error)) {
        return false;
    }
    for (const auto& [task, outcome] : result.tasks) {
        if (!writer.Add(task, outcome, error)) {
            return false;
        }
    }
    return writer.Commit(result.microseconds, error);
}

bool ReadShardResult(const std::string& path, ShardResult& result, std::string& error) {
    ShardIndex index;
    if (!IndexShardResult(path, index, error)) {
        return false;
    }
    result.identity = index.identity;
    result.puzzleText = index.puzzleText;
    result.microseconds = index.microseconds;
    result.checksum = index.checksum;
    result.workChecksum = index.workChecksum;
    result.tasks.clear();
    for (const ShardTaskLine& line : index.tasks) {
        TaskOutcome outcome;
        if (!LoadShardTask(path, line, outcome, error)) {
            return false;
        }
        result.tasks.emplace_back(line.task, std::move(outcome));
    }
    return true;
}

} // namespace fondix::run
