// The method studies of set 9 on altered real trees: every tree altered by a known step in growth
// from a fixed year (Yamal from 1880, Finnish from 1920) or a known slope over the calendar years,
// three times with three strengths; each run keeps its mean raw ring width, RCS and signal-free
// RCS chronologies and all-series RCS curves, and the ratios between runs show how much of the
// alteration each method keeps. Two drawings show them by year and by ring age.
//
// Bank layout after a study (row r of a year slot = cfy(1) + r - 1):
//   1, 8, 9     mean raw ring width of runs 1, 2, 3 (mm)
//   2, 4, 6     RCS chronology, runs 1, 2, 3;  3, 5, 7 signal-free RCS chronology
//   12 to 17    all-series RCS curve (element = ring age) after the runs of slots 2 to 7
//   36 to 39    slot 6 / 4, 2 / 4, 7 / 5, 3 / 5
//   50, 52      expected trend of runs 1 and 3 (slope studies)
// List names 30, 31, 32: legends of runs 3, 1, 2; 33, 34: titles of the curve and ring-width
// panels. Report "zzz.prn": lines (4I6) of slot spans.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scand {

// The set's name in "Scandinavian data missing - study ended".
inline constexpr std::string_view kScandSet = "Scandinavian";

// Yamal trees, step from 1880 by 1.4, 1.0, 0.6; slots 1 to 9 then hold their 50-year splines.
void rcfig02();
// Finnish trees, step from 1920 by 1.0, 0.7, 0.4.
void rcfig03();
// The same on the Finnish subset n (1 to 6: "finn100.raw" to "finn350.raw" by 50), its path
// kept in list name 18. Another n is refused with a message.
void rc_sm21(int n);
// Finnish trees tilted by slopes +0.001, 0, -0.001 a year about the middle year: v 1 the plain
// tilt, 2 the tilt with each tree's total kept, 3 the level change alone; the expected trends of
// runs 1 and 3 rescaled to 1 at elements 310/311. Another v is refused with a message.
void rcfig05(int v);
// The plain tilt with the expected trends shifted to the signal-free ratios' means; no drawing.
void rc_sm03();

// The chronologies by year in five panels; v 1 to 6 picks the ranges, and 2, 4, 5 draw the
// expected trends.
void rcfig03d(int v);
// The RCS curves by ring age to 400 in four panels; v 1 to 5 picks the ranges.
void rcsm01d(int v);

namespace method {

// One run of a method study: the store emptied and `path` read, `alter` applied to the rings,
// then the mean raw chronology into slot 1, 8 or 9 (run k 1, 2, 3), the RCS and signal-free RCS
// chronologies into slots 2k and 2k + 1 with their curves 10 slots on, and three lines (4I6) of
// slot spans added to `report`. Leaves cf = 2k + 1. False when the file gave no series (the
// reader's message and the set's have been shown).
bool run(int k, std::string_view path, void (*alter)(int k), std::vector<std::string>& report);
// k (I6) and the first year, last year and length (3I6) of slot s.
std::string span_line(int k, int s);
// The ratios of slots 36 to 39 over elements 1..n.
void ratios(int n);
// Starts a study: the default options with RCS, cf 1, its figures not drawable until done.
void begin();

} // namespace method

} // namespace scand
