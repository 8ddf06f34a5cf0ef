#pragma once

#include <cstddef>
#include <vector>

namespace fondix::run {

// How many tasks the first levels of a run should give at least: enough for the threads of one
// machine or a thousand for each shard; and, for the shards of a long run, some tens of thousands
// in all, since the estimates of single subtrees are rough and only many small tasks to a shard
// even out its work.
std::size_t SplitTarget(int shards);
std::size_t FineSplitTarget(int shards);

// How a run's tasks are dealt to N shards.
struct ShardPlan {
    std::vector<std::vector<std::size_t>> tasks; // each shard's tasks, ascending
    std::vector<double> load;                    // each shard's estimated work, as dealt
    // The largest shard's estimated work over the mean: 1 for a perfect deal.
    double Spread() const;
};

// Deals the tasks to `shards` shards so that each gets about the same estimated work: the
// largest tasks first, each to the shard with the least work so far (ties to the lower task and
// the lower shard). The deal depends on the estimates alone, so every shard of a run computes
// the same one.
ShardPlan DealTasks(const std::vector<double>& estimates, int shards);

} // namespace fondix::run
