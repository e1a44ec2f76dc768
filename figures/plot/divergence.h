// The site-study set's divergence and common-signal studies: final curve types of the
// negative-exponential detrending and the mean indices of each type, the trees of a site ranked
// by decade means or by their correlation with principal components of the site's tree
// indices, the oak trees' correlation matrix, and the comparison of every listed site by RCS.
// Each study leaves its results in the chronology bank, the current-chronology columns and the
// list names; its drawing routine draws from those alone, so that "Save this plot" can draw it
// again.
#pragma once

#include <functional>
#include <span>

namespace plot {

// The raw file of the curve-type studies, relative to the working directory.
inline constexpr const char* kObzrelPath = "../../raw/div/Obzrel/kqlcm.raw";
// The raw file of the decade study.
inline constexpr const char* kSlowPath = "slow_sit.raw";
// Principal components take at most this many trees (the climate store holds their copies and
// their scores).
inline constexpr int kPcTrees = 180;

// Curve types of "kqlcm.raw" under the negative-exponential option (idt 2), signal-free off:
// counts by final type to "zzz.prn" (5 lines), then the mean index of all series (column 1) and
// of types 2, 4 and 5 (columns 2 to 4) by year of slot 1 in xcrn, xnum, cok, smoothed at 20
// years into xcsm over the years with members.
void obzrel();
// The same over the series ending after 1970: signal-free off (obzrel2) or on with 10
// iterations (obzrel3); column 5 holds types 4 and 5 together; xfa(k) each column's first row.
void obzrel2();
void obzrel3();
// The shared body of obzrel2 and obzrel3 on the store and options they prepared.
void obzrelx();
// The four panels of obzrel; the five of obzrel2 (kind 1) or obzrel3 (kind 2).
void obzreld();
void obzrel2d(int kind);

// The current list file's trees detrended by a 66% spline (slot 11) and by the negative
// exponential (slot 1), signal-free off (kind 1) or on (kind 2); the trees that kept a sloping
// curve and those that fell back to a horizontal line averaged apart (columns 4, 5, 14, 15;
// slots 2, 3); "Col.prn".
void can_exp(int kind);
void can_expa();
// The five panels of can_exp.
void can_expd();
// Final curve types of every list file under the negative exponential: "DivStats.prn".
void div_stats();

// "slow_sit.raw" by signal-free multi-curve RCS; the trees covering 1875-1980 ranked by their
// mean index in each of three decades; each decade's lower and upper half averaged by year into
// bank columns 10-12 and 13-15. "zzz.prn" is left empty.
void sort_dec();
// The three decades' half chronologies, one panel each.
void sort_decd();

// The current list file's trees: chronology-relative indices in ax, the correlation matrix of
// the trees covering 1900-1950 and its column correlations, the sample depth 1900-2000 to
// "oak_dist.prn", then pc_oak. No drawing.
void oak_dist();
// The chosen trees' 1900-1950 values as climate series 1..chs, handed to the principal-component
// routine with the journal on; leaves the choice list holding entry 1.
void pc_oak();

// Stacked panels, one per label (panel k: frame 200..2600 by 200 + 320 (k - 1), 310 high), of
// the mean index of a low group (colour 12, bank column 9 + k) and a high group (colour 9,
// column high + k) by year of slot 1 over first..last, index y0..y1; the last panel carries the
// years. Each panel's label stands at its top left, or at its bottom left (`floor`). The first
// panel is headed by low_text and high_text in their colours, then `heading` draws the rest in
// colour 15. The drawing of sort_decd and sfindexd.
void half_panels(std::span<const char* const> labels, int first, int last, double y0, double y1, int high,
                 const char* low_text, const char* high_text, const std::function<void()>& heading,
                 bool floor);

// The current list file's trees divided by the site chronology; the trees covering F-2000
// (kind 1: F 1800, kind 2: F 1900) handed to the principal-component routine; for components 1
// to 4 the quarter of trees least and most correlated with it averaged by year (bank columns
// 10-13 and 14-17); "zzz.prn". Between 5 and kPcTrees trees, or a message and no more.
void sfindex(int kind);
// Copies the chosen trees' years first..last of ax into the climate store and runs the
// principal components with the journal on.
void pc_div(int first, int last);
// The four components' quarter chronologies.
void sfindexd(int kind);

// Every site of the list (at most 29) by RCS and by a 20-year spline: per-site chronologies,
// high-pass chronologies and their correlations with each other and with monthly climate
// ("SiteCompare.prn"), and each site's age curve ("RCScrns.crn").
void sitercs();
// Draws nothing: the site comparison has no figure.
void sitercsd();

} // namespace plot
