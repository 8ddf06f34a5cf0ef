#pragma once

#include "fondix_engine.h"

#include <vector>

namespace fondix::run {

// The share of the whole search that each subtree is expected to take, from the shape of the
// tree above the subtrees alone: at every level the share of a node is split evenly among its
// children. The shares add up to 1. Nothing is known of a subtree's size before it is searched,
// so this is the estimate that assumes least; it is good early on because the first levels
// already separate the search into many subtrees.
class SubtreeWeights {
public:
    explicit SubtreeWeights(const std::vector<SearchPrefix>& prefixes);
    double Of(std::size_t subtree) const { return weights_[subtree]; }

private:
    std::vector<double> weights_;
};

} // namespace fondix::run
