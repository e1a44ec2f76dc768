// The one parse of the compact raw layout, which Kesta, Sylvor and Vimo read with: each series
// a header "<count>=N <first year>=I <name> <exponent>(<per>F<width>.<decimals>)", read by its
// markers, then its values, <per> a line in fields of <width> columns.
//
// A header that does not read is said with its line and the reading goes on at the next
// header; a series whose values a header or the end of the file cut short, or with a blank
// value or a field that is no number among its rings, is refused by name; a header without a
// name ends the file, and what it leaves unread is said.
#pragma once

#include <string>

#include "series/parsed.h"
#include "series/raw_format.h"

namespace rawfmt {

// The error-box labels of a program's reader: a header line, the values.
struct CompactLabels {
    const char* header;
    const char* values;
};

struct CompactRules {
    CompactLabels labels{"Readc1", "Readc3"};
    // The unit of values whose header gives no exponent.
    NoExponent no_exponent = NoExponent::kesta;
};

// Parses the compact file open on `in` (no line read yet) into `out`, within `room`; the
// problems are said through `problems`.
void parse_compact(TextFile& in, const std::string& file, const CompactRules& rules, const StoreRoom& room,
                   Problems& problems, Parsed& out);

} // namespace rawfmt
