#pragma once

#include "packing_job.h"

#include <algorithm>
#include <vector>

namespace fondix::run::testing {

// A general-engine job, split, that keeps every filling its merge hands on.
struct CollectingJob {
    CollectingJob(const packing::PackingModel& model, const PackingJobSettings& settings)
        : job(model, settings,
              [this](const packing::Filling& filling) { fillings.push_back(filling); }) {
        job.Split();
    }

    std::vector<packing::Filling> fillings;
    PackingJob job;
};

// Whether two lists hold the same placements in the same order.
inline bool SameFillings(const std::vector<packing::Filling>& a,
                         const std::vector<packing::Filling>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const packing::Filling& x, const packing::Filling& y) {
                          return std::equal(
                              x.begin(), x.end(), y.begin(), y.end(),
                              [](const packing::PlacedPiece& p, const packing::PlacedPiece& q) {
                                  return p.kind == q.kind && p.orientation == q.orientation &&
                                         p.anchor == q.anchor;
                              });
                      });
}

} // namespace fondix::run::testing
