// Sylvor's button and message tables: Kesta's records with Sylvor's narrower option column and
// messages, the comparison menus' records, the main menu (451 to 466) and the climate-extraction
// screens (468 to 474). Record numbers are the keys of the help lists and of the help file.
#pragma once

namespace zibprocs {

// Fills detdata::b, mtext and madd (records it does not name stay empty and hidden), then the
// start values of the save directories and names, bhigh, bred, cdsp, cur, idtsl and idtsn.
void zib_setup();

} // namespace zibprocs
