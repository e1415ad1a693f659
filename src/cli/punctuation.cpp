/*
 * Finds a character by binary search in a table of inclusive ranges, which must be sorted and
 * disjoint.
 */
#include "punctuation.h"

#include <algorithm>
#include <iterator>

namespace velmora::cli {

namespace {

struct Run {
  char32_t first, last;
};

constexpr Run kPunctuation[] = {
#include "punctuation_table.inc"
};

}  // namespace

bool IsPunctuation(char32_t c) {
  const Run* run = std::upper_bound(std::begin(kPunctuation), std::end(kPunctuation), c,
                                    [](char32_t value, const Run& r) { return value < r.first; });
  // The search gives the first run starting after c, so only the run before it can hold c.
  return run != std::begin(kPunctuation) && c <= run[-1].last;
}

}  // namespace velmora::cli
