// Sylvor's comparison menu and its climate and index series menus.
#pragma once

#include <string>

namespace zibprocs {

// The comparison menu: reloads the bank from "crns.crn" (or where the chronology save wrote it,
// chron::bank_file) and the climate store from "clim.fil",
// then shows the top and bottom series until "Quit" or 10000 passes.
void chron_menu();
// The fewest years of the display period the year fields take: kPeriodLeast, or all the years
// the two series span (fa..la, fb..lb) where they span fewer.
inline constexpr int kPeriodLeast = 30;
int period_least(int fa, int la, int fb, int lb);
// Display period from the top and bottom series, into buttons 343 and 344: their common years,
// widened to 31 years back from the last; within the two series' years, so that the fields show
// years they take: a period that would start before both starts at the earlier first year and
// runs kPeriodLeast years where the series reach so far (all their years where they do not). At
// the menu's entry and when a line changes its kind.
void dsfyly(int& top, int& bottom);

// Ranges {lo, hi} of the typed display years; fa, la, fb, lb the two series' spans. A year typed
// outside is taken at the nearer end (stand::fit_low_wins), and said; where the ends cross no
// year fits and the one in force is kept, and said with lo_set: the years there are and what the
// period needs ("within the 21 years from 1970, the earlier first year, to the Last Year 1990:
// the period needs 30"). Where the two series span fewer than kPeriodLeast years the period
// holds them all, and a year fitted to that says so (lo_set and hi_set, named by typed_number).
struct YearRange {
    int lo, hi;
    std::string lo_set, hi_set;
};
YearRange first_year_range(int dsly, int fa, int la, int fb, int lb);
YearRange last_year_range(int dsfy, int fa, int la, int fb, int lb);
// Toggles the top (top = true) or bottom line kind, sets that line's series number and the
// display period of the pair now shown (dsfyly).
void switch_kind(bool top, int& topn, int& botn);

// The climate and index series menus for a comparison line's series number.
void met_menu(int& series);
void ind_menu(int& series);

// The cross-correlation menu (comparison button 353) and the regression menu (button 354).
void xc_menu();
void rg_menu();

} // namespace zibprocs

namespace chron {
// Updates the chosen list for a clicked entry by the highlighted option (menu 1 climate, 0 index).
void ch_fil(int entry, int menu);
} // namespace chron
