#pragma once

#include "count_kind.h"
#include "packing_job.h"
#include "packing_picture.h"
#include "puzzle_run.h"

#include <memory>

namespace fondix::run {

// A user's puzzle on the general engine.
class PackingPuzzleRun : public PuzzleRun {
public:
    // name is how the user named the puzzle (the file's name).
    PackingPuzzleRun(const packing::PuzzleSpec& puzzle, std::string name, CountKind count,
                     bool keepSolutions, std::uint64_t firstN, const std::atomic<bool>* interrupt);

    void Split(int shards) override;
    void AllowWholeRun() override { job_->SetWholeIfSmall(true); }
    SubtreeJob& Job() override { return *job_; }
    std::vector<double> TaskEstimates() override { return job_->TaskEstimates(); }
    std::uint64_t BaseTrials() const override { return job_->SplitTrials(); }
    std::uint64_t SolutionsSoFar() const override;
    void SetWriter(SolutionWriter* writer) override { writer_ = writer; }
    void Finish() override {}
    std::string Summary(double seconds, bool withStats) const override;
    RunIdentity Identity() const override;
    std::string PuzzleText() const override { return text_; }
    std::string PuzzleName() const override { return name_; }

    const packing::PackingModel& Model() const { return *model_; }
    const PackingJob& Packing() const { return *job_; }

private:
    std::string name_;
    std::string text_;
    CountKind count_;
    std::uint64_t firstN_;
    std::unique_ptr<packing::PackingModel> model_;
    PackingPainter painter_;
    std::unique_ptr<PackingJob> job_;
    SolutionWriter* writer_ = nullptr;
};

} // namespace fondix::run
