#include "solve_options.h"

#include "fondix_engine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <sstream>

namespace fondix::cli {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// The options that take a value, long and short names.
struct ValueOption {
    const char* longName;
    char shortName; // 0: none
};
constexpr ValueOption ValueOptions[] = {
    {"--jobs", 'j'},           {"--seed", 's'},   {"--first", 0},
    {"--solutions", 0},        {"--output", 'o'}, {"--count", 0},
    {"--shards", 0},           {"--shard", 0},    {"--checkpoint", 0},
    {"--checkpoint-every", 0}, {"--result", 0},   {"--export-builtin", 0},
    {"--problem", 0},
};

const ValueOption* FindValueOption(const std::string& name) {
    for (const ValueOption& option : ValueOptions) {
        if (name == option.longName || (option.shortName != 0 && name.size() == 2 &&
                                        name[0] == '-' && name[1] == option.shortName)) {
            return &option;
        }
    }
    return nullptr;
}

std::string Range(long long low, long long high) {
    return " (allowed: " + std::to_string(low) + " to " + std::to_string(high) + ")";
}

} // namespace

int FindPuzzle(const std::string& name) {
    const std::string key = Lower(name);
    if (const auto index = ParseNumber<int>(key); index) {
        return *index >= 0 && *index < PuzzleModeCount ? *index : -1;
    }
    for (int mode = 0; mode < PuzzleModeCount; ++mode) {
        const std::string full = PuzzleModeTable[mode].name;
        const std::string size = full.substr(full.find('-') + 1);
        // The bare size is unique except for none; "5x8" and "7x7" belong to the white family.
        if (key == full || key == size) {
            return mode;
        }
    }
    return -1;
}

std::string UsageText() {
    return "Usage: fondix-solve [options] PUZZLE\n"
           "       fondix-solve merge [options] RESULT-FILES...\n"
           "\n"
           "Finds every solution of a polyomino packing puzzle and prints the number of\n"
           "solutions, one per class of turns and mirror images, the trials and the time.\n"
           "\n"
           "PUZZLE is a built-in puzzle, an index 0 to 7 or a name such as milk-6x10 or 6x10\n"
           "(see --list), or a puzzle file: Fondix64's own .fdx format, Knuth's POLYOMINO-DLX\n"
           "input, or a BurrTools .xmpuzzle file of a flat puzzle.\n"
           "\n"
           "Options:\n"
           "  -j, --jobs N           search on N threads (default: one per core); the result\n"
           "                         is the same for every N\n"
           "  -s, --seed N           built-in puzzles: deal the piece order from seed N\n"
           "                         (default: the time)\n"
           "      --first N          stop after the first N solutions\n"
           "      --count KIND       distinct (default): one solution per class of turns and\n"
           "                         mirror images; all: every filling, each image counted and\n"
           "                         written (puzzle files)\n"
           "      --solutions FMT    also write the solutions: text (the pieces' names), json\n"
           "                         (one JSON object per line) or svg (one picture of them all)\n"
           "  -o, --output FILE      write the solutions to FILE instead of standard output\n"
           "      --stats            print the trials and the time of every phase\n"
           "      --no-progress      no progress bar on standard error\n"
           "      --progress-json    a JSON line on standard error every few seconds: the\n"
           "                         fraction done, trials, solutions and seconds left\n"
           "      --check            read the puzzle, describe it and its symmetries, and stop\n"
           "      --problem N        which problem of a BurrTools file (default: 1)\n"
           "\n"
           "Long runs:\n"
           "      --checkpoint FILE  record finished work in FILE as the run goes; the same\n"
           "                         command continues from it after an interruption\n"
           "      --checkpoint-every S   bring the checkpoint up to date every S seconds\n"
           "                         (default: 2)\n"
           "      --shard K/N        search only the K-th of N shares of the run (also\n"
           "                         --shards N --shard K) and write a result file\n"
           "      --result FILE      the shard's result file (default: PUZZLE.shard-K-of-N.json)\n"
           "  merge RESULT-FILES...  check that every shard of a run is there exactly once and\n"
           "                         print what the whole run would have printed; it\n"
           "                         takes the shards' options, and -o for the solutions\n"
           "\n"
           "Other commands:\n"
           "      --export-builtin NAME  write a built-in puzzle as a .fdx file (with -o, to\n"
           "                             the file)\n"
           "      --list             list the built-in puzzles and exit\n"
           "      --version          print the version and exit\n"
           "  -h, --help             show this help and exit\n";
}

