#include "shard_result_file.h"

#include "outcome_json.h"
#include "output_target.h"
#include "stored_fields.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fondix::run {

namespace {

constexpr const char* Format = "fondix-shard-result";
constexpr int Version = 1;

} // namespace

bool WriteShardResult(const std::string& path, const ShardResult& result, std::string& error) {
    nlohmann::json tasks = nlohmann::json::array();
    std::uint64_t trials = 0;
    std::uint64_t all = 0;
    std::uint64_t distinct = 0;
    for (const auto& [task, outcome] : result.tasks) {
        tasks.push_back(OutcomeToJson(task, outcome));
        trials += outcome.trials;
        all += outcome.all;
        distinct += outcome.distinct;
    }
    nlohmann::json json = {
        {"format", Format},
        {"version", Version},
        {"identity", IdentityToJson(result.identity)},
        {"puzzle", result.puzzleText},
        {"tasks", std::move(tasks)},
        {"counts", {{"trials", trials}, {"all", all}, {"distinct", distinct}}},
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
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return fail("no such result file");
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
    if (!TextField(json, "puzzle", result.puzzleText)) {
        return fail("damaged: its puzzle is missing");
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
    for (const nlohmann::json& entry : *tasks) {
        std::size_t task = 0;
        TaskOutcome outcome;
        if (!OutcomeFromJson(entry, task, outcome, why)) {
            return fail("damaged: " + why);
        }
        if (!result.tasks.empty() && task <= result.tasks.back().first) {
            return fail("damaged: its tasks are out of order");
        }
        result.tasks.emplace_back(task, std::move(outcome));
    }
    return true;
}

} // namespace fondix::run
