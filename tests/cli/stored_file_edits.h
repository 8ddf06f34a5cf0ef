#pragma once

// Checkpoints and shard result files taken apart into their JSON and put together again with
// their checksums made anew, as a deliberate edit would leave them.

#include "checkpoint_journal.h"
#include "run_identity.h"
#include "solver_process.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace fondix::cli::testing {

// The JSON of each line of a checkpoint.
inline std::vector<nlohmann::json> CheckpointLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        lines.push_back(nlohmann::json::parse(line.substr(0, line.rfind('\t'))));
        at = end + 1;
    }
    return lines;
}

inline std::string CheckpointText(const nlohmann::json& lines) {
    std::string text;
    for (const nlohmann::json& line : lines) {
        text += run::WithChecksum(line.dump()) + "\n";
    }
    return text;
}

// A shard result file's lines gathered into one JSON object: the head's fields, "tasks" with the
// task lines in the file's order, and the end's "counts" and "microseconds"; no checksum.
inline nlohmann::json ShardJson(const std::string& text) {
    const std::vector<nlohmann::json> lines = CheckpointLines(text);
    nlohmann::json json = lines.front();
    json["tasks"] = nlohmann::json::array();
    for (std::size_t k = 1; k + 1 < lines.size(); ++k) {
        json["tasks"].push_back(lines[k]);
    }
    json["counts"] = lines.back()["counts"];
    json["microseconds"] = lines.back()["microseconds"];
    return json;
}

// The file of such an object, the end's checksum of the whole made anew; anything but an object
// as a line of its own.
inline std::string ShardText(nlohmann::json json) {
    if (!json.is_object()) {
        return json.dump() + "\n";
    }
    nlohmann::json end = nlohmann::json::object();
    for (const char* key : {"counts", "microseconds"}) {
        if (json.contains(key)) {
            end[key] = json[key];
            json.erase(key);
        }
    }
    nlohmann::json tasks = json.contains("tasks") ? json["tasks"] : nlohmann::json::array();
    json.erase("tasks");
    std::string text = json.dump() + "\n";
    if (!tasks.is_array()) {
        tasks = nlohmann::json::array({tasks});
    }
    for (const nlohmann::json& task : tasks) {
        text += task.dump() + "\n";
    }
    end["checksum"] = run::Hex64(run::Fnv1a64(text));
    return text + end.dump() + "\n";
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace fondix::cli::testing
