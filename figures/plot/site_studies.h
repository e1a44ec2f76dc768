// The site-study set's group studies: the trees of a raw file split into halves by growth rate,
// age or size, and the four oak groups (historic and living, high and low) standardised together.
// Each study leaves its results in the chronology bank and the list names; its drawing routine
// draws from those alone, so that "Save this plot" can draw it again.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "core/array.h"

namespace plot {

// The two halves of a split, as columns of the split table: growth rate (k 1, 2), age (3, 4),
// size (5, 6); the first group is column kk (k odd: k, k even: k - 1), the second kk + 1.
// Group legends by column, 14 characters each.
inline constexpr const char* kSplitLegend[6] = {"Fastest Trees ", "Slowest Trees ", "Youngest Trees",
                                                " Oldest Trees ", "Smallest Trees", "Largest Trees "};

// Smoothing stiffness of a split chronology of `years` years: years / 20, at least 30.
int split_stiffness(int years);

// Each half of the current raw file (cnam(cf)) standardised on its own by signal-free RCS: the
// first group's chronology into slot 1, the second's into slot 2, both smoothed; cf is restored
// and the store keeps the second group. k in 1, 3, 5.
void fs_sep(int k);
// All trees of the current raw file standardised by one RCS curve (chronology in slot 8), then
// each half's tree indices averaged by year into slots 1 and 2 and smoothed. Every other slot
// of the bank is emptied. k in 2, 4, 6.
void fs_tog(int k);
// The two halves' chronologies in one panel, with the first half's sample depth. k in 1 to 6.
void fs_sepd(int k);

// The four oak groups: list entries and short labels 1 to 4.
inline constexpr const char* kOakPath[4] = {"../../raw/bax_oak/histhigh.raw", "../../raw/bax_oak/histlow.raw",
                                            "../../raw/bax_oak/livhigh.raw", "../../raw/bax_oak/livlow.raw"};
inline constexpr const char* kOakLabel[4] = {"Historic high", "Historic low", "Living high", "Living low"};
// Their curve colours.
inline constexpr int kOakColour[4] = {11, 12, 9, 6};

// One signal-free RCS over all four oak groups (slot 1, calendar years); each group's mean tree
// index on slot 1's positions into slots 2 to 5, the historic (groups 1, 2) and living (3, 4)
// count-weighted means into slots 6 and 7, all smoothed at 40 years; "zzz.prn" and "Col.prn".
void baxsep(int = 0);
// The four group chronologies in one panel; the full chronology with the historic and living
// means in a second.
void baxsepd(int = 0);

// Each group standardised alone, as signal-free RCS of ratios (chronologies into slots 1 to 4,
// first RCS curves into 9 to 12) and as power-transformed RCS of residuals without signal-free
// processing (slots 5 to 8 and 13 to 16); chronologies smoothed at 40 years; "zzz.prn" (empty)
// and "Col.prn".
void bax4grp(int = 0);
// The eight RCS curves in two panels by ring age, the eight chronologies in two by year.
void bax4grpd(int = 0);

// One multi-curve RCS (four curves by growth rate) over all four groups, run 1 without and run 2
// with the "Mean Single" tree adjustment (chronologies in slots 30, 31); each group's mean run-1
// and run-2 index on slot 30's positions into slots 1 to 4 and 5 to 8, its mean signal-free
// measurement by ring number into 9 to 12, run 2's four curves into 13 to 16; slots 5 to 8 scaled
// to common means pair by pair (17 to 20) and over all four (21 to 24); "zzz.prn", "Col.prn".
void bax4rcs(int = 0);
// The group and growth-rate curves by ring age, then the chronologies as means, as common pair
// means and as common four-group means by year, in six panels.
void bax4rcsd(int = 0);

// Rows lo..hi of slot s against x = x0 + row - 1, in `colour`, thick where the count of slot
// `counts` (0: s itself) exceeds 3 and thin where it is above 0 (a gap where it is 0).
void oak_curve(int s, int colour, int lo, int hi, int x0, int counts = 0);

// Names the four oak groups (paths cnam(1..4), labels wnam(1..4)), empties the store and reads
// them in turn: ns[k] the series in the store after group k (ns[0] stays 0). A missing file ends
// the study: false.
bool read_oaks(int (&ns)[5]);

// A panel of an oak figure: its box (grl, grr, grt, grb), axis ranges, the slot of group 1 (group
// g at first_slot + g - 1) and title; `shares_y`: no y labels or name (the panel to its left
// carries them), y labels restored after it.
struct OakPanel {
    int l, r, t, b, x0, x1;
    double y0, y1;
    int first_slot;
    const char* title;
    bool shares_y = false;
};

// Draws the panels in turn (p from 1): box, `axes(p)` names and labels the axes, frame and grid,
// `curve(p, g, slot)` for each group g with the group labels over panel 1, the title in colour 15
// at (grl + 400, grt + 25); after each panel line width 1.
void oak_panels(std::span<const OakPanel> panels, const std::function<void(int)>& axes,
                const std::function<void(int, int, int)>& curve);

// Smooths the positions cfy(s)..cly(s) of slot s in place by a `years`-year spline over the
// flagged positions (a sentinel span, length below 1, is left alone).
void smooth_positions(int s, int years);

} // namespace plot
