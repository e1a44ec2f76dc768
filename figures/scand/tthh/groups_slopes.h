// TTHH studies of fit groups, short data and slopes: chronologies of the site file cut at four
// end years, and the per-year spread of its indices with and without signal-free processing.
// Conventions as in tthh.h: each study reads its fixed data sets, leaves its results in the
// chronology slots and writes its reports; its drawing draws only from those.
#pragma once

namespace scand {

namespace tthh {

// Removes a count-weighted linear trend from slot m into slot m + 1 (rows 1..cyr(m), which
// takes slot m's span, counts and flags): weights w(j) = num(j, w_slot) (0 past that slot's
// length); c the weighted mean row of the window rows lo..hi, u(j) = c - j,
// b = -sum(u w y) / sum(u^2 w y) over the window (0 when that is 0), z = y (1 + b u), then z
// scaled so that sum(w z) = sum(w) over rows 1..hi (unscaled when sum(w z) is 0). The window
// is clipped to the slot's rows; without rows in it slot m + 1 is a plain copy.
void remove_trend(int m, int w_slot, int lo, int hi);

} // namespace tthh

// Entry 49: the site file cut at 2000, 1970, 1950 and 1930 (each from the file as read; a series
// beginning after an end year is left out for it), each cut detrended by negative exponentials
// without (slots 1, 11, 21, 31) and with signal-free processing (6 iterations; slots 2, 12, 22,
// 32); the signal-free ones with their trend over rows 90 to cyr(2) - 99 removed by the counts
// of slot 1 (slots 3, 13, 23, 33); all twelve smoothed by 20-year splines.
void tthh3();
// Figure of entry 49: three panels (plain, signal-free, trend removed), one curve per end year.
void tthh3d();

// Entry 39: the site file by negative exponentials with (12 iterations; slot 1) and without
// signal-free processing (slot 2), the June-August mean of the CHTD Dawson file in climate
// series 1, and per year (rows of slot 1) over the present rings: sums and sums of squares of
// the plain indices (6, 7) and of the signal-free ones (8, 9), their means (10, 12), deviations
// (11, 13; 0 below three series) and deviation over mean (14, 15); a year without rings is
// missing there (value 0, flag 0). "zzz.prn": per series (A8,I6,4F8.3) its name, number, mean
// signal-free index, mean plain index, and the means of slots 1 and 2 over its years.
void ttslope();
// Figure of entry 39: two panels, each mean with one-deviation bars, the chronology and the ratio.
void ttsloped();

// Entry 47: the site file by negative exponentials with (6 iterations) and without signal-free
// processing; the fit groups of the plain run (horizontal: curve code 5; sloping: the others):
//   1 signal-free chronology, 4 plain chronology (both from the engine)
//   2, 3 mean signal-free index of the horizontal and the sloping group; 5, 6 plain
//   8 slot 3, 9 slot 6 brought in three passes to the 1840-1999 slope and level of slot 2 (5)
// all smoothed by 20-year splines, each signal-free one first given the 1650-1850 slope and
// level of its plain partner. "zzz.prn": ten lines (A10,F12.5) of 1840-1999 slopes: horizontal,
// sloping, and the three passes, for signal-free then plain. A window without rows skips its
// step (factor 1, slope 0) with one message.
void ttsladj();
// Figure of entry 47: two panels, signal-free and plain, the groups and the adjusted chronology.
void ttsladjd();

// Entry 48: one signal-free run; per year the mean index (1 all series, 2 horizontal, 3 sloping
// group), its deviation (4, 5, 6; one ring gives sqrt(0.001); no ring: missing) and the
// 20-year spline of the mean (7, 8, 9).
void ttsladj2();
// Figure of entry 48: three panels of one-deviation bars with the smoothed means.
void ttsladj2d();

// Entry 59: twenty chronologies of the mean-tree file from four negative-exponential runs,
// run p (1..4) into slots 5p - 4 .. 5p: all trees without (1) and with signal-free processing
// (6), the responders (all but the last 11) with (11) and without (16); after each run slot,
// group means of its indices: original, update, horizontal fit, sloping fit trees. All smoothed
// by 20-year splines. With 11 series or fewer a message ends the study.
bool ttresma();
// Entry 59: ttresma, then "zzz.prn": per slot (4I6,2F9.4,2X,A20) slot, first year, last year,
// length, slopes of 1600-1975 and 1900-1975 (rows of slot 1's years, positions 1..n, fitted
// lines into slot 50), label; an empty line; per row of slot 1 (I4,20F6.3) its year and the
// twenty values of that row; an empty line; the counts (I4,20I6); (2I7) slot 1..10 and its
// total count.
void ttresm();
// Figure of entry 59: four panels, one per run, from 1700.
void ttresmd();

// Entry 56: mean raw ring width (mm) by year of the mean-tree file's update trees (slot 2) and
// original trees (3), and of the same without the non-responders (4, 5), each a 20-year spline;
// slots 6 and 7 the levels of slots 2 and 3: each one's mean over the years both cover, at its
// positions (length 0 without common years). Slot 1: span and counts of all series. No options
// change and no detrending runs.
void tthhresmn();
// Figure of entry 56: two panels of the origin groups with their levels dashed.
void tthhresmnd();

// Entry 55: one signal-free negative-exponential run of the mean-tree file (slot 1, then its
// 20-year spline); mean raw ring width of the other trees (2) and of the non-responders, the last
// 11 series (3); their mean indices (6, 7) with the rows and counts of 2 and 3; levels of slots 2
// and 3 over their common years (4, 5); all 20-year splines. "zzz.prn": for each series ending
// after 1974 (A10,2I6,2F9.4) name, first year of the window (1930, or its own first year when
// later), last year, and the least-squares slopes of its widths (mm per year) and of its indices
// over that window.
void tthhresp();
// Figure of entry 55: ring widths of both groups with their levels, then their chronologies.
void tthhrespd();

} // namespace scand
