#pragma once

#include "builtin_job.h"
#include "puzzle_run.h"

#include <memory>

namespace fondix::run {

// A built-in puzzle on the built-in engine, with the window's piece order for a seed.
class BuiltinPuzzleRun : public PuzzleRun {
public:
    BuiltinPuzzleRun(int puzzle, unsigned seed, std::uint64_t firstN);

    void Split(int shards) override;
    SubtreeJob& Job() override { return *job_; }
    std::vector<double> TaskEstimates() override { return job_->TaskWeights(); }
    std::uint64_t BaseTrials() const override;
    std::uint64_t SolutionsSoFar() const override;
    void SetWriter(SolutionWriter* writer) override { writer_ = writer; }
    void Finish() override;
    std::string Summary(double seconds, bool withStats) const override;
    RunIdentity Identity() const override;
    std::string PuzzleText() const override;
    std::string PuzzleName() const override;

    const CFondixEngine& Result() const { return job_->Result(); }

private:
    int puzzle_;
    unsigned seed_;
    std::unique_ptr<BuiltinJob> job_;
    SolutionWriter* writer_ = nullptr;
};

} // namespace fondix::run
