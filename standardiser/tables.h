// Kesta's button and message tables: every record of every Kesta screen, with its box, its
// start label and flags, filled once at start. Record numbers are fixed: they are the keys of
// the help lists and of the help file, and a record keeps its number in every screen using it.
#pragma once

namespace kestaprocs {

// Fills the button table detdata::b and the message table detdata::mtext / detdata::madd (records
// it does not name are left empty and hidden), then the start values of bhigh, bred, cur, the
// save directories and names, cdsp, idtsl and idtsn.
void kesta_setup();

} // namespace kestaprocs
