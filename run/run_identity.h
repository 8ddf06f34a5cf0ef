#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace fondix::run {

// FNV-1a, 64 bits: the hash of a puzzle's description and the checksum of the files a run
// writes for itself. It tells damage and mix-ups apart from the real thing, which is all it is
// for; nothing here needs a cryptographic hash.
std::uint64_t Fnv1a64(std::string_view bytes);
std::string Hex64(std::uint64_t value);

// What makes two runs' work interchangeable: the same program, engine, puzzle, seed, division
// into tasks, share of them and solutions kept. A checkpoint or shard file carries it, and work
// is combined only between equal identities.
struct RunIdentity {
    std::string program;    // "fondix-solve 1.0.0"
    std::string engine;     // "built-in" or "general"
    std::string puzzleName; // as the user named it
    std::string puzzleHash; // Hex64 of the normalised description
    std::uint64_t seed = 0;
    int shards = 1; // N
    int shard = 1;  // K, 1 to N
    int splitDepth = 0;
    std::uint64_t taskCount = 0;
    // The solutions each task keeps: "none", "distinct" (one of each class) or "all" (every
    // filling) on the general engine, "boards" (every complete board) on the built-in one.
    std::string kept;

    friend bool operator==(const RunIdentity&, const RunIdentity&) = default;
};

nlohmann::json IdentityToJson(const RunIdentity& identity);
// False with a reason when a field is missing, of the wrong type or out of range.
bool IdentityFromJson(const nlohmann::json& json, RunIdentity& identity, std::string& why);

// The first field in which the two differ, said for a user ("the seed: 5 here, 7 in the file");
// empty when they are equal. Shard numbers are left out when ignoreShard is set.
std::string IdentityDifference(const RunIdentity& here, const RunIdentity& there,
                               bool ignoreShard = false);

// The program and its version, as identities name it.
std::string ProgramVersion();

} // namespace fondix::run
