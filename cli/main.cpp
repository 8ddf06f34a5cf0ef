// fondix-solve: the puzzle engines from the command line, for scripts, clusters and benchmarks.

#include "check_command.h"
#include "interrupt_signals.h"
#include "merge_command.h"
#include "output_target.h"
#include "run_identity.h"
#include "solve_command.h"
#include "solve_options.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

using namespace fondix::cli;
namespace run = fondix::run;

namespace {

int Run(int argc, char** argv) {
    const ParseResult parsed = ParseSolveOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "fondix-solve: %s\nTry 'fondix-solve --help'.\n",
                     parsed.error.c_str());
        return 2;
    }
    const SolveOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", run::ProgramVersion().c_str());
        return 0;
    }
    if (options.list) {
        std::fputs(PuzzleListText().c_str(), stdout);
        return 0;
    }
    // Every command that writes a file removes what it wrote aside when interrupted.
    run::InstallInterruptHandlers();
    if (options.exportBuiltin >= 0) {
        return RunExportCommand(options);
    }
    if (options.merge) {
        return RunMergeCommand(options);
    }
    if (options.check) {
        return RunCheckCommand(options);
    }
    return RunSolveCommand(options);
}

} // namespace

int main(int argc, char** argv) {
    int status = 1;
    // The last resort: whatever a command did not refuse with a message of its own ends the
    // program with one, never with an abort.
    try {
        status = Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "fondix-solve: out of memory\n");
        return 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "fondix-solve: stopped by an unexpected error: %s\n", failure.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "fondix-solve: stopped by an unexpected error\n");
        return 1;
    }
    // Whatever went to standard output must have arrived: a full disk is a failure.
    if (!run::FinishStandardOutput()) {
        return status == 0 ? 1 : status;
    }
    return status;
}
