// Altitude and growth rate of four Qinghai sites (entry 40). Each tree's altitude (m) stands in
// the pith file beside its raw file, "(A10,I6,F8.0,I6)": tree name, pith year, pith distance,
// altitude. The study relates each tree's mean ring width and growth rate to its altitude, with
// straight lines for DLH alone and for HYG, QF and ZMSX together.
//
// Slots, row i = series i of the store (okc(i, 20) 1 where the tree's altitude was read; the
// others are left out of every table, line and circle):
//   10 mean raw ring width (mm); num(1..5, 10) the series counts after each site (0, ns1..ns4)
//   11 slot 10 sorted ascending, num the series numbers
//   20 altitude; 21 growth rate; 22, 23 the altitudes and growth rates of the trees with an
//      altitude sorted ascending (rows 1 to their count), num the series numbers
//   24, 25 growth rate and mean width on the tree's group line
//   28, 29 groups DLH and HYG+QF+ZMSX, rows 1-6: lowest and highest altitude, growth-rate line
//      at both, ring-width line at both (all 0 and okc(1, s) 0 when the group has fewer than two
//      distinct altitudes, so that no line is drawn)
//   40 altitude above the site's base, okc(i, 40) 1 where the altitude is above 0
#pragma once

#include <string>
#include <string_view>

#include "core/array.h"

namespace china {

// The pith and altitude file name of raw file `name` with the ending `ext` ("pth" or "PTH"):
// the trimmed name through its last '.' at or after the third character, else its first two
// characters, then `ext`.
std::string alt_file(std::string_view name, std::string_view ext);

// Whether a pith-file tree name (10 characters) belongs to the series name: the first 8
// characters agree, or the first 7 do and the series name's eighth is '-'.
bool alt_name_matches(std::string_view tree, std::string_view series);

// Reads the altitudes of series first..last from the pith and altitude file of raw file `name`
// into alt(i), has(i) 1 where read. The pith years and distances stay as the raw reader set them.
// A missing file shows "Pith file not found <name>" (the trees keep has 0); a line that does not
// read shows the "Read1" error box and the next series follows; a tree name that does not match
// shows the "7Pith " message and its altitude is used all the same. The lines are taken as the
// raw reader takes them (stand::PithLines): a line split in two by a CR is read as one, said.
void read_alt(std::string_view name, int first, int last, core::Vec1<int>& alt, core::Vec1<int>& has);

// The least-squares line y = b x + a of the n pairs, fit(i) its value at x(i). Without spread in x
// the slope is 0 and a the mean of y (0 when n is 0).
void alt_trend(int n, core::Span1<const double> x, core::Span1<const double> y, core::Span1<double> fit,
               double& b, double& a);

void bbb_alt();
void bbb_altd();

} // namespace china
