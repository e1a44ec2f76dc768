// The help viewer of Kesta and Sylvor: while a menu waits for a click, the help key explains the
// button or message under the cursor from the text file "help.prn": the working directory's,
// else the one that came with the program (beside it, or in the source tree's demo/).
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

#include <string>
#include <vector>

#include "core/array.h"

namespace stand {

// Finds the item under the cursor (detdata::msx, msy): a shown button of first..last (edges
// count, the lowest number wins), else the first message of list(1..count) whose box holds the
// cursor; its number goes to detdata::mous (0 when none, and nothing is drawn). Then draws its
// record of "help.prn" in the help box (80, 1800)-(1250, 2080): the title in the text height in
// force, the text lines in height 20, 50 units apart; leaves text height 25. Does not wait.
// A missing help file is said on the message strip; a failed open or read shows the error box;
// the end of the file ends the search. Returns true when something was shown on the message
// strip and no help box was drawn after it: the strip's clearing leaves a blank band across what
// the screen held there, and the caller's menu then draws its screen again.
bool prog_help(int count, core::Span1<const int> list, int first, int last);

// Where a help file that is not in the working directory is looked for, in order: the
// program's own directory (/proc/self/exe) and the source tree's demo/. Set once at start-up
// (tests change it); one thread reads it.
std::vector<std::string>& help_dirs();
// The help file `name` to open: in the working directory, else in the first of help_dirs()
// that holds it. When none does, says so through core::message (the message strip) and
// returns "".
std::string help_path(const std::string& name);

} // namespace stand
