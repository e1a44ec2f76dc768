// The first decade line of a Tucson index (chronology) file as every program's chronology reader
// takes it, before the decade lines are read (rawfmt::index_chron): columns 1-6 the site, 7-10
// the year, then ten pairs of value (4 columns) and depth (3) for the years of its decade.
#pragma once

#include <string>

namespace rawfmt {

// Puts the values of a first decade line whose year is not a decade's at the pairs of their
// own years, so that every later line keeps the years it names. A line padded before the
// year's pair (9990, or value and depth 0) is left as it is. One whose values begin in pair 1
// and whose last pairs are padding is left-aligned: its pairs move to the year's place, said.
// Any other holds values before the year's place that do not fit it: they are not read (their
// pairs become padding), said. `where` begins each message ("<file> line <n> - ").
void align_first(std::string& line, const std::string& where);

} // namespace rawfmt
