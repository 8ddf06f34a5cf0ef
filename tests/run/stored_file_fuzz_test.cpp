// The checkpoint and result-file readers under mutated files, as the puzzle reader is fuzzed:
// bytes flipped, inserted and cut, lines doubled and dropped, and edits inside a line with its
// checksum made anew, so that the mutations reach past the checksums.

#include "checkpoint_journal.h"
#include "run_identity.h"
#include "stored_file_reader_fuzz.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <unistd.h>

namespace fondix::run::testing {
namespace {

constexpr std::string_view Fragments[] = {
    "\"",
    "0",
    "1",
    "-1",
    "18446744073709551615",
    "18446744073709551616",
    "4294967299",
    "1e999",
    "0.5",
    "[",
    "]",
    "{",
    "}",
    ",",
    ":",
    "null",
    "true",
    "\"x\"",
    "\\u0000",
    "\xFF",
    "\t",
    "\n",
    "ff",
    "ffff",
};

class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : random_(seed) {}

    // Mutates the text; with re-checksumming, each line keeps (or gets) a correct checksum.
    std::string Mutate(std::string text, bool checkpoint) {
        const bool deep = Below(2) == 0;
        const int steps = 1 + Below(3);
        for (int k = 0; k < steps; ++k) {
            MutateOnce(text);
        }
        return deep ? WithChecksums(text, checkpoint) : text;
    }

private:
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(random_() % static_cast<unsigned>(n)); }
    std::size_t Place(const std::string& text) {
        return static_cast<std::size_t>(Below(static_cast<int>(text.size()) + 1));
    }

    void MutateOnce(std::string& text) {
        switch (Below(5)) {
        case 0:
            if (!text.empty()) {
                text[Place(text) % text.size()] ^= static_cast<char>(1 + Below(255));
            }
            break;
        case 1:
            text.insert(Place(text), Fragments[Below(std::size(Fragments))]);
            break;
        case 2:
            text.erase(Place(text), static_cast<std::size_t>(1 + Below(12)));
            break;
        case 3: { // a number replaced by a fragment
            const std::size_t digit = text.find_first_of("0123456789", Place(text));
            if (digit != std::string::npos) {
                const std::size_t end = text.find_first_not_of("0123456789", digit);
                text.replace(digit, end - digit, Fragments[Below(std::size(Fragments))]);
            }
            break;
        }
        default: { // a line twice or dropped
            const std::size_t start = text.rfind('\n', Place(text));
            const std::size_t from = start == std::string::npos ? 0 : start + 1;
            const std::size_t end = text.find('\n', from);
            if (end != std::string::npos) {
                const std::string line = text.substr(from, end - from + 1);
                if (Below(2) == 0) {
                    text.insert(from, line);
                } else {
                    text.erase(from, line.size());
                }
            }
            break;
        }
        }
    }

    // The checksums made anew: of each line of a checkpoint, and in a result file's end of all
    // the lines before it.
    static std::string WithChecksums(const std::string& text, bool checkpoint) {
        std::string out;
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = text.find('\n', at);
            std::string line = text.substr(at, end == std::string::npos ? end : end - at);
            std::string content = line.substr(0, line.rfind('\t'));
            nlohmann::json json = nlohmann::json::parse(content, nullptr, false);
            if (!checkpoint && json.is_object() && json.contains("checksum")) {
                json["checksum"] = Hex64(Fnv1a64(out));
                content = json.dump();
            }
            out += (checkpoint ? WithChecksum(content) : content) +
                   (end == std::string::npos ? "" : "\n");
            at = end == std::string::npos ? text.size() : end + 1;
        }
        return out;
    }

    std::mt19937_64 random_;
};

TEST(StoredFileFuzz, MutatedCheckpointsAndResultFilesGetASoundAnswer) {
    const std::string folder = (std::filesystem::temp_directory_path() /
                                ("fondix-" + std::to_string(::getpid()) + "-stored-fuzz"))
                                   .string();
    std::filesystem::create_directories(folder);
    const StoredFileSeeds seeds = MakeStoredFileSeeds(folder);
    ASSERT_FALSE(seeds.checkpoint.empty());
    ASSERT_FALSE(seeds.shard.empty());
    const std::string path = folder + "/mutated";
    for (const bool checkpoint : {true, false}) {
        Mutator mutator(checkpoint ? 0x5eed1 : 0x5eed2);
        for (int k = 0; k < 600; ++k) {
            const std::string text =
                mutator.Mutate(checkpoint ? seeds.checkpoint : seeds.shard, checkpoint);
            const std::string problem = checkpoint ? CheckpointAnswerProblem(seeds, text, path)
                                                   : ShardAnswerProblem(seeds, text, path);
            ASSERT_TRUE(problem.empty()) << problem << "\nmutation " << k << ":\n" << text;
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace fondix::run::testing
