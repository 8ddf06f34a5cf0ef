#include "shard_result_file.h"

#include "count_totals.h"
#include "outcome_json.h"
#include "output_target.h"
#include "stored_fields.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fondix::run {

namespace {

constexpr const char* Format = "fondix-shard-result";
constexpr int Version = 2;

} // namespace

bool WriteShardResult(const std::string& path, const ShardResult& result, std::string& error) {
    nlohmann::json tasks = nlohmann::json::array();
    CountTotals totals;
    for (const auto& [task, outcome] : result.tasks) {
        tasks.push_back(OutcomeToJson(task, outcome));
        if (!totals.Add(outcome)) {
            error = path + ": its counts add up to more than 2^64 - 1";
            return false;
        }
    }
    nlohmann::json json = {
        {"format", Format},
        {"version", Version},
        {"identity", IdentityToJson(result.identity)},
        {"puzzle", nlohmann::json::parse(result.puzzleText, nullptr, false)},
        {"tasks", std::move(tasks)},
        {"counts", {{"trials", totals.trials}, {"all", totals.all}, {"distinct", totals.distinct}}},
        {"microseconds", result.microseconds},
    };
    // The checksum covers the content as written without it; a reader takes it out again.
    json["checksum"] = Hex64(Fnv1a64(json.dump()));
    OutputTarget target;
    if (!target.Open(path, error)) {
        return false;
    }
    target.Write(json.dump());
    target.Write("\n");
    return target.Commit(error);
}

bool ReadShardResult(const std::string& path, ShardResult& result, std::string& error) {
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
    std::stringstream content;
    content << file.rdbuf();
    if (!file) {
        return fail("cannot be read");
    }
    nlohmann::json json = nlohmann::json::parse(content.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("checksum") ||
        !json["checksum"].is_string()) {
        return fail("damaged: not a shard result file of fondix-solve");
    }
    result.checksum = json["checksum"].get<std::string>();
    json.erase("checksum");
    if (Hex64(Fnv1a64(json.dump())) != result.checksum) {
        return fail("damaged: its checksum does not match its content");
    }
    std::string format;
    if (!TextField(json, "format", format) || format != Format) {
        return fail("not a shard result file of fondix-solve");
    }
    int version = 0;
    if (!WholeField(json, "version", version) || version != Version) {
        return fail("written in another result format");
    }
    std::string why = "its identity is missing";
    const auto identity = json.find("identity");
    if (identity == json.end() || !IdentityFromJson(*identity, result.identity, why)) {
        return fail("damaged: " + why);
    }
    const auto puzzle = json.find("puzzle");
    if (puzzle == json.end() || !puzzle->is_object()) {
        return fail("damaged: its puzzle is missing");
    }
    result.puzzleText = puzzle->dump();
    if (Hex64(Fnv1a64(result.puzzleText)) != result.identity.puzzleHash) {
        return fail("damaged: its puzzle does not match its identity");
    }
    const auto tasks = json.find("tasks");
    if (tasks == json.end() || !tasks->is_array()) {
        return fail("damaged: its tasks are missing");
    }
    if (!WholeField(json, "microseconds", result.microseconds)) {
        return fail("damaged: its time is missing");
    }
    result.workChecksum = Hex64(Fnv1a64(identity->dump() + tasks->dump()));
    result.tasks.clear();
    CountTotals totals;
    for (const nlohmann::json& entry : *tasks) {
        std::size_t task = 0;
        TaskOutcome outcome;
        if (!OutcomeFromJson(entry, task, outcome, why)) {
            return fail("damaged: " + why);
        }
        if (!result.tasks.empty() && task <= result.tasks.back().first) {
            return fail("damaged: its tasks are out of order");
        }
        if (!totals.Add(outcome)) {
            return fail("damaged: its counts add up to more than 2^64 - 1");
        }
        result.tasks.emplace_back(task, std::move(outcome));
    }
    const auto counts = json.find("counts");
    CountTotals stated;
    if (counts == json.end() || !WholeField(*counts, "trials", stated.trials) ||
        !WholeField(*counts, "all", stated.all) ||
        !WholeField(*counts, "distinct", stated.distinct) || stated.trials != totals.trials ||
        stated.all != totals.all || stated.distinct != totals.distinct) {
        return fail("damaged: its counts are not the sums of its tasks'");
    }
    return true;
}

} // namespace fondix::run
