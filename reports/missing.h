// Missing and zero rings of raw data files.
//
// "missing.prn": one line per bad ring or run of bad rings (missing, or 0 in thousandths of a
// millimetre), by series in store order and file in list order: the year (4) or the first and
// last year ("-" between) and " zero ring  ", " missing ring  ", " are zero " or " missing  "
// (a run is named by its first ring), the series name (8), two blanks and the file name (60).
#pragma once

#include <string>
#include <string_view>

namespace rfigs {

// Entry 6: the bad rings of every file of the list file into "missing.prn".
void miss_report();

// Name of entry 7's output: the raw file name up to its last '.' (from the third character on)
// followed by "hei" after ".fn..." (Heidelberg), else "mis"; without a '.', the whole name
// followed by ".mis" or ".hei".
std::string missing_name(std::string_view file, bool& heidel);

// Entry 7: the current raw data file written again with its missing rings as ordinary rings
// (their estimated values), in the file order.
void save_missing();

} // namespace rfigs
