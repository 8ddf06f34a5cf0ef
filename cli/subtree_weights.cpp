#include "subtree_weights.h"

#include <map>
#include <set>

namespace fondix::cli {

namespace {

// The choice made at level d: the allowed position of the restricted piece at level 0 (its
// piece and orientation never change), else the piece and its orientation.
int ChoiceAt(const SearchPrefix& prefix, int d) {
    return d == 0 ? prefix.anchorCursor * 1024 + prefix.pieces[0] * 16 + prefix.orientations[0]
                  : prefix.pieces[d] * 16 + prefix.orientations[d];
}

std::vector<int> PathTo(const SearchPrefix& prefix, int depth) {
    std::vector<int> path;
    for (int d = 0; d < depth; ++d) {
        path.push_back(ChoiceAt(prefix, d));
    }
    return path;
}

} // namespace

SubtreeWeights::SubtreeWeights(const std::vector<SearchPrefix>& prefixes) {
    std::map<std::vector<int>, std::set<int>> children;
    for (const SearchPrefix& prefix : prefixes) {
        for (int d = 0; d < prefix.depth; ++d) {
            children[PathTo(prefix, d)].insert(ChoiceAt(prefix, d));
        }
    }
    for (const SearchPrefix& prefix : prefixes) {
        double weight = 1;
        for (int d = 0; d < prefix.depth; ++d) {
            weight /= static_cast<double>(children[PathTo(prefix, d)].size());
        }
        weights_.push_back(weight);
    }
}

} // namespace fondix::cli
