#include "subtree_weights.h"

#include <compare>
#include <map>
#include <set>

namespace fondix::run {

namespace {

// The choice made at one level: the piece and its orientation, and at level 0 also the allowed
// position of the restricted piece (whose piece and orientation never change).
struct Choice {
    int anchorCursor = 0;
    int piece = 0;
    int orientation = 0;
    auto operator<=>(const Choice&) const = default;
};

Choice ChoiceAt(const SearchPrefix& prefix, int d) {
    return {d == 0 ? prefix.anchorCursor : 0, prefix.pieces[d], prefix.orientations[d]};
}

std::vector<Choice> PathTo(const SearchPrefix& prefix, int depth) {
    std::vector<Choice> path;
    for (int d = 0; d < depth; ++d) {
        path.push_back(ChoiceAt(prefix, d));
    }
    return path;
}

} // namespace

SubtreeWeights::SubtreeWeights(const std::vector<SearchPrefix>& prefixes) {
    std::map<std::vector<Choice>, std::set<Choice>> children;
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

} // namespace fondix::run