std::string PuzzleListText() {
    std::ostringstream out;
    for (int mode = 0; mode < PuzzleModeCount; ++mode) {
        const PuzzleModeInfo& info = PuzzleModeTable[mode];
        out << mode << "  " << info.name << "  " << info.rows << " x " << info.cols << ", "
            << info.pieceCount << " pieces\n";
    }
    return out.str();
}

ParseResult ParseSolveOptions(const std::vector<std::string>& args) {
    SolveOptions options;
    std::vector<std::string> operands;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> attached; // --name=value or -xVALUE
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
            attached = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
        } else if (arg.size() > 2 && arg[0] == '-' && arg[1] != '-' &&
                   FindValueOption(arg.substr(0, 2)) != nullptr) {
            attached = arg.substr(2);
            arg = arg.substr(0, 2);
        }
        const ValueOption* valueOption = FindValueOption(arg);
        std::string value;
        if (valueOption != nullptr) {
            if (attached) {
                value = *attached;
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return fail("option " + arg + " needs a value");
            }
        } else if (attached) {
            return fail("option " + arg + " takes no value");
        }
        const std::string name = valueOption != nullptr ? valueOption->longName : arg;

        if (name == "-h" || name == "--help") {
            options.help = true;
        } else if (name == "--list") {
            options.list = true;
        } else if (name == "--version") {
            options.version = true;
        } else if (name == "--no-progress") {
            options.progress = false;
        } else if (name == "--progress-json") {
            options.progressJson = true;
        } else if (name == "--stats") {
            options.stats = true;
        } else if (name == "--check") {
            options.check = true;
        } else if (name == "--jobs") {
            const auto number = ParseNumber<int>(value);
            if (!number || *number < 1 || *number > MaxJobs) {
                return fail("jobs out of range: '" + value + "'" + Range(1, MaxJobs));
            }
            options.jobs = *number;
        } else if (name == "--first") {
            const auto number = ParseNumber<std::uint64_t>(value);
            if (!number || *number < 1) {
                return fail("invalid count for --first: '" + value +
                            "' (allowed: a whole number from 1)");
            }
            options.first = *number;
        } else if (name == "--problem") {
            const auto number = ParseNumber<int>(value);
            if (!number || *number < 1 || *number > 1000000) {
                return fail("problem out of range: '" + value + "'" + Range(1, 1000000));
            }
            options.problem = *number;
        } else if (name == "--seed") {
            const auto seed = ParseNumber<unsigned>(value);
            if (!seed) {
                return fail("invalid seed '" + value +
                            "': expected a whole number 0 to 4294967295");
            }
            options.seed = *seed;
        } else if (name == "--count") {
            if (value == "distinct") {
                options.count = run::CountKind::Distinct;
            } else if (value == "all") {
                options.count = run::CountKind::All;
            } else {
                return fail("unknown count '" + value + "': expected distinct or all");
            }
        } else if (name == "--solutions") {
            if (value == "text") {
                options.format = run::SolutionFormat::Text;
            } else if (value == "json") {
                options.format = run::SolutionFormat::Json;
            } else if (value == "svg") {
                options.format = run::SolutionFormat::Svg;
            } else {
                return fail("unknown solution format '" + value + "': expected text, json or svg");
            }
        } else if (name == "--output") {
            if (value.empty()) {
                return fail("option " + arg + " needs a file name");
            }
            options.outputPath = value;
        } else if (name == "--checkpoint" || name == "--result") {
            if (value.empty()) {
                return fail("option " + name + " needs a file name");
            }
            (name == "--checkpoint" ? options.checkpointPath : options.resultPath) = value;
        } else if (name == "--checkpoint-every") {
            const auto seconds = ParseNumber<double>(value);
            if (!seconds || !(*seconds >= 0.05 && *seconds <= 3600)) {
                return fail("checkpoint interval out of range: '" + value +
                            "' (allowed: 0.05 to 3600 seconds)");
            }
            options.checkpointSeconds = *seconds;
        } else if (name == "--shards") {
            const auto number = ParseNumber<int>(value);
            if (!number || *number < 1 || *number > MaxShards) {
                return fail("shards out of range: '" + value + "'" + Range(1, MaxShards));
            }
            options.shards = *number;
        } else if (name == "--shard") {
            // K, or K/N.
            const std::size_t slash = value.find('/');
            const auto shard = ParseNumber<int>(value.substr(0, slash));
            if (slash != std::string::npos) {
                const auto shards = ParseNumber<int>(value.substr(slash + 1));
                if (!shards || *shards < 1 || *shards > MaxShards) {
                    return fail("invalid shard '" + value + "': expected K/N with N" +
                                Range(1, MaxShards));
                }
                options.shards = *shards;
            }
            if (!shard || *shard < 1) {
                return fail("invalid shard '" + value + "': expected K or K/N, K from 1");
            }
            options.shard = *shard;
        } else if (name == "--export-builtin") {
            options.exportBuiltin = FindPuzzle(value);
            if (options.exportBuiltin < 0) {
                return fail("unknown built-in puzzle '" + value + "' (try --list)");
            }
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return fail("unknown option '" + arg + "'");
        } else {
            operands.push_back(arg);
        }
    }

    if (options.help || options.list || options.version) {
        return {options, {}};
    }
    if (!operands.empty() && operands[0] == "merge") {
        options.merge = true;
        options.mergeFiles.assign(operands.begin() + 1, operands.end());
        if (options.mergeFiles.empty()) {
            return fail("merge needs the shards' result files");
        }
    } else if (options.exportBuiltin >= 0) {
        if (!operands.empty()) {
            return fail("--export-builtin takes no puzzle: '" + operands[0] + "'");
        }
        return {options, {}};
    } else if (operands.empty()) {
        return fail("no puzzle given (try --list)");
    } else if (operands.size() > 1) {
        return fail("more than one puzzle given: '" + operands[1] + "'");
    } else {
        options.puzzle = FindPuzzle(operands[0]);
        if (options.puzzle < 0) {
            options.puzzleFile = operands[0];
        }
    }
    if (!options.outputPath.empty() && options.format == run::SolutionFormat::None) {
        return fail("--output needs --solutions text, json or svg");
    }
    if (options.shard > 0 || options.shards > 0) {
        if (options.merge) {
            return fail("merge takes the shards' result files, not --shard");
        }
        if (options.shard == 0 || options.shards == 0) {
            return fail("a shard needs both K and N: --shard K/N, or --shards N --shard K");
        }
        if (options.shard > options.shards) {
            return fail("shard " + std::to_string(options.shard) + " out of range" +
                        Range(1, options.shards));
        }
        if (options.first > 0) {
            return fail("--first cannot be combined with shards: a shard does not know the "
                        "solutions of the others");
        }
        if (!options.outputPath.empty()) {
            return fail("a shard keeps its solutions in its result file; give -o to the merge");
        }
    } else if (!options.resultPath.empty()) {
        return fail("--result is for a shard: add --shard K/N");
    }
    if (options.merge) {
        // The run is the shards': what they were run with comes from their files. The shards'
        // own --seed and --problem are let through, so that one command line serves both.
        if (!options.checkpointPath.empty() || options.check) {
            return fail("merge takes its puzzle and options from the shards' files; "
                        "--checkpoint and --check do not apply");
        }
    }
    // Every part of a run must deal the built-in pieces in the same order.
    if (options.puzzle >= 0 && !options.seed &&
        (options.shards > 0 || !options.checkpointPath.empty())) {
        return fail("shards and checkpoints of a built-in puzzle need --seed, so that every "
                    "part deals the pieces in the same order");
    }
    return {options, {}};
}

} // namespace fondix::cli
