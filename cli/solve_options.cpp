/*
 * Turns the arguments after the program name into a SolveOptions or a message saying what is
 * wrong, and builds the help text and the puzzle list. ParseSolveOptions has ReadArgument split
 * the arguments with the help of the Options table, then calls the Apply function of the matching
 * row, which checks one value and stores it. Operands are set aside until the options are read,
 * then interpreted by TakeOperands. CheckCombinations comes last because it needs the puzzle and
 * the merge flag set there. The same table feeds UsageText. A Problem without a value means
 * success, and the first one with a message ends the parse.
 */
#include "solve_options.h"

#include "fondix_engine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>
#include <variant>

namespace fondix::cli {

namespace {

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Succeeds only when the whole text is one number in T's range. std::from_chars skips no leading
// spaces and takes no plus sign, and for an unsigned T it takes no minus either.
template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The ptr test rejects trailing characters. FindPuzzle relies on it: "6x10" reads as 6 and
    // stops at the x, so it counts as a name and not as index 6.
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// The result starts with a space so that it can be appended straight to a message, as in "jobs out
// of range: '0' (allowed: 1 to 256)".
std::string Range(long long low, long long high) {
    return " (allowed: " + std::to_string(low) + " to " + std::to_string(high) + ")";
}

// --- What each option does with its value ---------------------------------------------------
// Each sets its part of the options from the value, or says what is wrong with it. written is
// the option as the command line wrote it, without a value joined on (-o, --output).

using Problem = std::optional<std::string>;
using Apply = Problem (*)(const std::string& written, const std::string& value,
                          SolveOptions& options);

// The flag options ignore both strings but keep the parameters, since the table stores every
// handler as the same function pointer type. Help, list and version make ParseSolveOptions return
// before it looks at operands.
Problem Help(const std::string&, const std::string&, SolveOptions& options) {
    options.help = true;
    return std::nullopt;
}

Problem List(const std::string&, const std::string&, SolveOptions& options) {
    options.list = true;
    return std::nullopt;
}

Problem Version(const std::string&, const std::string&, SolveOptions& options) {
    options.version = true;
    return std::nullopt;
}

Problem NoProgress(const std::string&, const std::string&, SolveOptions& options) {
    options.progress = false;
    return std::nullopt;
}

Problem ProgressJson(const std::string&, const std::string&, SolveOptions& options) {
    options.progressJson = true;
    return std::nullopt;
}

Problem Stats(const std::string&, const std::string&, SolveOptions& options) {
    options.stats = true;
    return std::nullopt;
}

// Unlike help, list and version, this does not end the parse early: a puzzle operand is still
// required and the combination checks still run.
Problem Check(const std::string&, const std::string&, SolveOptions& options) {
    options.check = true;
    return std::nullopt;
}

Problem Jobs(const std::string&, const std::string& value, SolveOptions& options) {
    const auto number = ParseNumber<int>(value);
    // Zero is refused here although SolveOptions uses it: there it means that --jobs was not given
    // and one thread per core is wanted.
    if (!number || *number < 1 || *number > MaxJobs) {
        return "jobs out of range: '" + value + "'" + Range(1, MaxJobs);
    }
    options.jobs = *number;
    return std::nullopt;
}

Problem First(const std::string&, const std::string& value, SolveOptions& options) {
    const auto number = ParseNumber<std::uint64_t>(value);
    // Zero is refused because a stored 0 means no limit, so "--first 0" would otherwise ask for
    // every solution.
    if (!number || *number < 1) {
        return "invalid count for --first: '" + value + "' (allowed: a whole number from 1)";
    }
    options.first = *number;
    return std::nullopt;
}

Problem ProblemNumber(const std::string&, const std::string& value, SolveOptions& options) {
    const auto number = ParseNumber<int>(value);
    if (!number || *number < 1 || *number > 1000000) {
        return "problem out of range: '" + value + "'" + Range(1, 1000000);
    }
    options.problem = *number;
    return std::nullopt;
}

Problem Seed(const std::string&, const std::string& value, SolveOptions& options) {
    // Zero is a valid seed. The field is an optional so that CheckCombinations can tell seed 0
    // from no seed at all.
    const auto seed = ParseNumber<unsigned>(value);
    if (!seed) {
        return "invalid seed '" + value + "': expected a whole number 0 to 4294967295";
    }
    options.seed = *seed;
    return std::nullopt;
}

// The value is compared exactly, so "All" is refused; only puzzle names are matched without regard
// to case.
Problem Count(const std::string&, const std::string& value, SolveOptions& options) {
    if (value == "distinct") {
        options.count = run::CountKind::Distinct;
    } else if (value == "all") {
        options.count = run::CountKind::All;
    } else {
        return "unknown count '" + value + "': expected distinct or all";
    }
    return std::nullopt;
}

// SolutionFormat::None cannot be asked for by a word. It stays in place when the option is absent,
// and CheckCombinations reads it as no solutions wanted.
Problem Solutions(const std::string&, const std::string& value, SolveOptions& options) {
    if (value == "text") {
        options.format = run::SolutionFormat::Text;
    } else if (value == "json") {
        options.format = run::SolutionFormat::Json;
    } else if (value == "svg") {
        options.format = run::SolutionFormat::Svg;
    } else {
        return "unknown solution format '" + value + "': expected text, json or svg";
    }
    return std::nullopt;
}

// A file's path, as given to the option written.
Problem FilePath(const std::string& written, const std::string& value, std::string& path) {
    // An empty value can arrive from "--output=" or an empty argument. Storing it would look the
    // same as not giving the option, because an empty path stands for that in SolveOptions.
    if (value.empty()) {
        return "option " + written + " needs a file name";
    }
    path = value;
    return std::nullopt;
}

Problem Output(const std::string& written, const std::string& value, SolveOptions& options) {
    return FilePath(written, value, options.outputPath);
}

Problem Checkpoint(const std::string& written, const std::string& value, SolveOptions& options) {
    return FilePath(written, value, options.checkpointPath);
}

Problem Result(const std::string& written, const std::string& value, SolveOptions& options) {
    return FilePath(written, value, options.resultPath);
}

Problem CheckpointEvery(const std::string&, const std::string& value, SolveOptions& options) {
    const auto seconds = ParseNumber<double>(value);
    // The range is tested as a negated "inside" because from_chars accepts "nan" for a double.
    // Comparisons with NaN are false, so this form refuses it, where "below 0.05 or above 3600"
    // would let it through.
    if (!seconds || !(*seconds >= 0.05 && *seconds <= 3600)) {
        return "checkpoint interval out of range: '" + value + "' (allowed: 0.05 to 3600 seconds)";
    }
    options.checkpointSeconds = *seconds;
    return std::nullopt;
}

Problem Shards(const std::string&, const std::string& value, SolveOptions& options) {
    const auto number = ParseNumber<int>(value);
    if (!number || *number < 1 || *number > MaxShards) {
        return "shards out of range: '" + value + "'" + Range(1, MaxShards);
    }
    // Only N is stored here. Whether a K goes with it is left to CheckShards, so --shards and
    // --shard can come in either order.
    options.shards = *number;
    return std::nullopt;
}

// K, or K/N.
Problem Shard(const std::string&, const std::string& value, SolveOptions& options) {
    const std::size_t slash = value.find('/');
    // Without a slash, find returns npos and substr takes the whole value. "3/8" gives K 3 here
    // and N 8 below; a plain "3" gives K 3 and leaves options.shards as it was.
    const auto shard = ParseNumber<int>(value.substr(0, slash));
    if (slash != std::string::npos) {
        const auto shards = ParseNumber<int>(value.substr(slash + 1));
        if (!shards || *shards < 1 || *shards > MaxShards) {
            return "invalid shard '" + value + "': expected K/N with N" + Range(1, MaxShards);
        }
        options.shards = *shards;
    }
    // Only the lower bound of K is checked, since N may still follow in a later --shards.
    // CheckShards compares the two once both are known.
    if (!shard || *shard < 1) {
        return "invalid shard '" + value + "': expected K or K/N, K from 1";
    }
    options.shard = *shard;
    return std::nullopt;
}

Problem ExportBuiltin(const std::string&, const std::string& value, SolveOptions& options) {
    // Accepts what FindPuzzle does, an index or a name. Its -1 for an unknown name is also the
    // field's value for "not asked for", so the failure has to be reported here.
    options.exportBuiltin = FindPuzzle(value);
    if (options.exportBuiltin < 0) {
        return "unknown built-in puzzle '" + value + "' (try --list)";
    }
    return std::nullopt;
}

// --- The options --------------------------------------------------------------------------

// Where the help lists an option.
enum class Section { Options, LongRuns, OtherCommands };

// One row drives both parsing and help. valueName decides whether ReadArgument looks for a value
// as well as what the help prints after the name, so a new option needs a row here and an Apply
// function.
struct Option {
    const char* longName;
    char shortName;        // 0: none
    const char* valueName; // nullptr: the option takes no value
    Apply apply;
    Section section;
    const char* help; // lines of the help, '\n' between them; nullptr: told under another option
};

// In the order of the help.
constexpr Option Options[] = {
    {"--jobs", 'j', "N", Jobs, Section::Options,
     "search on N threads (default: one per core); the result\n"
     "is the same for every N"},
    {"--seed", 's', "N", Seed, Section::Options,
     "built-in puzzles: deal the piece order from seed N\n"
     "(default: the time)"},
    {"--first", 0, "N", First, Section::Options, "stop after the first N solutions"},
    {"--count", 0, "KIND", Count, Section::Options,
     "distinct (default): one solution per class of turns and\n"
     "mirror images; all: every filling, each image counted and\n"
     "written (puzzle files)"},
    {"--solutions", 0, "FMT", Solutions, Section::Options,
     "also write the solutions: text (the pieces' names), json\n"
     "(one JSON object per line) or svg (one picture of them all)"},
    {"--output", 'o', "FILE", Output, Section::Options,
     "write the solutions to FILE instead of standard output"},
    {"--stats", 0, nullptr, Stats, Section::Options,
     "print the trials and the time of every phase"},
    {"--no-progress", 0, nullptr, NoProgress, Section::Options,
     "no progress bar on standard error"},
    {"--progress-json", 0, nullptr, ProgressJson, Section::Options,
     "a JSON line on standard error every few seconds: the\n"
     "fraction done, trials, solutions and seconds left"},
    {"--check", 0, nullptr, Check, Section::Options,
     "read the puzzle, describe it and its symmetries, and stop"},
    {"--problem", 0, "N", ProblemNumber, Section::Options,
     "which problem of a BurrTools file (default: 1)"},

    {"--checkpoint", 0, "FILE", Checkpoint, Section::LongRuns,
     "record finished work in FILE as the run goes; the same\n"
     "command continues from it after an interruption"},
    {"--checkpoint-every", 0, "S", CheckpointEvery, Section::LongRuns,
     "bring the checkpoint up to date every S seconds\n"
     "(default: 2)"},
    {"--shard", 0, "K/N", Shard, Section::LongRuns,
     "search only the K-th of N shares of the run (also\n"
     "--shards N --shard K) and write a result file"},
    {"--shards", 0, "N", Shards, Section::LongRuns, nullptr},
    {"--result", 0, "FILE", Result, Section::LongRuns,
     "the shard's result file (default: PUZZLE.shard-K-of-N.json)"},

    {"--export-builtin", 0, "NAME", ExportBuiltin, Section::OtherCommands,
     "write a built-in puzzle as a .fdx file (with -o, to\n"
     "the file)"},
    {"--list", 0, nullptr, List, Section::OtherCommands, "list the built-in puzzles and exit"},
    {"--version", 0, nullptr, Version, Section::OtherCommands, "print the version and exit"},
    {"--help", 'h', nullptr, Help, Section::OtherCommands, "show this help and exit"},
};

// Matches exactly two characters, so "-j2" does not match until ReadArgument has cut it to "-j".
// The test for 0 keeps options without a short name out of the comparison.
bool IsShortName(const std::string& arg, const Option& option) {
    return option.shortName != 0 && arg.size() == 2 && arg[0] == '-' && arg[1] == option.shortName;
}

// Names must match in full, with no abbreviations, so "--check" is never taken for "--checkpoint".
// The pointer refers to the constant table and stays valid for the whole program.
const Option* FindOption(const std::string& arg) {
    for (const Option& option : Options) {
        if (arg == option.longName || IsShortName(arg, option)) {
            return &option;
        }
    }
    return nullptr;
}

// Lets ReadArgument split "-j2" while leaving "-h2" whole, since -h takes no value; "-h2" is then
// reported as an unknown option.
const Option* FindValueOption(const std::string& arg) {
    const Option* option = FindOption(arg);
    return option != nullptr && option->valueName != nullptr ? option : nullptr;
}

// --- The help -----------------------------------------------------------------------------

// Descriptions start in this column, or two after a longer left column.
constexpr std::size_t HelpColumn = 25;

// One entry of the help: its left column, then its description's lines.
std::string HelpEntry(const std::string& left, const std::string& description) {
    std::string text = left;
    // At least two spaces separate the columns. "  -j, --jobs N" is 14 characters and gets 11
    // spaces; "      --checkpoint-every S" is 26, past the column, and gets 2. Its later lines
    // still start at HelpColumn.
    text += std::string(left.size() + 2 > HelpColumn ? 2 : HelpColumn - left.size(), ' ');
    std::istringstream lines(description);
    std::string line;
    for (bool first = true; std::getline(lines, line); first = false) {
        if (!first) {
            text += std::string(HelpColumn, ' ');
        }
        text += line + "\n";
    }
    return text;
}

// The option's help must not be null, because it is converted to a std::string. HelpSection
// filters out such rows before calling this.
std::string HelpEntry(const Option& option) {
    std::string left = "  ";
    // Options without a short name get four spaces, the width of "-j, ", so that the long names
    // line up.
    left += option.shortName != 0 ? std::string{'-', option.shortName, ','} + " " : "    ";
    left += option.longName;
    if (option.valueName != nullptr) {
        left += std::string(" ") + option.valueName;
    }
    return HelpEntry(left, option.help);
}

std::string HelpSection(Section section) {
    std::string text;
    for (const Option& option : Options) {
        // Skips rows with null help, such as --shards, which is described under --shard.
        if (option.section == section && option.help != nullptr) {
            text += HelpEntry(option);
        }
    }
    return text;
}

// --- Reading the command line -------------------------------------------------------------

// One argument split into the option and its value, or an operand.
struct Argument {
    std::string written;            // the option without a value joined on, or the operand
    const Option* option = nullptr; // nullptr for an operand
    std::string value;
};

// Reads the argument at args[i], and the next one too when it is the option's value.
std::variant<Argument, std::string> ReadArgument(const std::vector<std::string>& args,
                                                 std::size_t& i) {
    Argument argument;
    // A copy, because the value is cut off below while args stays untouched.
    argument.written = args[i];
    std::optional<std::string> attached; // --name=value or -xVALUE
    // Only arguments that start with "--" are split at '=', so an operand such as "a=b.fdx" stays
    // whole. The first '=' counts: "--output=a=b" gives the value "a=b".
    if (argument.written.rfind("--", 0) == 0 && argument.written.find('=') != std::string::npos) {
        const std::size_t equals = argument.written.find('=');
        attached = argument.written.substr(equals + 1);
        argument.written.resize(equals);
    } else if (argument.written.size() > 2 && argument.written[0] == '-' &&
               argument.written[1] != '-' &&
               FindValueOption(argument.written.substr(0, 2)) != nullptr) {
        // Everything after the letter is the value, including an '=': "-j=2" yields "=2", which
        // Jobs then refuses.
        attached = argument.written.substr(2);
        argument.written.resize(2);
    }
    // Refers to the name after any value has been cut off, so the lookup and the messages below
    // use "--jobs" rather than "--jobs=2".
    const std::string& arg = argument.written;
    argument.option = FindOption(arg);
    const bool takesValue = argument.option != nullptr && argument.option->valueName != nullptr;
    if (takesValue) {
        if (attached) {
            argument.value = *attached;
        } else if (i + 1 < args.size()) {
            // Advances the caller's index so that the loop in ParseSolveOptions does not read the
            // value again as an argument. The next argument is taken whatever it looks like:
            // "--seed -3" hands "-3" to Seed, which refuses it.
            argument.value = args[++i];
        } else {
            return "option " + arg + " needs a value";
        }
    } else if (attached) {
        return "option " + arg + " takes no value";
    } else if (argument.option == nullptr && !arg.empty() && arg[0] == '-' && arg != "-") {
        return "unknown option '" + arg + "'";
    }
    // A lone "-" and an empty argument also get here, as operands with a null option.
    return argument;
}

// What the operands name: the merge's result files, or the puzzle.
Problem TakeOperands(const std::vector<std::string>& operands, SolveOptions& options) {
    // The word counts only as the first operand, though options may precede it. A puzzle file
    // called merge can be named as "./merge".
    if (!operands.empty() && operands[0] == "merge") {
        options.merge = true;
        options.mergeFiles.assign(operands.begin() + 1, operands.end());
        if (options.mergeFiles.empty()) {
            return "merge needs the shards' result files";
        }
        return std::nullopt;
    }
    // The built-in puzzle was already named by the option's own value, so an operand would be a
    // second puzzle.
    if (options.exportBuiltin >= 0) {
        if (!operands.empty()) {
            return "--export-builtin takes no puzzle: '" + operands[0] + "'";
        }
        return std::nullopt;
    }
    if (operands.empty()) {
        return "no puzzle given (try --list)";
    }
    if (operands.size() > 1) {
        return "more than one puzzle given: '" + operands[1] + "'";
    }
    // Built-in names win over files. What FindPuzzle does not know, including a number outside its
    // index range, is taken as a path, and no check is made here that the file exists.
    options.puzzle = FindPuzzle(operands[0]);
    if (options.puzzle < 0) {
        options.puzzleFile = operands[0];
    }
    return std::nullopt;
}

Problem CheckShards(const SolveOptions& options) {
    // Neither part given means a whole run or a merge. --result is refused for both, as it names a
    // shard's file.
    if (options.shard == 0 && options.shards == 0) {
        if (!options.resultPath.empty()) {
            return "--result is for a shard: add --shard K/N";
        }
        return std::nullopt;
    }
    if (options.merge) {
        return "merge takes the shards' result files, not --shard";
    }
    // Past this point at least one of the two is set, so this catches "--shard 3" without N and
    // "--shards 8" without K.
    if (options.shard == 0 || options.shards == 0) {
        return "a shard needs both K and N: --shard K/N, or --shards N --shard K";
    }
    // Shard checked only that K is at least 1, so "--shard 9/8" is caught here, with 1 to 8 as the
    // allowed range.
    if (options.shard > options.shards) {
        return "shard " + std::to_string(options.shard) + " out of range" +
               Range(1, options.shards);
    }
    if (options.first > 0) {
        return "--first cannot be combined with shards: a shard does not know the solutions of "
               "the others";
    }
    if (!options.outputPath.empty()) {
        return "a shard keeps its solutions in its result file; give -o to the merge";
    }
    return std::nullopt;
}

// The options that do not go together.
Problem CheckCombinations(const SolveOptions& options) {
    // --export-builtin also uses -o but needs no solution format; ParseSolveOptions returns before
    // this check in that case.
    if (!options.outputPath.empty() && options.format == run::SolutionFormat::None) {
        return "--output needs --solutions text, json or svg";
    }
    if (Problem problem = CheckShards(options)) {
        return problem;
    }
    // The run is the shards': what they were run with comes from their files. The shards' own
    // --seed and --problem are let through, so that one command line serves both.
    if (options.merge && (!options.checkpointPath.empty() || options.check)) {
        return "merge takes its puzzle and options from the shards' files; --checkpoint and "
               "--check do not apply";
    }
    // Every part of a run must deal the built-in pieces in the same order.
    if (options.puzzle >= 0 && !options.seed &&
        (options.shards > 0 || !options.checkpointPath.empty())) {
        return "shards and checkpoints of a built-in puzzle need --seed, so that every part deals "
               "the pieces in the same order";
    }
    return std::nullopt;
}

} // namespace

// The name is lowered but the table's names are compared as they are stored, so they must be in
// lower case to be found.
int FindPuzzle(const std::string& name) {
    const std::string key = Lower(name);
    if (const auto index = ParseNumber<int>(key); index) {
        // A number is always treated as an index. One out of range gives -1 at once and is not
        // tried as a name.
        return *index >= 0 && *index < PuzzleModeCount ? *index : -1;
    }
    for (int mode = 0; mode < PuzzleModeCount; ++mode) {
        const std::string full = PuzzleModeTable[mode].name;
        // Drops the family up to the first '-', so "milk-6x10" gives "6x10". For a name without a
        // dash, find returns npos, adding 1 wraps to 0, and the whole name is kept.
        const std::string size = full.substr(full.find('-') + 1);
        // The bare size is unique except for none; "5x8" and "7x7" belong to the white family.
        if (key == full || key == size) {
            return mode;
        }
    }
    return -1;
}

// The option lists come from the table, in its order. The merge entry is written by hand because
// merge is an operand and has no row, but it uses the same HelpEntry so that its columns line up.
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
           "Options:\n" +
           HelpSection(Section::Options) +
           "\n"
           "Long runs:\n" +
           HelpSection(Section::LongRuns) +
           HelpEntry("  merge RESULT-FILES...",
                     "check that every shard of a run is there exactly once and\n"
                     "print what the whole run would have printed; it\n"
                     "takes the shards' options, and -o for the solutions") +
           "\n"
           "Other commands:\n" +
           HelpSection(Section::OtherCommands);
}

