// What the converters of the site-study set share: each reads an outside table and writes the
// system's raw, pith or climate files. A converter fills the series store from pool position 1,
// gives every series a pith year of its first year - 1 and a pith distance of 0.1 mm unless its
// input says otherwise, writes the series in the order it read them, and names each output by
// putting the new extension in place of the last three or four characters of the input's name.
// A missing input is reported by the reader and the converter goes on to its next input,
// writing nothing for it.
#pragma once

#include <string>
#include <string_view>

#include "core/array.h"

namespace plot {

// `name` (trailing blanks dropped) with its last `drop` characters (3 or 4; the whole name when
// shorter) replaced by `ext`: ("site.txt", 3, "raw") gives "site.raw", ("site.txt", 4, ".pth")
// "site.pth".
std::string new_ext(std::string_view name, int drop, std::string_view ext);

// Empties the store for a converter: no series, the pool starting at position 1.
void start_store();

// Appends a series of n rings from year `first`: values(1..n) in mm, ok(1..n) 1 for a measured
// ring, its pith year first - 1 and pith distance 0.1 mm. False, with "Too many trees - Last tree
// read <name>" or "Too many rings <name>", when the store has no room for it (nothing stored).
// Returns the series' number in `i`.
bool add_series(std::string_view name, int first, int n, core::Span1<const double> values,
                core::Span1<const int> ok, int& i);

// Write order = reading order: tre(k) = k for the series in store.
void reading_order();

} // namespace plot
