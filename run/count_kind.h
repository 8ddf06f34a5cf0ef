#pragma once

namespace fondix::run {

// Which count a run reports first, and which solutions it keeps.
enum class CountKind {
    Distinct, // one solution per class of turns and mirror images
    All,      // every filling
};

} // namespace fondix::run