std::string PuzzleListText() {
    std::ostringstream out;
    for (int mode = 0; mode < PuzzleModeCount; ++mode) {
        const PuzzleModeInfo& info = PuzzleModeTable[mode];
        // The number printed first is the index that FindPuzzle accepts in place of the name.
        out << mode << "  " << info.name << "  " << info.rows << " x " << info.cols << ", "
            << info.pieceCount << " pieces\n";
    }
    return out.str();
}

ParseResult ParseSolveOptions(const std::vector<std::string>& args) {
    // Leaves options empty whenever there is an error, so a caller never gets half-filled options
    // together with a message.
    const auto fail = [](std::string message) {
        return ParseResult{std::nullopt, std::move(message)};
    };
    SolveOptions options;
    std::vector<std::string> operands;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // May move i forward by one when the value is a separate argument.
        auto read = ReadArgument(args, i);
        if (auto* problem = std::get_if<std::string>(&read)) {
            return fail(std::move(*problem));
        }
        const Argument& argument = std::get<Argument>(read);
        if (argument.option == nullptr) {
            // Kept for later so that options may follow the puzzle, as in "6x10 --seed 5". An
            // option given twice is applied twice, and the last value stays.
            operands.push_back(argument.written);
        } else if (Problem problem =
                       argument.option->apply(argument.written, argument.value, options)) {
            return fail(std::move(*problem));
        }
    }
    // Tested after the loop, so a faulty option anywhere on the line is still reported even with
    // --help. A missing puzzle or a bad combination is not.
    if (options.help || options.list || options.version) {
        return {options, {}};
    }
    if (Problem problem = TakeOperands(operands, options)) {
        return fail(std::move(*problem));
    }
    // Skips the combination checks, which concern solving. With the merge operand present they
    // still run.
    if (options.exportBuiltin >= 0 && !options.merge) {
        return {options, {}};
    }
    if (Problem problem = CheckCombinations(options)) {
        return fail(std::move(*problem));
    }
    return {options, {}};
}

} // namespace fondix::cli
