// The display menu: which lines the RCS, curve-fit and tree screens draw and in which style, the
// ranges of their plots, the stiffness of the smoothed chronology, and "Save as Default", which
// keeps all of it in the options file. It only changes settings (the line-style records
// detdata::lins, the display ranges and detdata::cdsp); the screens use them when next drawn.
//
// Buttons 68-80 switch the lines of the screens on and off; 88-188 switch a line (on/off mode)
// or give it the chosen thickness, line type and colour (style mode, button 190). Button k
// works on record k - 66 (68-80) or k - 86 (88-188). Typed ranges outside their bounds are
// refused and the field shows the value in force.
#pragma once

namespace kestaprocs {

// Runs the display menu until "Exit" (or 10000 passes). "Save as Default" is offered only with
// RCS detrending; the grid of the individual RCS curves is drawn only with several curves.
void disp_menu();

} // namespace kestaprocs
