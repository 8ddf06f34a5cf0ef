#include "parallel_solver.h"

#include "elapsed_time.h"

namespace fondix::run {

CParallelSolver::CParallelSolver(int puzzle, unsigned seed)
    : puzzle_(puzzle), seed_(seed), job_(std::make_unique<BuiltinJob>(puzzle, seed, 0)) {}

void CParallelSolver::Solve(int jobs, std::uint64_t firstN, const ProgressCallback& progress) {
    const auto start = Clock::now();
    job_ = std::make_unique<BuiltinJob>(puzzle_, seed_, firstN);
    job_->Split();
    stats_.tableTrials = job_->TableTrials();
    stats_.tableSeconds = SecondsSince(start);
    stats_.tasks = job_->TaskCount();

    const auto searchStart = Clock::now();
    RunSettings settings;
    settings.jobs = jobs;
    settings.mergePromptly = firstN > 0;
    settings.progress = progress;
    settings.baseTrials = job_->SplitTrials();
    RunSubtrees(*job_, settings);
    job_->Finish();
    stats_.searchTrials = job_->Trials() - stats_.tableTrials;
    stats_.searchSeconds = SecondsSince(searchStart);
    stats_.totalSeconds = SecondsSince(start);
}

} // namespace fondix::run
