// The line a figure-set entry that draws no figure leaves on the page in place of one, naming
// the files it wrote, so that the user sees the entry ran and where its results went.
#pragma once

#include <string>
#include <vector>

namespace crcsutil {

// "Entry 48 wrote PY_Clim.prn and ClimVar.prn; no figure", "Entry 12 wrote no file; no figure";
// an entry that wrote nothing and said why (`reason`, its first message) adds it: "Entry 83 wrote
// no file; no figure: Run entries 79 and 80 first".
std::string no_figure_line(int entry, const std::vector<std::string>& written,
                           const std::string& reason = "");

// The line of a saved page without a figure: the entry's own line when it was the entry run last
// (`last_note` its line, empty when it drew), else "Entry 12: no figure".
std::string saved_note(int entry, bool ran_last, const std::string& last_note);

// Writes such a line at the top left of the page, at height 30, broken after a comma where it
// would run past 100 characters; the drawing settings are left as they were.
void show_note(const std::string& note);

} // namespace crcsutil
