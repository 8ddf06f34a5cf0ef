#pragma once

#include "count_kind.h"
#include "packing_job.h"
#include "packing_picture.h"
#include "puzzle_run.h"
#include "tiling_count.h"

#include <memory>
#include <optional>

namespace fondix::run {

// A user's puzzle on the general engine.
class PackingPuzzleRun : public PuzzleRun {
public:
    // name is how the user named the puzzle (the file's name). mayCount: the run is whole here,
    // so that when no solution is kept and no piece count can bind, the fillings are counted
    // without listing them and the run has no tasks.
    PackingPuzzleRun(const packing::PuzzleSpec& puzzle, std::string name, CountKind count,
                     bool keepSolutions, std::uint64_t firstN, bool mayCount,
                     const std::atomic<bool>* interrupt);

    void Split(int shards) override;
    void AllowWholeRun() override { job_->SetWholeIfSmall(true); }
    SubtreeJob& Job() override { return *job_; }
    std::vector<double> TaskEstimates() override { return job_->TaskEstimates(); }
    std::uint64_t BaseTrials() const override {
        return counted_ ? counted_->trials : job_->SplitTrials();
    }
    std::uint64_t SolutionsSoFar() const override;
    void SetWriter(SolutionWriter* writer) override { writer_ = writer; }
    void Finish() override {}
    std::string Summary(double seconds, bool withStats) const override;
    RunIdentity Identity() const override;
    std::string PuzzleText() const override { return text_; }
    std::string PuzzleName() const override { return name_; }

    const packing::PackingModel& Model() const { return *model_; }
    const PackingJob& Packing() const { return *job_; }
    // The counts found without listing the fillings; empty when the run lists them.
    const std::optional<packing::TilingCounts>& Counted() const { return counted_; }

private:
    bool CountWithoutListing();
    std::string CountingStats() const;

    std::string name_;
    std::string text_;
    CountKind count_;
    std::uint64_t firstN_;
    bool mayCount_;
    const std::atomic<bool>* interrupt_;
    std::unique_ptr<packing::PackingModel> model_;
    PackingPainter painter_;
    std::unique_ptr<PackingJob> job_;
    SolutionWriter* writer_ = nullptr;
    std::optional<packing::TilingCounts> counted_;
    bool countRefused_ = false; // tried, but a count passed 2^64 - 1
};

} // namespace fondix::run
