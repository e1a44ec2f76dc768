// For the Tucson reader's own files only (not its callers, who include tucson_read.h, nor other
// readers): the line routines they share, defined in tucson_line.cpp (the line grammar) and
// tucson_stand.cpp (how lines stand and the damage their columns show), used by the parse
// (tucson_parse.h) and by each other.
#pragma once

#include <string>
#include <string_view>

#include "series/tucson_read.h"

namespace rawfmt {

// The columns the last character of value k stands left of its field's last column.
int field_off(std::string_view line, int k);
// "a number past column 72 "<text>"".
std::string past_number(std::string_view line);
// "; a tab at column <c>" for a line holding a tab, else "".
std::string tab_note(std::string_view line);

// How the first `own` values of a line stand in their fields (see line_stand).
struct LineStand {
    int off = 0, odd = 0, first = 0;
    bool step = false;
};
LineStand line_stand(const TucsonLine& t, std::string_view line, int own);
// Whether the values of `t` fill a decade line: all ten, or up to an end marker and none after.
bool fills_line(const TucsonLine& t);
// Whether the line `v` (parsed in `t`) is a series' first line as it stands.
bool first_alone(std::string_view v, const TucsonLine& t);
// The columns a line takes for the name and the due year one column off, 0 none.
int one_column_off(std::string_view line, const std::string& name, int due);
// The column of a tab standing for the blanks between name and the due year, 0 none.
int tab_in_name(std::string_view line, const std::string& name, int due);
// Whether a line passed over as a header looks like a damaged first line of the series whose
// first line `first` follows it.
bool damaged_first_line(std::string_view header, std::string_view first);

} // namespace rawfmt
