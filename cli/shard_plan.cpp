#include "shard_plan.h"

#include <algorithm>
#include <numeric>
#include <queue>

namespace fondix::cli {

std::size_t SplitTarget(int shards) {
    if (shards <= 1) {
        return 1024;
    }
    return std::max<std::size_t>(8192, 1024 * static_cast<std::size_t>(shards));
}

double ShardPlan::Spread() const {
    if (load.empty()) {
        return 1.0;
    }
    const double total = std::accumulate(load.begin(), load.end(), 0.0);
    const double mean = total / static_cast<double>(load.size());
    return mean > 0 ? *std::max_element(load.begin(), load.end()) / mean : 1.0;
}

ShardPlan DealTasks(const std::vector<double>& estimates, int shards) {
    ShardPlan plan;
    const std::size_t count = static_cast<std::size_t>(std::max(1, shards));
    plan.tasks.resize(count);
    plan.load.assign(count, 0.0);
    std::vector<std::size_t> order(estimates.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return estimates[a] > estimates[b]; });
    // The shard with the least work on top; equal work goes to the lower shard.
    using Slot = std::pair<double, std::size_t>;
    std::priority_queue<Slot, std::vector<Slot>, std::greater<Slot>> lightest;
    for (std::size_t s = 0; s < count; ++s) {
        lightest.push({0.0, s});
    }
    for (const std::size_t task : order) {
        auto [load, shard] = lightest.top();
        lightest.pop();
        plan.tasks[shard].push_back(task);
        plan.load[shard] = load + estimates[task];
        lightest.push({plan.load[shard], shard});
    }
    for (std::vector<std::size_t>& tasks : plan.tasks) {
        std::sort(tasks.begin(), tasks.end());
    }
    return plan;
}

} // namespace fondix::cli
