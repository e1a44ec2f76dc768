// The figure-set browser: the 90 labels of one figure set in three columns of 30, a click on a
// label runs that entry through the set's dispatcher.
#pragma once

namespace kestaprocs {

// Browser of figure set `set` (2 the raw-data reports, 7 the Tornetrask set; any other shows no
// labels and runs nothing). Entry 1 leaves; entries 2 to 90 go to the dispatcher with the entry
// chosen before (3 at the start). Returns on entry 1 or after 1000 passes, with the user's list,
// current file and options as at the opening (or after a file chosen in the browser), the
// current file read and standardised again.
void tfigs_menu(int set);

} // namespace kestaprocs
