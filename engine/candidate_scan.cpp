/*
 * Tests the listed pieces against one occupancy window and sets a bit for each orientation that
 * fits. CollectCandidates passes the work to one of two scans with equal results: a portable loop,
 * or an AVX2 version where the build and the processor allow it. Both add bits with OR and clear
 * nothing, so the caller must pass zeroed words.
 */
#include "candidate_scan.h"

#include "fondix_engine.h"

#include <atomic>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define FONDIX_WIDE_SCAN 1
#endif

namespace fondix {

namespace {

void CollectPortable(const CandidateBlock& block, std::uint64_t window, const PieceNode* node,
                     std::uint64_t (&candidates)[CandidateWords]) {
    for (; node->index >= 0; node = node->next) {
        const int slot = node->index;
        // Branch-free over all eight: NeverFits masks (unusable here or past the slot's
        // orientations) never pass.
        const std::uint64_t* masks = block.masks[slot];
        unsigned fits = 0;
        for (int j = 0; j < MaxOrientations; ++j) {
            fits |= static_cast<unsigned>((masks[j] & window) == 0) << j;
        }
        // Slot 9 with orientation 2 becomes bit 10 of word 1: 9 / 8 selects the word, and 9 % 8 *
        // 8 = 8 shifts the byte.
        candidates[slot / SlotsPerCandidateWord] |=
            std::uint64_t{fits} << (slot % SlotsPerCandidateWord * MaxOrientations);
    }
}

#ifdef FONDIX_WIDE_SCAN
// The attribute permits AVX2 instructions in this function alone, so it may be called only after
// the processor check.
[[gnu::target("avx2")]] void CollectWide(const CandidateBlock& block, std::uint64_t window,
                                         const PieceNode* node,
                                         std::uint64_t (&candidates)[CandidateWords]) {
    const __m256i free = _mm256_set1_epi64x(static_cast<long long>(window));
    const __m256i zero = _mm256_setzero_si256();
    for (; node->index >= 0; node = node->next) {
        const int slot = node->index;
        // The masks of a slot fill one aligned cache line: two loads of four.
        const auto* masks = reinterpret_cast<const __m256i*>(block.masks[slot]);
        // A lane that shares no bit with the window equals zero and turns all ones; movemask then
        // takes one bit per lane, low for orientations 0 to 3 and high for 4 to 7.
        const __m256i low = _mm256_cmpeq_epi64(_mm256_and_si256(masks[0], free), zero);
        const __m256i high = _mm256_cmpeq_epi64(_mm256_and_si256(masks[1], free), zero);
        const unsigned fits = static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(low))) |
                              static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(high)))
                                  << 4;
        candidates[slot / SlotsPerCandidateWord] |=
            std::uint64_t{fits} << (slot % SlotsPerCandidateWord * MaxOrientations);
    }
}

bool ProcessorHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

const bool HasAvx2 = ProcessorHasAvx2();
// Must stay below HasAvx2: these objects are initialised in order of declaration.
std::atomic<bool> WideScanOn{HasAvx2};
#endif

} // namespace

void CollectCandidates(const CandidateBlock& block, std::uint64_t window, const PieceNode* first,
                       std::uint64_t (&candidates)[CandidateWords]) {
#ifdef FONDIX_WIDE_SCAN
    // Relaxed is enough: the flag guards no other data, and either scan gives the same bits.
    if (WideScanOn.load(std::memory_order_relaxed)) {
        CollectWide(block, window, first, candidates);
        return;
    }
#endif
    CollectPortable(block, window, first, candidates);
}

bool WideScanAvailable() {
#ifdef FONDIX_WIDE_SCAN
    return HasAvx2;
#else
    return false;
#endif
}

void UseWideScan(bool on) {
#ifdef FONDIX_WIDE_SCAN
    WideScanOn = on && HasAvx2;
#else
    (void)on;
#endif
}

} // namespace fondix
