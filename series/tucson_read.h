// The one parse of the Tucson decadal raw layout, which Kesta, Sylvor and Vimo read with: name
// in columns 1-8 (column 8 carries the sign of years <= -1000), year in 9-12, ten 6-column
// values from 13; a series' first line runs to the end of its decade, each later line holds one
// decade, and the value after the last ring is the end marker (999: 0.01 mm, -9999: 0.001 mm).
//
// A series whose line does not read (a field that is no number, text past column 72, values one
// column left from a lost character on), or holds a blank value among its rings, is refused by
// name, with its line, field and why, and the rest of the file read; so is a series whose name
// goes on past a year not due (a mistyped year, two lines joined), or whose line where a decade
// is due carries another name (a damaged name), its lines passed over. A series without an
// end marker followed by another series ends the reading, the series before it kept; a line
// without a name ends the file. What each stop leaves unread is said with its line.
#pragma once

#include <string>

#include "series/parsed.h"
#include "series/raw_format.h"

namespace rawfmt {

// The error-box labels of a program's reader: a header line, the first line, a later line.
struct TucsonLabels {
    const char* headers;
    const char* first;
    const char* lines;
};

struct TucsonRules {
    TucsonLabels labels{"Read Headers ", "Read First ", "Read2"};
    // Rings one series may hold (a program's line buffer), 0: no limit but the store's room. A
    // longer series alone is refused, said with the limit.
    long series_max = 0;
};

// Parses the Tucson file open on `in` (no line read yet), passing over its first `skip` lines,
// into `out`, within `room`; the problems are said through `problems`.
void parse_tucson_file(TextFile& in, const std::string& file, int skip, const TucsonRules& rules,
                       const StoreRoom& room, Problems& problems, Parsed& out);

} // namespace rawfmt
