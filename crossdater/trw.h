// Import of ring-measuring files: "TRW.fil" names the output file on its first line (its first
// 60 characters) and one measuring file a line after it (the first 40 characters; at most
// 10000 lines). A measuring file holds one record per ring: columns 15-20 the calendar year,
// 21-27 the width in mm (without a decimal point the last 3 digits are decimals); a negative
// width is a missing ring. All series are written as one Tucson raw file.
//
// Years between two records that have none are missing rings (one message a file counts them);
// a record whose year is outside -9999..9999, or whose year repeats or goes back, is passed over
// with a message naming file and line; a file without rings is not imported (with a message); a
// record that does not read ends its file's series with the error box, and nothing is written
// for that file.
//
// The series are built in the free slots and pool after the working copies, so the loaded
// files, nc and the list stay as they were. An output file that exists and that no import or
// save of this run wrote is replaced only when "Read TRW" is clicked again at once; no series
// writes no file. What was written is said ("Imported n series into <output>").
#pragma once
#include <string>
#include <string_view>

namespace vimoutil {
// The id of a measuring file's series: its name without directory ("/" or "\") and without its
// last 4 characters (the extension), cut to 8 and blank-padded; a name of fewer than 5
// characters gives its whole base name.
std::string trw_id(std::string_view name);
// Runs the import. Returns the number of series written (0 when nothing was written).
int read_trw();
} // namespace vimoutil
