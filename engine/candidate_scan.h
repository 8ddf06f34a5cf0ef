#pragma once

#include "placement.h"

#include <cstdint>

namespace fondix {

struct PieceNode;

// A level's candidates are bits of two words: candidate (slot, orientation) is bit
// MaxOrientations * (slot % SlotsPerCandidateWord) + orientation of word
// slot / SlotsPerCandidateWord.
inline constexpr int SlotsPerCandidateWord = 64 / MaxOrientations;
inline constexpr int CandidateWords = 2;
static_assert(CandidateWords * SlotsPerCandidateWord >= MaxPieces);

// Collects a search level's candidates: for every slot in the list from first on (ascending,
// ending at a sentinel), the orientations whose masks in block leave window free. This scan is
// most of the search's work; where the processor has AVX2 it tests four masks at once.
void CollectCandidates(const CandidateBlock& block, std::uint64_t window, const PieceNode* first,
                       std::uint64_t (&candidates)[CandidateWords]);

// Whether the processor can take the AVX2 scan; it is used then unless switched off.
bool WideScanAvailable();
// Switches the AVX2 scan off (false) or back on where available, for tests and benchmarks
// that compare the two. Both give the same candidates.
void UseWideScan(bool on);

} // namespace fondix
