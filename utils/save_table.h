// The column table shared by the climate save file and the index save file:
//   one header line per series   j (I4), first year (I6), last year (I6), 2 blanks, name (A20)
//   a summary line               count (I4), earliest first year (I6), latest last year (I6), 22 blanks
//   one row per year             year (I6), then one value per series (a blank and F6.d), earliest to latest
// The climate file writes one decimal, the index file three.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/array.h"

namespace crcsutil::savetab {

struct Head {
    int first = 0, last = 0;
    std::string name; // without trailing blanks
};

// Writes the table to `name`, replacing it; value(j, year) is the value of series j in a year
// (1 <= j <= heads.size()), written with `decimals` decimals (fewer, or clamped to the field,
// when it does not fit the 6 columns after the blank that keeps it apart: said once for the
// file). Errors: "Open", "write1" (header and summary
// lines), "write2" (rows). `note`, asked once the rows are written, gives a further text to say
// of the file once it is in place (empty: nothing). Returns the number of rows written, -1 when
// the file failed.
int write(std::string_view name, const std::vector<Head>& heads, int decimals,
          const std::function<double(int, int)>& value, const std::function<std::string()>& note = {});

// What read() found: the header lines of every series of the file; values(row, j) of the
// first `kept` series, row 1 being the series' first year; `capped` the number of series whose
// years were cut to max_years (their last year lowered).
struct Table {
    std::vector<Head> heads;
    int kept = 0;
    int capped = 0;
    core::Mat1<double> values;
};

// Reads a table: the file must exist (else the error box "Open"); header lines up to the first
// line whose first field differs from its position (the summary line), then the rows from the
// earliest first to the latest last year (the year field is not compared). A file whose first
// line is not the header line of series 1 (blank, or any other table or text) is refused. At most
// max_series series and max_years years a series are kept. A failed read shows the error box
// ("Read1" header lines, "Read2" rows) and returns false.
bool read(std::string_view name, int max_series, int max_years, int decimals, Table& t);

} // namespace crcsutil::savetab
