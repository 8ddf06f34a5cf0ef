#include "solve_options.h"

#include "fondix_engine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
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
           "\n"
           "Finds every solution of a built-in packing puzzle, one per class of mirror and\n"
           "rotation images, and prints the number of solutions, trials and the time taken.\n"
           "\n"
           "PUZZLE is an index 0 to 7 or a name such as milk-6x10 or 6x10 (see --list).\n"
           "\n"
           "Options:\n"
           "  -j, --jobs N         search on N threads (default: one per core); the result is\n"
           "                       the same for every N\n"
           "  -s, --seed N         deal the piece order from seed N (default: the time)\n"
           "      --first N        stop after the first N solutions\n"
           "      --solutions FMT  also write every solution: text (a letter per piece), json\n"
           "                       (one JSON object per line) or svg (one picture of them all)\n"
           "  -o, --output FILE    write the solutions to FILE instead of standard output\n"
           "      --stats          print the trials and the time of every phase\n"
           "      --no-progress    no progress bar on standard error\n"
           "      --list           list the puzzles and exit\n"
           "  -h, --help           show this help and exit\n";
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
    bool havePuzzle = false;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "--list") {
            options.list = true;
        } else if (arg == "--no-progress") {
            options.progress = false;
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "-j" || arg == "--jobs" || arg == "--first") {
            const auto text = value();
            if (!text) {
                return fail("option " + arg + " needs a value");
            }
            const auto number = ParseNumber<int>(*text);
            const bool jobs = arg != "--first";
            if (!number || *number < 1 || (jobs && *number > MaxJobs)) {
                return fail(jobs ? "jobs out of range: '" + *text + "' (1 to " +
                                       std::to_string(MaxJobs) + ")"
                                 : "invalid count for --first: '" + *text + "'");
            }
            (jobs ? options.jobs : options.first) = *number;
        } else if (arg == "-s" || arg == "--seed") {
            const auto text = value();
            if (!text) {
                return fail("option " + arg + " needs a value");
            }
            const auto seed = ParseNumber<unsigned>(*text);
            if (!seed) {
                return fail("invalid seed '" + *text +
                            "': expected a whole number 0 to 4294967295");
            }
            options.seed = *seed;
        } else if (arg == "--solutions") {
            const auto text = value();
            if (!text) {
                return fail("option --solutions needs a value: text, json or svg");
            }
            if (*text == "text") {
                options.format = SolutionFormat::Text;
            } else if (*text == "json") {
                options.format = SolutionFormat::Json;
            } else if (*text == "svg") {
                options.format = SolutionFormat::Svg;
            } else {
                return fail("unknown solution format '" + *text + "': expected text, json or svg");
            }
        } else if (arg == "-o" || arg == "--output") {
            const auto text = value();
            if (!text || text->empty()) {
                return fail("option " + arg + " needs a file name");
            }
            options.outputPath = *text;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return fail("unknown option '" + arg + "'");
        } else if (havePuzzle) {
            return fail("more than one puzzle given: '" + arg + "'");
        } else {
            options.puzzle = FindPuzzle(arg);
            if (options.puzzle < 0) {
                return fail("unknown puzzle '" + arg + "' (try --list)");
            }
            havePuzzle = true;
        }
    }
    if (!havePuzzle && !options.help && !options.list) {
        return fail("no puzzle given (try --list)");
    }
    if (!options.outputPath.empty() && options.format == SolutionFormat::None) {
        return fail("--output needs --solutions text or json");
    }
    return {options, {}};
}

} // namespace fondix::cli
