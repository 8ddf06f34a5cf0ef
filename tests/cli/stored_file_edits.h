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

// A shard result file's JSON without its checksum.
inline nlohmann::json ShardJson(const std::string& text) {
    nlohmann::json json = nlohmann::json::parse(text);
    json.erase("checksum");
    return json;
}

inline std::string ShardText(nlohmann::json json) {
    if (!json.is_object()) {
        return json.dump() + "\n"; // nowhere to put a checksum
    }
    json.erase("checksum");
    json["checksum"] = run::Hex64(run::Fnv1a64(json.dump()));
    return json.dump() + "\n";
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace fondix::cli::testing
