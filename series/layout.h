// The one detection of a raw or index file's layout from its first lines, which Kesta, Sylvor
// and Vimo read with: Heidelberg ("HEADER:" in any case), compact (a header found by its
// markers, or the format in columns 72-79), then lines 1 to 4 that are not blank (and a fifth
// after a line of numbers among them), each tried as the first decade line of a Tucson index
// file and as the first line of a Tucson raw series.
// A line of numbers is never passed over as a header: the reader starts at it (and says what
// in it does not read). Where none of those lines is a first line, a decade line past a damaged
// first chronology (its lines of numbers, then a line split off and a title) makes an index file,
// as the chronology readers pass that chronology over and read the next.
#pragma once

#include <string>

#include "series/compact_read.h"
#include "series/text_file.h"

namespace rawfmt {

enum class Layout { heidelberg = 1, compact = 2, tucson = 3, index = 4, unknown = 5 };

struct Found {
    Layout layout = Layout::unknown;
    int skip = 0;      // lines before the first data line (Tucson raw and index)
    CompactHead head;  // compact: its first header
    bool empty = true; // no line that is not blank
    int status = 0;    // a read that failed (-1 not counted), else 0
};

// Finds the layout of the file open on `in` (no line read yet); the file is left part read.
Found find_layout(TextFile& in);

// Why a file of no known layout was not read, for its message.
inline constexpr const char* kLayoutsTried = "tried Tucson, compact, Heidelberg";

// The message for a file not read for its layout, as every program says it.
inline std::string unknown_layout(const std::string& file, const std::string& why = kLayoutsTried) {
    return "File type unknown " + file + " (" + why + ")";
}

} // namespace rawfmt
