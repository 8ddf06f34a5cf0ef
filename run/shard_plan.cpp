#include "shard_plan.h"

#include <algorithm>
#include <numeric>
#include <queue>

namespace fondix::run {

std::size_t SplitTarget(int shards) {
    return 1024 * static_cast<std::size_t>(std::max(1, shards));
}

std::size_t FineSplitTarget(int shards) {
    return shards <= 1 ? 0 : std::max<std::size_t>(65536, SplitTarget(shards));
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
    // No estimate may claim more than a quarter of a shard: a single descent that happens on a
    // deep branch can inflate an estimate a hundredfold, and the deal would then leave a whole
    // shard to a task that may be small.
    const double total = std::accumulate(estimates.begin(), estimates.end(), 0.0);
    const double cap = total / static_cast<double>(count) / 4;
    std::vector<double> weights(estimates);
    for (double& weight : weights) {
        weight = std::min(weight, cap);
    }
    std::vector<std::size_t> order(estimates.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return weights[a] > weights[b]; });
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
        plan.load[shard] = load + weights[task];
        lightest.push({plan.load[shard], shard});
    }
    for (std::vector<std::size_t>& tasks : plan.tasks) {
        std::sort(tasks.begin(), tasks.end());
    }
    return plan;
}

} // namespace fondix::run
