// The site template: how each of n site collections fares under three signal-free RCS builds,
// one curve for all sites together, two curves for all sites together (trees split by growth
// rate) and a separate one-curve run of each site file alone, shown by ring age and by year.
// Sets 3 (the Yamal sites) and 5 (the Polar Urals stem and living collections) run it with
// their own reader, colours, year table, label widths and titles.
//
// Slots after the study, site k of n:
//   k          mean signal-free value (fx) of the one-curve run by ring age (year - pith year + 1),
//              then the age-dependent spline (stiffness 10 + position, held flat from the lowest
//              value of the last third of the ages with more than 3 rings); num the site's rings
//              per age; cfy, cly the first and last age of its series
//   n + k      mean index (dx) of the one-curve run by row of slot 81's axis (row r is year
//              cfy(81) + r - 1), then a 20-year spline over the rows with rings; cfy, cly rows
//   2n + k     as slot k, two-curve run      3n + k   as slot n + k, two-curve run
//   4n + k     site file k run alone: its smoothed all-series RCS curve and ring counts by age
//   5n + k     site file k run alone: its chronology (row 1 = cfy), 20-year spline
//   80, 81     the one- and two-curve chronologies of all sites (one year axis)
//   82         with site_mean: the depth-weighted mean of the separate chronologies (80's axis)
// A site without series has the sentinel span 3000, -1000 and draws nothing; a year or age
// without rings is a gap. Panel titles in cnam(40..43), site labels in wnam(21..20 + n).
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "core/array.h"
#include "series/store.h"

namespace study {

// What a set's use of the template differs in.
struct SiteTemplate {
    std::string_view set; // the set's name in its end message
    // Names the sites (cnam(k), wnam(20 + k)), empties the store and reads the first n site
    // files: count(k) the series in the store after site k. False when the study ended.
    bool (*read)(int n, core::Vec1<int>& count);
    int sites;                    // the reader's number of sites: n is clamped to 1..sites
    std::span<const int> colours; // site k's colour; empty: colour k
    int first, last;              // years of the by-year frames
    int table_last;               // last year of panel a's year table (from `first`)
    double year_top, age_top;     // top of the by-year and by-age value axes
    int label_chars, label_step;  // site label: first characters of wnam(20 + k), spacing
    const char* two_curve;        // cnam(43), panel c of the by-year figure
    const char* age_one;          // titles of panels b, c of the by-age figure
    const char* age_two;
    // Also slot 82: the separate chronologies (before their smoothing) averaged by year on slot
    // 80's axis, each weighted by its sample depth (num the summed depths); then slots 80, 81 and
    // 82 smoothed by a 50-year spline.
    bool site_mean = false;
};

// A set's site file (path read by read_more) and its label.
struct SiteFile {
    const char* file;
    const char* label;
};

// A set's site reader: names every site of `files` (site k: path k, label wnam(20 + k)), empties
// the store and reads the first n files (n clamped to 1..files.size()): count(k) the series in the
// store after site k. A missing file ends the study of `set`: false.
bool read_sites(std::string_view set, std::span<const SiteFile> files, int n, core::Vec1<int>& count);

inline constexpr int kSiteOneCurve = 80, kSiteTwoCurve = 81, kSiteMean = 82;

// The one-curve run's indices and signal-free values of the pool (yx, qx), kept while the
// two-curve run replaces them; filled and read within one study. Written by: site_study (also
// `ended`, read by the drawings). Worker threads: none read it.
struct SiteData {
    core::Vec1<double> yx{detdata::kRingCap};
    core::Vec1<double> qx{detdata::kRingCap};
    bool ended = false; // the last study ended on missing input: no figure

    bool operator==(const SiteData&) const = default;
};
inline SiteData site_data;

// Restores the program-start values: a fresh SiteData.
inline void reset_site() { core::renew(site_data); }

// The study: fills the slots above and the titles; cf is left at 80 and the store holds site
// file n alone. Writes no file. A missing site file ends it (the drawings then draw nothing).
void site_study(const SiteTemplate& t, int n);

// The slots over the age rows cfy..cly of slot `span`: the age-dependent spline with span's
// counts (stiffness 10 + position, held flat from the lowest value of the last third of the ages
// with more than 3 rings). Nothing for an empty span.
void smooth_ages(int span, std::initializer_list<int> slots);
// The slots over the rows cfy..cly of slot `span`: a `years`-year spline over the rows flagged in
// span (a row without rings takes the fit of the next one). Nothing for an empty span.
void smooth_years(int span, std::initializer_list<int> slots, int years = 20);

// Rows lo..hi (within the slot rows) of values against x = x0 + row - 1, drawn by
// crcsutil::thickthin: width 4 where counts exceed `threshold`, width 1 where above 0, gaps
// elsewhere.
void depth_rows(int lo, int hi, int x0, core::Span1<const double> values, core::Span1<const int> counts,
                int threshold);

// Three panels by calendar year: a) the separate chronologies (slots 5n + k, from the year table),
// b) and c) the one- and two-curve site chronologies (slots n + k and 3n + k, on slot 80's axis),
// each from the template's first year; thick where more than 3 rings stand behind a year. The
// value axes run from 0 to the template's year_top, raised in steps of 0.5 until the curves'
// thick lines fit inside.
void site_years(const SiteTemplate& t, int n);

// Three panels by ring age, 1 to the oldest site age: a) the separate RCS curves (slots 4n + k),
// b) and c) the one- and two-curve site curves (slots k and 2n + k).
void site_ages(const SiteTemplate& t, int n);

} // namespace study
