// Writers of the series store's ring-pool arrays as raw data files (Tucson decadal, compact,
// Heidelberg) and of the pith file that goes with them, in the layouts the raw readers take.
// Series are written in sort order: sort position k is series detdata::tre(k).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/array.h"
#include "series/raw_format.h"
#include "series/store.h"

namespace stand {

// Tucson decadal layout, 0.001 units, end marker -9999, missing rings -9990; all series. A
// name's 8th character "-" is written as "_" (column 8 is where a year's sign goes).
void write_raw(std::string_view name, const core::Vec1<double>& a);
// The same for the series at sort positions first to last (an empty file when first > last).
void write_rawft(std::string_view name, const core::Vec1<double>& a, int first, int last);
// Compact layout, header ending "(19F4.0)~", in 0.01 units when any value of the pool array exceeds 9.8,
// else in 0.001 units; missing rings -999.
void write_compact(std::string_view name, const core::Vec1<double>& a);
// Heidelberg layout, "Unit=1/1000 mm", ten values a line, missing rings -9990; the name
// follows "KeyCode=" without trailing blanks.
void write_heidel(std::string_view name, const core::Vec1<double>& a);
// Pith file: name (10, as pith_line_names gives it, its 8th character "-" as "_" as in Tucson
// files), pith year (6), pith offset distance in cm (8); all series.
void write_pith(std::string_view name);
// The same for the series at sort positions first to last.
void write_pithft(std::string_view name, int first, int last);
// The names the pith lines of series `series` (store numbers, in the file's order) give them: a
// name as in the Tucson file where that file cut it to 7 or made it unique, else the series' own.
std::vector<std::string> pith_line_names(const std::vector<int>& series);

// The first `width` characters of a name, blank-padded, with a "-" in column `sign` written as
// "_": in a Tucson line that column carries the sign of a year, so a "-" there would read back
// as a year before 0 (series names in column 8 of raw files, site codes in column 6 of
// chronology files).
std::string name_field(std::string_view name, int width, int sign);

// An output text file of the writers (the format layer's, with its status in detdata::ios and
// its errors through core's message hooks). A failed open or write shows the error box once and
// abandons the file: nothing more is written to it.
class OutFile : public rawfmt::OutFile {
  public:
    OutFile() : rawfmt::OutFile([]() -> int& { return detdata::ios; }, rawfmt::hook_report()) {}
};

} // namespace stand
