// Sylvor's figure-set browser: the 90 labels of one of the nine figure sets in three columns of
// 30; a click on a label runs that entry through the set's dispatcher.
#pragma once

namespace zibprocs {

// Browser of figure set `set`: 1 the raw-data reports, 2 site studies, 3 and 4 the Yamal and
// Polar Urals figures, 5, 6 the Tornetrask set, 7 the hemispheric MXD network, 8 China, 9 the
// Scandinavian figures; any other shows no labels and runs nothing. Entry 1 leaves; entries 2
// to 90 go to the dispatcher with the entry chosen before (3 at the start). Returns on entry 1
// or after 1000 passes, with the user's list, current file and options as at the opening (or
// after a file chosen in the browser), the current file read and standardised again.
void tfigs_menu(int set);

// Fills the label tables of the nine figure sets.
void fill_set_labels();

} // namespace zibprocs
