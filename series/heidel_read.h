// The one parse of the Heidelberg layout, which Kesta, Sylvor and Vimo read with: blocks of
// "key=value" lines (keys in any case) up to a "DATA:" line, then one value per ring, ten a
// line in 6 columns, one a line or apart by blanks.
//
// A block is placed by its keys whatever their order: DateBegin= and Length= (else DateEnd= and
// Length=) give its years; a DateEnd= that disagrees with them is said with the years read. A
// key that does not read, a block without "DATA:", length or dates, years beyond the limit and
// mean curves are passed over by name, the rest of the file read. The last "Unit=" line of a
// block is in force; one of another size than the first is said.
#pragma once

#include <string>

#include "series/parsed.h"
#include "series/raw_format.h"

namespace rawfmt {

// How a block without a "Unit=" line is read: in 1/100 mm, or in 1/1000 mm where the mean of
// its values as written is above 300 and else in 1/100 mm.
enum class NoUnit { hundredths, by_mean };

// The error-box labels of a program's reader: the first line, a key line, the values, the line
// after the values.
struct HeidelLabels {
    const char* first;
    const char* keys;
    const char* values;
    const char* after;
};

struct HeidelRules {
    NoUnit no_unit = NoUnit::hundredths;
    HeidelLabels labels{"Readh1 ", "Readh7 ", "Readh6 ", "Readh8"};
    // The blocks passed over and the units taken were told for this state of the file already.
    bool notes_told = false;
};

// Parses the Heidelberg file open on `in` (no line read yet) into `out`, within `room`; the
// problems are said through `problems` (the file's count). Returns true when it told of blocks
// passed over or of units taken (the caller may note the file's state as told).
bool parse_heidel(TextFile& in, const std::string& file, const HeidelRules& rules, const StoreRoom& room,
                  Problems& problems, Parsed& out);

} // namespace rawfmt
