// The help viewer of Kesta and Sylvor: while a menu waits for a click, the help key explains the
// button or message under the cursor from the text file "help.prn" in the working directory.
//
// "help.prn": lines 1 and 2 free text; then records, each a record line followed by its text
// lines. Record line, fixed columns (integers right-aligned, blank reads 0):
//   1-2   end flag: 0 marks the last record, which is also shown for every item without a record
//   3-6   button number explained (0 none)
//   7-10  message number explained (0 none)
//   11-14 number of text lines that follow
//   15-94 title
// Text lines: the first 80 characters of each are shown. At most 500 records are searched.
#pragma once

#include "core/array.h"

namespace stand {

// Finds the item under the cursor (detdata::msx, msy): a shown button of first..last (edges
// count, the lowest number wins), else the first message of list(1..count) whose box holds the
// cursor; its number goes to detdata::mous (0 when none, and nothing is drawn). Then draws its
// record of "help.prn" in the help box (80, 1800)-(1250, 2080): the title in the text height in
// force, the text lines in height 20, 50 units apart; leaves text height 25. Does not wait.
// A failed open or read shows the error box; the end of the file ends the search.
void prog_help(int count, core::Span1<const int> list, int first, int last);

} // namespace stand
