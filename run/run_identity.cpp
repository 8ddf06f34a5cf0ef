#include "run_identity.h"

#include "stored_fields.h"

#include <cstdio>

#ifndef FONDIX_VERSION
#define FONDIX_VERSION "unknown"
#endif

namespace fondix::run {

std::uint64_t Fnv1a64(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char ch : bytes) {
        hash ^= static_cast<unsigned char>(ch);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string Hex64(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string ProgramVersion() {
    return std::string("fondix-solve ") + FONDIX_VERSION;
}

nlohmann::json IdentityToJson(const RunIdentity& identity) {
    return {
        {"program", identity.program},   {"engine", identity.engine},
        {"puzzle", identity.puzzleName}, {"puzzleHash", identity.puzzleHash},
        {"seed", identity.seed},         {"shards", identity.shards},
        {"shard", identity.shard},       {"splitDepth", identity.splitDepth},
        {"tasks", identity.taskCount},   {"kept", identity.kept},
    };
}

bool IdentityFromJson(const nlohmann::json& json, RunIdentity& identity, std::string& why) {
    if (!json.is_object()) {
        why = "its identity is not an object";
        return false;
    }
    const auto fail = [&](const char* field, const char* what) {
        why = std::string("its identity's ") + field + " is " + what;
        return false;
    };
    for (const auto& [key, field] :
         {std::pair<const char*, std::string*>{"program", &identity.program},
          {"engine", &identity.engine},
          {"puzzle", &identity.puzzleName},
          {"puzzleHash", &identity.puzzleHash},
          {"kept", &identity.kept}}) {
        if (!TextField(json, key, *field)) {
            return fail(key, "missing or not text");
        }
    }
    if (!WholeField(json, "seed", identity.seed)) {
        return fail("seed", "missing or not a number from 0 to 2^64 - 1");
    }
    if (!WholeField(json, "shards", identity.shards) || identity.shards < 1) {
        return fail("number of shards", "missing or out of range");
    }
    if (!WholeField(json, "shard", identity.shard) || identity.shard < 1 ||
        identity.shard > identity.shards) {
        return fail("shard", "missing or out of range");
    }
    if (!WholeField(json, "splitDepth", identity.splitDepth) || identity.splitDepth < 0) {
        return fail("split depth", "missing or out of range");
    }
    if (!WholeField(json, "tasks", identity.taskCount)) {
        return fail("number of tasks", "missing or out of range");
    }
    return true;
}

std::string IdentityDifference(const RunIdentity& here, const RunIdentity& there,
                               bool ignoreShard) {
    const auto differ = [](const char* what, const auto& a, const auto& b) -> std::string {
        if (a == b) {
            return {};
        }
        std::string text = std::string(what) + ": ";
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::string>) {
            text += "'" + a + "' here, '" + b + "' in the file";
        } else {
            text += std::to_string(a) + " here, " + std::to_string(b) + " in the file";
        }
        return text;
    };
    for (const std::string& difference : {
             differ("the program", here.program, there.program),
             differ("the engine", here.engine, there.engine),
             here.puzzleHash == there.puzzleHash
                 ? std::string()
                 : "the puzzle: '" + here.puzzleName + "' here, '" + there.puzzleName +
                       "' in the file, and their descriptions differ",
             differ("the seed", here.seed, there.seed),
             differ("the number of shards", here.shards, there.shards),
             ignoreShard ? std::string() : differ("the shard", here.shard, there.shard),
             differ("the split depth", here.splitDepth, there.splitDepth),
             differ("the number of tasks", here.taskCount, there.taskCount),
             differ("the solutions kept", here.kept, there.kept),
         }) {
        if (!difference.empty()) {
            return difference;
        }
    }
    return {};
}

} // namespace fondix::run
