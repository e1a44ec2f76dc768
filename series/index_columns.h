// The column fields of a Tucson index (chronology) file's decade lines as the chronology readers'
// parts read them (index_line.cpp, index_chron.cpp, index_read.cpp, index_walk.cpp): for those
// files only.
#pragma once

#include <cstddef>
#include <string_view>

#include "series/fields.h"

namespace rawfmt {

// The character of column `col` (from 1), a blank past the end of the line.
inline char col_char(std::string_view line, std::size_t col) {
    return col <= line.size() ? line[col - 1] : ' ';
}

// A column field of an index line by int_at's rules (a blank field reads 0; a blank after a
// digit is damage); false when it does not read.
template <std::size_t W> inline bool index_int(std::string_view line, int col, int& out) {
    const std::size_t b0 = static_cast<std::size_t>(col - 1);
    if (b0 + W <= line.size() && plain_int(line.data() + b0, W, out))
        return true;
    return int_at(line, col, static_cast<int>(W), out) != kBad;
}

// The year of a decade line right-aligned in columns 7-10, negated when column 6 holds "-";
// false when column 10 is blank or the field does not read.
bool decade_year(std::string_view line, int& year);

struct IndexLine;
// The pair (from 0) of a decade line (read as l) whose depth stands blank between its value and
// the next value as a depth's digit moved into that value's columns leaves them ("  8 832" as
// "   8832"): the depth wholly blank inside the line, its value not blank and not 9990, the next
// value's first column a digit, and a depth written in another pair of the line. -1 for none.
// A line without any depth (a file of values in 7-column fields) has none.
int blank_depth(std::string_view line, const IndexLine& l);
// The pair (from 0) of a decade line whose value stands blank beside a depth, as a value's one
// digit swapped with the blank after it leaves it ("   9 39" as "    939", depth 939): the value
// wholly blank inside the line, its depth not blank, and a value and depth written in another pair
// of the line. No writer leaves a value blank beside a depth. -1 for none.
int blank_value(std::string_view line);

// Whether a line is a decade line by its columns: 15 or more of the 20 fields of columns 11-80
// read as integers in their own columns, blank ones not counted, and no digit in column 81.
bool decade_by_columns(std::string_view line);

// Whether a text is a decade line with a value other than 9990 in its pairs: the next line
// joined to a line, as opposed to a label or a year written after it.
bool decade_with_data(std::string_view text);

} // namespace rawfmt
