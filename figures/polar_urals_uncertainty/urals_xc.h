// Cross-correlations of 17 Urals site chronologies (entry 70): each site's 30-year spline,
// signal-free chronology into slot k (k = 1..17), its well-replicated span (first to last year
// with more than 4 series) in cfy(20 + k) and cly(20 + k), and the correlations of every pair of
// sites whose spans share at least 100 years, as "UTab1.prn":
//   "  X  Y  From    To Years"
//   per correlated pair (2I3,3I6,2X,2A10): i, j, first and last common year, years, labels
//   an empty line, (3X,17I7) the column numbers, then per site (I3,17F7.2,2X,A20) its row of the
//   symmetric matrix (0.00 on the diagonal and for pairs not correlated; 2.00 where fewer than
//   5 common years have values in both) and its label.
#pragma once

#include <array>

namespace yamal2 {

inline constexpr int kUralSites = 17;

// Names the 17 sites in cnam(1..17) and their labels in wnam(21..37).
void name_urals();

// name_urals, then reads the 17 files one after another into the emptied store: ns[0] = 0 and
// ns[k] = the number of series in the store after file k.
void read_urals(std::array<int, kUralSites + 1>& ns);

// The study. Each site is read once, alone in the store; a missing or empty site ends the study
// with the set's message and no table.
void urals_xc();

} // namespace yamal2
