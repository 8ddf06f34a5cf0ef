#include "command_outputs.h"

namespace fondix::cli {

bool CommandOutputs::Open(const SolveOptions& options, run::PuzzleRun& run, std::string& error) {
    if (options.format == run::SolutionFormat::None) {
        return true;
    }
    if (options.outputPath.empty()) {
        target.OpenStandardOutput();
        // Machine-readable output stays clean: the summary goes to standard error then.
        if (options.format != run::SolutionFormat::Text) {
            summary = stderr;
        }
    } else if (!target.Open(options.outputPath, error, !options.checkpointPath.empty())) {
        return false;
    }
    writer.emplace(options.format, target, run.PuzzleName());
    run.SetWriter(&*writer);
    return true;
}

bool CommandOutputs::Finish(std::string& error) {
    if (!writer) {
        return true;
    }
    if (!writer->Finish(error)) {
        target.Abandon();
        return false;
    }
    return target.Commit(error);
}

} // namespace fondix::cli
