#pragma once

#include "packing_model.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fondix::packing {

// One piece on the board: its kind, its orientation and the cell its first cell covers.
struct PlacedPiece {
    int kind = 0;
    int orientation = 0;
    int anchor = 0;
};

// The pieces of a filling.
using Filling = std::vector<PlacedPiece>;

// A complete filling, as the search reports it.
struct FoundSolution {
    const PlacedPiece* pieces = nullptr; // in the order they were placed
    int pieceCount = 0;
    // Whether this filling stands for its class: the least of its images that the search visits.
    bool representative = false;
    // With representative: how many different fillings its class holds.
    std::uint64_t classSize = 0;
};

// Receives the solutions in search order; returns false to stop the search.
using SolutionSink = std::function<bool(const FoundSolution&)>;

// The first levels of the search, fixed: the root of a subtree that can be searched alone.
struct SubtreePrefix {
    static constexpr int MaxDepth = 12;
    int restricted = -1; // the restricted piece's start position, -1 without one
    int depth = 0;       // pieces placed after it
    std::uint16_t kinds[MaxDepth] = {};
    std::uint8_t orientations[MaxDepth] = {};
};

// What a search counted.
struct SearchCounts {
    std::uint64_t trials = 0;   // pieces put on the board
    std::uint64_t all = 0;      // fillings, every image counted
    std::uint64_t distinct = 0; // classes of fillings under the puzzle's symmetries
};

// The depth-first search over a compiled puzzle: the first free cell in column order is covered
// by every piece kind still to place, in every orientation that fits, each in turn.
//
// The symmetries are broken by placing the model's restricted piece first, at one position of
// each class only; a solution found there is then compared with its images under the
// symmetries that keep that position, and counted only when it is the least of them. Without a
// restricted piece every solution is compared with all its images. Nothing is stored.
class PackingSearch {
public:
    virtual ~PackingSearch() = default;
    // A search for the model, which must outlive it. Searches of one model share nothing else
    // and may run on different threads.
    static std::unique_ptr<PackingSearch> Create(const PackingModel& model);

    // Searches everything; stops early when the sink returns false.
    virtual void SearchAll(const SolutionSink& sink) = 0;

    // Walks the first `depth` pieces after the restricted one and reports every node there, in
    // search order, and every filling completed sooner (as a prefix of its own). Counts the
    // trials of those levels; the subtrees below are left to SearchSubtree.
    virtual void EnumeratePrefixes(int depth,
                                   const std::function<void(const SubtreePrefix&)>& onPrefix) = 0;
    // Searches the subtree below a prefix that EnumeratePrefixes reported, without counting the
    // prefix's trials again. Stops early when the sink returns false or the stop flag is set;
    // returns false then.
    virtual bool SearchSubtree(const SubtreePrefix& prefix, const SolutionSink& sink) = 0;

    // A flag that another thread may set to stop a search soon (it is looked at every few
    // thousand trials); null for none.
    void WatchStop(const std::atomic<bool>* stop) { stop_ = stop; }

    // Estimates the trials of the subtree below a prefix by random descents (Knuth's estimator):
    // each descent multiplies the numbers of choices on its way down.
    virtual double EstimateSubtree(const SubtreePrefix& prefix, int probes, std::uint64_t seed) = 0;

    const SearchCounts& Counts() const { return counts_; }
    void ResetCounts() {
        counts_ = {};
        published_.store(0, std::memory_order_relaxed);
    }
    // The trials counted so far, as last published (every few thousand trials): safe to read
    // from another thread while the search runs, for a progress display.
    std::uint64_t PublishedTrials() const { return published_.load(std::memory_order_relaxed); }

protected:
    SearchCounts counts_;
    const std::atomic<bool>* stop_ = nullptr;
    std::atomic<std::uint64_t> published_{0};
};

} // namespace fondix::packing
